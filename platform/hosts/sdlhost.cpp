// The SDL2 window host.
//
// Index: [setup] [windows] [presenting] [events] [keys] [cursors] [clipboard] [choosing]
#include "platform/hosts/sdlhost.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/strings.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// [setup]

TSdlHost::TSdlHost() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    throw EInvalidOperation(std::string("SDL2 window host: cannot start video: ") + SDL_GetError());
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_StartTextInput();
  clipboardOwner_ = SDL_CreateWindow("vek clipboard", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
}

TSdlHost::~TSdlHost() {
  for (auto& [form, w] : windows_)
    if (w.Sdl) SDL_DestroyWindow(w.Sdl);
  windows_.clear();
  for (auto& [n, c] : cursors_) SDL_FreeCursor(c);
  cursors_.clear();
  if (clipboardOwner_) SDL_DestroyWindow(clipboardOwner_);
  SDL_StopTextInput();
  // SDL stays initialised until the process ends: unloading its display libraries while
  // they still hold their own allocations would hide those from leak checkers, and a later
  // window host starts faster.
}

uint64_t TSdlHost::NowMs() { return SDL_GetTicks64(); }

void TSdlHost::Beep() {
  // SDL has no system sound; the terminal bell is the nearest thing.
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

// ---------------------------------------------------------------------------------------------
// [windows]

void TSdlHost::FormShown(TForm* Form) {
  Window& w = windows_[Form];
  if (w.Sdl) {
    SDL_ShowWindow(w.Sdl);
    return;
  }
  bool popup = Form->GetFormStyle() == fsPopup;
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (popup)
    flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP |
             (Form == Application->GetHintWindow() ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU);
  else if (Form->GetBorderStyle() == bsNone)
    flags |= SDL_WINDOW_BORDERLESS;
  else if (Form->GetBorderStyle() == bsSizeable || Form->GetBorderStyle() == bsSizeToolWin)
    flags |= SDL_WINDOW_RESIZABLE;
  TPoint o = Form->GetClientOrigin();
  int cw = std::max(1, Form->GetClientWidth()), ch = std::max(1, Form->GetClientHeight());
  std::string title = Cp1252ToUtf8(Form->GetCaption());
  w.Sdl = SDL_CreateWindow(title.c_str(), Form->GetLeft() + o.X, Form->GetTop() + o.Y, cw, ch, flags);
  if (!w.Sdl) {
    std::fprintf(stderr, "vek: SDL2 window host: cannot create a window: %s\n", SDL_GetError());
    windows_.erase(Form);
    return;
  }
  w.Dirty = true;
  Form->InvalidateRect(Form->GetClientRect());
}

void TSdlHost::FormHidden(TForm* Form) {
  auto it = windows_.find(Form);
  if (it == windows_.end()) return;
  if (it->second.Sdl) SDL_DestroyWindow(it->second.Sdl);
  windows_.erase(it);
}

void TSdlHost::FormDestroyed(TForm* Form) { FormHidden(Form); }

void TSdlHost::FormChanged(TForm* Form) {
  auto it = windows_.find(Form);
  if (it == windows_.end() || !it->second.Sdl) return;
  SDL_Window* win = it->second.Sdl;
  SDL_SetWindowTitle(win, Cp1252ToUtf8(Form->GetCaption()).c_str());
  int w = 0, h = 0;
  SDL_GetWindowSize(win, &w, &h);
  if (w != Form->GetClientWidth() || h != Form->GetClientHeight())
    SDL_SetWindowSize(win, std::max(1, Form->GetClientWidth()), std::max(1, Form->GetClientHeight()));
  TPoint o = Form->GetClientOrigin();
  int x = 0, y = 0;
  SDL_GetWindowPosition(win, &x, &y);
  if (x != Form->GetLeft() + o.X || y != Form->GetTop() + o.Y)
    SDL_SetWindowPosition(win, Form->GetLeft() + o.X, Form->GetTop() + o.Y);
  it->second.Dirty = true;
}

void TSdlHost::FocusForm(TForm* Form) {
  auto it = windows_.find(Form);
  if (it == windows_.end() || !it->second.Sdl || Form->GetFormStyle() == fsPopup) return;
  // Raising a window that has the input focus already, or that is being activated because
  // the window manager just gave it the focus, makes the manager hand the focus round again:
  // two shown forms then pass it to and fro for ever.
  if (Form == activating_ || (SDL_GetWindowFlags(it->second.Sdl) & SDL_WINDOW_INPUT_FOCUS)) return;
  SDL_RaiseWindow(it->second.Sdl);
}

void TSdlHost::CaptureChanged(TForm* Form, bool Captured) {
  if (Form->GetFormStyle() == fsPopup) {
    // SDL grabs the pointer for the window with the keyboard focus, which under a window
    // manager stays the main window while a menu or list is open: every press would then be
    // reported to the main window. A popup's capture is kept here instead, and pointer events
    // of any of our windows are handed to the popup (HandleEvent).
    if (Captured) {
      popupCapture_ = TComponentRef<TForm>(Form);
    } else if (popupCapture_.Get() == Form) {
      // A sub-menu closed: the menu below it still holds its capture.
      popupCapture_ = TComponentRef<TForm>();
      for (TForm* f : Application->Forms())
        if (f != Form && f->GetFormStyle() == fsPopup && f->GetVisible() && f->GetCaptureControl())
          popupCapture_ = TComponentRef<TForm>(f);
    }
    return;
  }
  SDL_CaptureMouse(Captured ? SDL_TRUE : SDL_FALSE);
}

SDL_Window* TSdlHost::WindowOf(TForm* Form) const {
  auto it = windows_.find(Form);
  return it == windows_.end() ? nullptr : it->second.Sdl;
}

uint32_t TSdlHost::WindowIdOf(TForm* Form) const {
  SDL_Window* w = WindowOf(Form);
  return w ? SDL_GetWindowID(w) : 0;
}

uint32_t TSdlHost::WindowPixel(TForm* Form, int32_t X, int32_t Y) const {
  SDL_Window* w = WindowOf(Form);
  SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
  if (!s || X < 0 || Y < 0 || X >= s->w || Y >= s->h) return 0xFFFFFFFFu;
  SDL_LockSurface(s);
  Uint32 raw = 0;
  std::memcpy(&raw, static_cast<const uint8_t*>(s->pixels) + Y * s->pitch + X * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(raw, s->format, &r, &g, &b);
  return RGB(r, g, b);
}

TForm* TSdlHost::FormOfWindow(uint32_t WindowId) const {
  for (auto& [form, w] : windows_)
    if (w.Sdl && SDL_GetWindowID(w.Sdl) == WindowId) return form;
  return nullptr;
}

TForm* TSdlHost::PointerTarget(uint32_t WindowId, int32_t& X, int32_t& Y) const {
  TForm* f = FormOfWindow(WindowId);
  TForm* cap = popupCapture_.Get();
  if (!cap || !cap->GetVisible() || cap == f) return f;
  SDL_Window* from = f ? WindowOf(f) : nullptr;
  SDL_Window* to = WindowOf(cap);
  if (!to) return f;
  // Window coordinates to the capturing popup's: through the screen.
  int fx = 0, fy = 0, tx = 0, ty = 0;
  if (from) {
    SDL_GetWindowPosition(from, &fx, &fy);
  } else {
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    fx = gx - X;
    fy = gy - Y;
  }
  SDL_GetWindowPosition(to, &tx, &ty);
  X += fx - tx;
  Y += fy - ty;
  return cap;
}

TForm* TSdlHost::KeyTarget(uint32_t WindowId) const {
  // A popup never gets the keyboard focus of the window system (the manager keeps it on the
  // main window); while one is the active form, the keys are its own.
  TForm* active = Screen->GetActiveForm();
  if (active && active->GetFormStyle() == fsPopup && active->GetVisible() && WindowOf(active)) return active;
  TForm* f = FormOfWindow(WindowId);
  return f ? f : active;
}

void TSdlHost::RaiseModal() {
  TForm* modal = nullptr;
  for (TForm* f : Application->Forms())
    if (f->IsModal() && f->GetVisible()) modal = f;  // the last one opened runs innermost
  if (SDL_Window* w = modal ? WindowOf(modal) : nullptr) SDL_RaiseWindow(w);
}

bool TSdlHost::AcceptsInput(TForm* Form) const {
  if (Application->ModalLevel() == 0 || Form->IsModal() || Form->GetFormStyle() == fsPopup) return true;
  // While a modal form runs, only it (and popups) take input: find the topmost modal form.
  for (TForm* f : Application->Forms())
    if (f->IsModal() && f->GetVisible() && f != Form) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// [presenting]

void TSdlHost::FormPainted(TForm* Form, const TRect&) {
  auto it = windows_.find(Form);
  if (it != windows_.end()) it->second.Dirty = true;
}

void TSdlHost::Present(TForm* Form, Window& W) {
  W.Dirty = false;
  SDL_Surface* target = SDL_GetWindowSurface(W.Sdl);
  if (!target) return;
  TBitmap& src = Form->GetSurface();
  if (src.GetWidth() <= 0 || src.GetHeight() <= 0) return;
  // Our pixels are 0x00RRGGBB words: exactly SDL's RGB888 layout.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(src.ScanLine(0), src.GetWidth(), src.GetHeight(), 32,
                                                         src.GetWidth() * 4, SDL_PIXELFORMAT_RGB888);
  if (!view) return;
  int pw = 0, ph = 0;
  SDL_GetWindowSize(W.Sdl, &pw, &ph);
  if (target->w != pw || target->h != ph) {
    // A scaled display gives a framebuffer of another size than the window's points, which
    // are our pixels (mouse positions come in points): stretch the picture over it.
    SDL_Rect from{0, 0, std::min(src.GetWidth(), pw), std::min(src.GetHeight(), ph)};
    SDL_Rect to{0, 0, from.w * target->w / std::max(pw, 1), from.h * target->h / std::max(ph, 1)};
    SDL_BlitScaled(view, &from, target, &to);
  } else {
    SDL_Rect r{0, 0, std::min(src.GetWidth(), target->w), std::min(src.GetHeight(), target->h)};
    SDL_BlitSurface(view, &r, target, &r);
  }
  SDL_FreeSurface(view);
  SDL_UpdateWindowSurface(W.Sdl);
}

void TSdlHost::PresentAll() {
  Application->PaintForms();
  for (auto& [form, w] : windows_)
    if (w.Sdl && w.Dirty) Present(form, w);
}

// ---------------------------------------------------------------------------------------------
// [keys]

static uint16_t VirtualKeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint16_t>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint16_t>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<uint16_t>(VK_NUMPAD0 + 1 + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_SEMICOLON: return VK_OEM_1;
    default: return 0;
  }
}

static TShiftState ShiftOf(Uint16 mod) {
  TShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (mod & KMOD_ALT) s |= ssAlt;
  return s;
}

static bool ButtonOf(Uint8 b, TMouseButton& out) {
  switch (b) {
    case SDL_BUTTON_LEFT: out = mbLeft; return true;
    case SDL_BUTTON_RIGHT: out = mbRight; return true;
    case SDL_BUTTON_MIDDLE: out = mbMiddle; return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------------
// [events]

void TSdlHost::HandleEvent(const SDL_Event& e) {
  TShiftState keys = ShiftOf(static_cast<Uint16>(SDL_GetModState()));
  switch (e.type) {
    case SDL_QUIT: Application->Terminate(); break;
    case SDL_WINDOWEVENT: {
      TForm* f = FormOfWindow(e.window.windowID);
      if (!f) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (AcceptsInput(f)) f->HostClose();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (e.window.data1 != f->GetClientWidth() || e.window.data2 != f->GetClientHeight())
            f->HostResize(e.window.data1, e.window.data2);
          windows_[f].Dirty = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED: windows_[f].Dirty = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
          // A focus change that is already over (the focus went on meanwhile) is stale:
          // acting on it would take the focus back.
          SDL_Window* win = WindowOf(f);
          if (f->GetFormStyle() == fsPopup || SDL_GetKeyboardFocus() != win || focusWindow_ == e.window.windowID) break;
          focusWindow_ = e.window.windowID;
          if (!AcceptsInput(f)) {
            // The user went to a form under a running modal one (a click, the task bar): the
            // window manager raised it over the dialog; bring the dialog back on top.
            RaiseModal();
            break;
          }
          TForm* active = Screen->GetActiveForm();
          // The focus coming back to the window that owns an open popup (a menu of its own)
          // changes nothing.
          if (active && active->GetFormStyle() == fsPopup && active->GetVisible()) break;
          activating_ = f;
          f->HostActivate(true);
          activating_ = nullptr;
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          if (focusWindow_ == e.window.windowID) focusWindow_ = 0;
          if (f->GetFormStyle() == fsPopup) {
            f->HostActivate(false);
            break;
          }
          // Another program took the keyboard: open menus and drop-down lists (whose keys
          // come through our focused window, and which float above every window) close, as
          // a click elsewhere would close them.
          SDL_Window* now = SDL_GetKeyboardFocus();
          if (now && FormOfWindow(SDL_GetWindowID(now))) break;
          std::vector<TComponentRef<TForm>> popups;
          for (TForm* p : Application->Forms())
            if (p->GetAutoDismiss() && p->GetVisible()) popups.emplace_back(p);
          for (auto& p : popups)
            if (TForm* pf = p.Get()) pf->Hide();
          TForm* active = Screen->GetActiveForm();
          if (active && active->GetFormStyle() == fsPopup && active->GetVisible()) active->HostActivate(false);
          break;
        }
        case SDL_WINDOWEVENT_LEAVE: f->HostMouseLeave(); break;
        case SDL_WINDOWEVENT_MOVED: {
          TPoint o = f->GetClientOrigin();
          int x = e.window.data1 - o.X, y = e.window.data2 - o.Y;
          if (x != f->GetLeft() || y != f->GetTop()) f->SetBounds(x, y, f->GetWidth(), f->GetHeight());
          break;
        }
        default: break;
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      int32_t x = e.motion.x, y = e.motion.y;
      TForm* f = PointerTarget(e.motion.windowID, x, y);
      if (f && AcceptsInput(f)) f->HostMouseMove(keys, x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int32_t x = e.button.x, y = e.button.y;
      TForm* f = PointerTarget(e.button.windowID, x, y);
      TMouseButton b;
      if (!f || !ButtonOf(e.button.button, b)) break;
      if (!AcceptsInput(f)) {
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          Application->GetHost()->Beep();
          RaiseModal();
        }
        break;
      }
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        f->HostMouseDown(b, keys, x, y);
      } else {
        f->HostMouseUp(b, keys, x, y);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      TForm* f = FormOfWindow(e.wheel.windowID);
      if (!f || !AcceptsInput(f)) break;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      int delta = e.wheel.y * 120;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta) f->HostMouseWheel(keys, delta, x, y);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      TForm* f = KeyTarget(e.key.windowID);
      if (!f || !AcceptsInput(f)) break;
      uint16_t vk = VirtualKeyOf(e.key.keysym.sym);
      if (!vk) break;
      TShiftState s = ShiftOf(e.key.keysym.mod);
      if (e.type == SDL_KEYUP) {
        f->HostKeyUp(vk, s);
        break;
      }
      swallowText_ = false;
      TComponentRef<TForm> ref(f);
      bool used = f->HostKeyDown(vk, s);
      // The text event SDL sends after a key that was used (Alt+letter clicked a button,
      // Tab moved the focus) must not type its letter too; nor does a letter with the left
      // Alt key, a shortcut whether or not one matched (right Alt is AltGr on many layouts,
      // which types characters).
      if (used || ((e.key.keysym.mod & KMOD_LALT) && !(e.key.keysym.mod & KMOD_CTRL))) swallowText_ = true;
      if (used || !ref) break;
      // Keys that type a control character come without a text event.
      char ch = 0;
      if (vk == VK_BACK) ch = 8;
      if (vk == VK_TAB) ch = 9;
      if (vk == VK_RETURN) ch = 13;
      if (vk == VK_ESCAPE) ch = 27;
      if ((s & ssCtrl) && !(s & ssAlt) && vk >= 'A' && vk <= 'Z') ch = static_cast<char>(vk - 'A' + 1);
      if (ch) f->HostKeyPress(ch);
      break;
    }
    case SDL_TEXTINPUT: {
      if (swallowText_) {
        swallowText_ = false;
        break;
      }
      TForm* f = KeyTarget(e.text.windowID);
      if (!f || !AcceptsInput(f)) break;
      // Ctrl combinations already typed their control character with the key event (AltGr,
      // which some layouts report as Ctrl+Alt, does type text).
      Uint16 mod = static_cast<Uint16>(SDL_GetModState());
      if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT)) break;
      TComponentRef<TForm> ref(f);
      std::string text = Utf8ToCp1252(e.text.text);
      for (char c : text) {
        if (!ref) break;
        if (static_cast<unsigned char>(c) < 32) continue;
        f->HostKeyPress(c);
      }
      break;
    }
    default: break;
  }
}

bool TSdlHost::PumpEvents(bool Wait, uint64_t TimeoutMs) {
  PresentAll();
  SDL_Event e;
  bool any = false;
  if (Wait) {
    int timeout = TimeoutMs == 0 ? 100 : static_cast<int>(std::min<uint64_t>(TimeoutMs, 100));
    if (SDL_WaitEventTimeout(&e, timeout)) {
      HandleEvent(e);
      any = true;
    }
  }
  while (SDL_PollEvent(&e)) {
    HandleEvent(e);
    any = true;
  }
  if (any) PresentAll();
  return any;
}

void TSdlHost::RunModal(TForm* Form) {
  TComponentRef<TForm> ref(Form);
  while (ref && !Form->CheckModalEnd()) Application->HandleMessage();
}

// ---------------------------------------------------------------------------------------------
// [cursors]

SDL_Cursor* TSdlHost::CursorFor(TCursor Cursor) {
  auto it = cursors_.find(Cursor);
  if (it != cursors_.end()) return it->second;
  SDL_Cursor* c = nullptr;
  if (Cursor < 0 && !Screen->HasCursor(Cursor)) {
    SDL_SystemCursor sys = SDL_SYSTEM_CURSOR_ARROW;
    bool known = true;
    switch (Cursor) {
      case crCross: sys = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
      case crIBeam: sys = SDL_SYSTEM_CURSOR_IBEAM; break;
      case crHourGlass: sys = SDL_SYSTEM_CURSOR_WAIT; break;
      case crAppStart: sys = SDL_SYSTEM_CURSOR_WAITARROW; break;
      case crHandPoint: sys = SDL_SYSTEM_CURSOR_HAND; break;
      case crSizeWE:
      case crHSplit: sys = SDL_SYSTEM_CURSOR_SIZEWE; break;
      case crSizeNS:
      case crVSplit: sys = SDL_SYSTEM_CURSOR_SIZENS; break;
      case crSizeNESW: sys = SDL_SYSTEM_CURSOR_SIZENESW; break;
      case crSizeNWSE: sys = SDL_SYSTEM_CURSOR_SIZENWSE; break;
      case crSizeAll: sys = SDL_SYSTEM_CURSOR_SIZEALL; break;
      case crNo:
      case crNoDrop: sys = SDL_SYSTEM_CURSOR_NO; break;
      case crArrow:
      case crDefault: break;
      default: known = false; break;
    }
    if (known) c = SDL_CreateSystemCursor(sys);
  }
  if (!c) {
    HCURSOR img = Screen->GetCursors(Cursor);
    if (img && img->Width > 0 && img->Height > 0) {
      // ARGB words with the alpha byte on top: SDL's ARGB8888.
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(img->Pixels.data()), img->Width,
                                                          img->Height, 32, img->Width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (s) {
        c = SDL_CreateColorCursor(s, img->HotX, img->HotY);
        SDL_FreeSurface(s);
      }
    }
  }
  cursors_[Cursor] = c;
  return c;
}

void TSdlHost::SetCursor(TCursor Cursor) {
  cursor_ = Cursor;
  // A re-registered picture must not show a stale cached cursor.
  if (Screen->HasCursor(Cursor)) {
    auto it = cursors_.find(Cursor);
    if (it != cursors_.end()) {
      SDL_Cursor* old = it->second;
      cursors_.erase(it);
      SDL_Cursor* fresh = CursorFor(Cursor);
      if (fresh) SDL_SetCursor(fresh);
      if (old) SDL_FreeCursor(old);
      return;
    }
  }
  if (SDL_Cursor* c = CursorFor(Cursor)) SDL_SetCursor(c);
  SDL_ShowCursor(Cursor == crNone ? SDL_DISABLE : SDL_ENABLE);
}

TPoint TSdlHost::GetCursorPos() {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return TPoint{x, y};
}

TPoint TSdlHost::ScreenSize() {
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) == 0) return TPoint{m.w, m.h};
  return THost::ScreenSize();
}

// ---------------------------------------------------------------------------------------------
// [clipboard]

std::string TSdlHost::GetClipboardText() {
  if (!SDL_HasClipboardText()) return std::string();
  char* t = SDL_GetClipboardText();
  std::string system = t ? t : std::string();
  SDL_free(t);
  // Still what we put there: give back exactly what was set.
  if (!sentText_.empty() && system == sentText_) return setText_;
  std::string in = Utf8ToCp1252(system);
  // Line ends of other programs become CR LF, as the components expect.
  std::string out;
  out.reserve(in.size() + in.size() / 16);
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

void TSdlHost::SetClipboardText(const std::string& Text) {
  // Other programs get LF line ends.
  std::string lf;
  lf.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r') {
      lf += '\n';
      if (i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    } else {
      lf += Text[i];
    }
  }
  setText_ = Text;
  sentText_ = Cp1252ToUtf8(lf);
  SDL_SetClipboardText(sentText_.c_str());
}

// ---------------------------------------------------------------------------------------------
// [choosing]

bool UseWindowHost() {
  if (Application->HasHost() && std::strcmp(Application->GetHost()->Name(), "sdl2") == 0) return true;
  try {
    Application->SetHost(std::make_unique<TSdlHost>());
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vek: %s\n", e.what());
    return false;
  }
}

bool SelectHostFromArgs(int& argc, char** argv) {
  bool want = false;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {
      want = true;
      continue;
    }
    argv[out++] = argv[i];
  }
  argc = out;
  if (out < 1) argc = 1;
  return want ? UseWindowHost() : true;
}

} // namespace vek
