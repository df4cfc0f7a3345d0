// TForm and TScreen.
//
// Index: [TForm construction] [frame] [show/close/modal] [focus] [painting] [input] [TScreen]
#include "platform/controls/forms.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/stdctrls.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// [TForm construction]

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(GetControlStyle() | csAcceptsControls);
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  StoreBounds(100, 100, 320, 240);
  TRect cr = GetClientRect();
  surface_.SetSize(cr.Width(), cr.Height());
  Application->AddForm(this);
}

TForm::~TForm() {
  // Runs first, while the form is still listed and known to the host, and guarded because an
  // exception must not leave a destructor.
  if (OnDestroy) Application->Guarded([&] { OnDestroy(this); }, "OnDestroy");
  if (releaseWnd_) Application->DeallocateHWnd(releaseWnd_);
  if (Application->HasHost()) Application->GetHost()->FormDestroyed(this);
  // Leaves the list before the search below, so that the search cannot pick the dying form.
  Application->RemoveForm(this);
  if (Screen->GetActiveForm() == this) {
    Screen->SetActiveForm(nullptr);
    // Hand the keyboard to the topmost remaining visible form.
    auto& forms = Application->Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
      if ((*it)->GetVisible()) {
        Screen->SetActiveForm(*it);
        break;
      }
  }
}

void TForm::Loaded() {
  TWinControl::Loaded();
  DoCreateOnce();
}

void TForm::DoCreateOnce() {
  if (created_) return;
  // Set before the call, so a handler that shows the form does not fire OnCreate a second time;
  // Loaded and Show both come through here.
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void TForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
}

void TForm::TextChanged() {
  if (GetVisible() && Application->HasHost()) Application->GetHost()->FormChanged(this);
}

// ---------------------------------------------------------------------------------------------
// [frame]

int32_t TForm::BorderWidth() const {
  // A popup (menu, drop-down list) has no frame of the window system: its content draws its
  // own border, so its client area is the whole window.
  if (formStyle_ == fsPopup) return 0;
  switch (borderStyle_) {
    case bsNone: return 0;
    case bsSizeable:
    case bsSizeToolWin: return 4;
    default: return 3;
  }
}

int32_t TForm::CaptionHeight() const {
  if (formStyle_ == fsPopup) return 0;
  switch (borderStyle_) {
    case bsNone: return 0;
    case bsToolWindow:
    case bsSizeToolWin: return 18;
    default: return 22;
  }
}

// The client area is what the frame leaves: a sizeable form of 320 by 240 loses 4 on each side and
// 22 for the caption, which gives 312 by 210.
TRect TForm::GetClientRect() const {
  int32_t b = BorderWidth();
  return Rect(0, 0, std::max(0, GetWidth() - 2 * b), std::max(0, GetHeight() - 2 * b - CaptionHeight()));
}

TPoint TForm::GetClientOrigin() const { return TPoint{BorderWidth(), BorderWidth() + CaptionHeight()}; }

void TForm::SetClientWidth(int32_t Value) { SetWidth(Value + 2 * BorderWidth()); }

void TForm::SetClientHeight(int32_t Value) { SetHeight(Value + 2 * BorderWidth() + CaptionHeight()); }

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  TRect cr = GetClientRect();
  surface_.SetSize(cr.Width(), cr.Height());
  Realign();
  InvalidateRect(cr);
  if (GetVisible() && Application->HasHost()) Application->GetHost()->FormChanged(this);
}

void TForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TSize old{GetWidth(), GetHeight()};
  TPoint oldPos{GetLeft(), GetTop()};
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Compares with the size the inherited call left in place rather than with the arguments. A pure
  // move keeps the surface as it is and just tells the host.
  if (old.cx != GetWidth() || old.cy != GetHeight()) {
    TRect cr = GetClientRect();
    surface_.SetSize(cr.Width(), cr.Height());
    InvalidateRect(cr);
  }
  if ((old.cx != GetWidth() || old.cy != GetHeight() || oldPos.X != GetLeft() || oldPos.Y != GetTop()) &&
      GetVisible() && Application->HasHost())
    Application->GetHost()->FormChanged(this);
}

// ---------------------------------------------------------------------------------------------
// [show/close/modal]

void TForm::SetVisible(bool Value) {
  if (Value)
    Show();
  else
    Hide();
}

// Works out the start position from position_; values not listed keep the bounds as they are.
// Without a usable reference form (no main form, an owner that is not a form, or the form itself)
// it centres on the screen. A reference at 100 with width 320 puts a form of width 200 at 100 + 60
// = 160.
void TForm::PlaceOnShow() {
  TPoint scr = Application->GetHost()->ScreenSize();
  TForm* ref = nullptr;
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter: break;
    case poMainFormCenter: ref = Application->GetMainForm(); break;
    case poOwnerFormCenter: ref = dynamic_cast<TForm*>(GetOwner()); break;
    default: return;
  }
  if (ref == this) ref = nullptr;
  if (ref)
    StoreBounds(ref->GetLeft() + (ref->GetWidth() - GetWidth()) / 2, ref->GetTop() + (ref->GetHeight() - GetHeight()) / 2,
                GetWidth(), GetHeight());
  else
    StoreBounds((scr.X - GetWidth()) / 2, (scr.Y - GetHeight()) / 2, GetWidth(), GetHeight());
}

// Fires OnCreate once, then OnShow, and marks the form visible only after that, so an OnShow
// handler can still move or fill it unseen. A form shown already is just activated. The first
// non-popup form shown becomes the main form if there is none. Popups are not activated on
// opening, which leaves the keyboard with the form that opened them.
void TForm::Show() {
  UpdateWindowCreation();
  DoCreateOnce();
  if (GetVisible()) {
    Screen->SetActiveForm(this);
    return;
  }
  PlaceOnShow();
  TComponentRef<TForm> self(this);
  if (OnShow) OnShow(this);
  if (!self) return;
  TControl::SetVisible(true);
  if (!Application->GetMainForm() && formStyle_ != fsPopup) Application->SetMainForm(this);
  Application->GetHost()->FormShown(this);
  InvalidateRect(GetClientRect());
  if (formStyle_ != fsPopup) {
    Screen->SetActiveForm(this);
    if (!GetActiveControl()) FocusFirstControl();
  }
}

void TForm::Hide() {
  if (!GetVisible()) return;
  TControl::SetVisible(false);
  if (capture_) SetCaptureControl(nullptr);
  if (Application->HasHost()) Application->GetHost()->FormHidden(this);
  TComponentRef<TForm> self(this);
  if (OnHide) OnHide(this);
  if (!self) return;
  // Passes the activation to the last visible form in the list, popups excepted, since they are
  // not meant to hold the keyboard.
  if (Screen->GetActiveForm() == this) {
    Screen->SetActiveForm(nullptr);
    auto& forms = Application->Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
      if (*it != this && (*it)->GetVisible() && (*it)->formStyle_ != fsPopup) {
        Screen->SetActiveForm(*it);
        break;
      }
  }
}

// Asks OnCloseQuery, then OnClose, and stops at a veto or caNone. Both handlers may destroy the
// form, hence the test of self after them. For the main form, any other action hides it and ends
// the application.
void TForm::Close() {
  if (modal_) {
    // A modal form just gets a result here; CheckModalEnd sees it and asks the handlers, so they
    // are not called twice.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;  // the modal loop asks OnCloseQuery and OnClose
  }
  TComponentRef<TForm> self(this);
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!self || !canClose) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (!self || action == caNone) return;
  if (Application->GetMainForm() == this) {
    Hide();
    Application->Terminate();
    return;
  }
  if (action == caFree)
    Release();
  else
    Hide();
}

// Deletes the form later through a posted message, because the caller may be one of the form's own
// handlers, which must return before the object goes. releasing_ keeps a second call from posting
// a second delete.
void TForm::Release() {
  if (releasing_) return;
  releasing_ = true;
  Hide();
  if (!releaseWnd_)
    releaseWnd_ = Application->AllocateHWnd([this](TMessage& m) {
      if (m.Msg == CM_RELEASE) delete this;
    });
  Application->PostMessage(releaseWnd_, CM_RELEASE);
}

// Shows the form and stays in the host's RunModal until that returns. modal_ is set before Show,
// so a Close from OnShow already leaves a result instead of hiding the form. A form destroyed
// meanwhile reports mrCancel.
TModalResult TForm::ShowModal() {
  if (GetVisible() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  modalResult_ = mrNone;
  modal_ = true;
  TComponentRef<TForm> self(this);
  TForm* previous = Screen->GetActiveForm();
  TComponentRef<TForm> prevRef(previous);
  Application->EnterModal();
  // Shared by the normal and the exception path, so EnterModal is matched by LeaveModal on both.
  // modal_ is cleared before Hide, and the previously active form is activated last because Hide
  // may have chosen a different one.
  auto finish = [&] {
    Application->LeaveModal();
    if (!self) return;
    modal_ = false;
    Hide();
    if (TForm* p = prevRef.Get(); p && p->GetVisible()) Screen->SetActiveForm(p);
  };
  try {
    Show();
    if (self) Application->GetHost()->RunModal(this);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (!self) return mrCancel;
  return modalResult_;
}

// Tells whether the modal state may end. A pending result is put to OnCloseQuery and OnClose; a
// veto or caNone resets it to mrNone, so the form stays open and waits for a new result. A
// destroyed form answers true, since there is nothing left to wait for.
bool TForm::CheckModalEnd() {
  if (!modal_) return true;
  if (Application->GetTerminated() && modalResult_ == mrNone) modalResult_ = mrCancel;
  if (modalResult_ == mrNone) return false;
  TComponentRef<TForm> self(this);
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!self) return true;
  if (canClose) {
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (!self) return true;
    if (action != caNone) return true;
  }
  modalResult_ = mrNone;
  return false;
}

bool TForm::GetActive() const { return Screen->GetActiveForm() == this; }

// ---------------------------------------------------------------------------------------------
// [focus]

void TForm::SetActiveControl(TWinControl* Control) {
  if (Control == this) Control = nullptr;
  TWinControl* old = activeControl_.Get();
  if (old == Control) return;
  if (Control && !ContainsControl(Control)) throw EInvalidOperation("The control does not lie on this form");
  // The new control is recorded before the handlers run, so an exit handler already sees it as
  // active. If that handler moves the focus or destroys the new control, the test below drops the
  // enter call.
  activeControl_ = TComponentRef<TWinControl>(Control);
  TComponentRef<TWinControl> newRef(Control);
  if (old) old->DispatchExit();
  if (TWinControl* c = newRef.Get(); c && activeControl_.Get() == c) c->DispatchEnter();
}

void TForm::ControlDestroying(TWinControl* Control) {
  TWinControl* active = activeControl_.Get();
  // Also covers a container that is destroyed with the active control inside it. The reference is
  // cleared without an exit event.
  if (active && Control && Control->ContainsControl(active)) activeControl_ = TComponentRef<TWinControl>(nullptr);
}

void TForm::FocusFirstControl() {
  if (TWinControl* c = FindNextControl(nullptr, true, true)) SetActiveControl(c);
}

// The accelerator letter of a caption ("&Name" -> 'N'), upper case; 0 when none.
static char HotkeyOf(const std::string& Caption) {
  // The bound i + 1 < size() holds for an empty caption and ignores an ampersand at the end. A
  // doubled ampersand is a literal one and is skipped as a pair: "R&&D &Copy" gives 'C'.
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    char c = Caption[i + 1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return 0;
}

static void CollectControls(TWinControl* w, std::vector<TControl*>& out) {
  for (int32_t i = 0; i < w->GetControlCount(); ++i) {
    TControl* c = w->GetControl(i);
    out.push_back(c);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) CollectControls(wc, out);
  }
}

bool TForm::DialogKey(uint16_t Key, TShiftState Shift) {
  TWinControl* target = GetActiveControl();
  // Ctrl has to be up, since AltGr arrives as Ctrl+Alt on Windows keyboards and types characters.
  if ((Shift & ssAlt) && !(Shift & ssCtrl) && ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))) {
    // Alt+letter: the label's focus control, or the button whose caption marks that letter.
    std::vector<TControl*> all;
    CollectControls(this, all);
    for (TControl* c : all) {
      if (!c->GetShowing() || !c->IsEnabledInTree() || HotkeyOf(c->GetCaption()) != static_cast<char>(Key)) continue;
      if (auto* l = dynamic_cast<TCustomLabel*>(c)) {
        // A label whose target cannot take the focus does not end the search, so a later control
        // with the same letter still gets its turn.
        if (TWinControl* fc = l->GetFocusControl(); fc && fc->CanFocus()) {
          fc->SetFocus();
          return true;
        }
      } else if (auto* b = dynamic_cast<TButton*>(c)) {
        b->SetFocus();
        b->ClickButton();
        return true;
      } else if (auto* sb = dynamic_cast<TSpeedButton*>(c)) {
        sb->ClickButton();
        return true;
      }
    }
  }
  if (Key == VK_TAB && !(Shift & (ssCtrl | ssAlt))) {
    if (target && target->WantsKey(VK_TAB)) return false;
    SelectNext(target, !(Shift & ssShift), true);
    return true;
  }
  if (Key == VK_RETURN || Key == VK_ESCAPE) {
    if (target && target->WantsKey(Key)) return false;
    if (Key == VK_RETURN && dynamic_cast<TButton*>(target)) return false;  // the button clicks itself
    // Gathers the windowed controls of the whole tree with a stack of its own instead of
    // recursion, then clicks the first visible, enabled button marked as default or cancel.
    std::vector<TWinControl*> all;
    std::vector<TWinControl*> stack{this};
    while (!stack.empty()) {
      TWinControl* w = stack.back();
      stack.pop_back();
      for (int32_t i = 0; i < w->GetControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(w->GetControl(i))) {
          all.push_back(c);
          stack.push_back(c);
        }
    }
    for (TWinControl* c : all) {
      auto* b = dynamic_cast<TButton*>(c);
      if (!b || !b->GetVisible() || !b->IsEnabledInTree()) continue;
      if ((Key == VK_RETURN && b->GetDefault()) || (Key == VK_ESCAPE && b->GetCancel())) {
        b->ClickButton();
        return true;
      }
    }
  }
  return false;
}

void TForm::KeyDown(uint16_t& Key, TShiftState Shift) { TWinControl::KeyDown(Key, Shift); }

void TForm::KeyPress(char& Key) { TWinControl::KeyPress(Key); }

// ---------------------------------------------------------------------------------------------
// [painting]

void TForm::InvalidateRect(const TRect& R) {
  TRect r = R.Intersect(GetClientRect());
  if (r.IsEmpty()) return;
  // Keeps the list short: a rectangle inside a listed one is dropped, and listed ones inside the
  // new one are removed. With (0,0,50,50) listed, (0,0,10,10) adds nothing.
  for (const TRect& q : invalid_)
    if (q.Intersect(r) == r) return;
  invalid_.erase(std::remove_if(invalid_.begin(), invalid_.end(), [&](const TRect& q) { return r.Intersect(q) == q; }),
                 invalid_.end());
  invalid_.push_back(r);
  // Past 16 entries the list collapses to one bounding rectangle, which may repaint more than
  // needed but bounds the work of these scans.
  if (invalid_.size() > 16) {
    TRect u = invalid_.front();
    for (const TRect& q : invalid_) UnionRect(u, u, q);
    invalid_.assign(1, u);
  }
}

TRect TForm::InvalidBounds() const {
  TRect u{};
  for (const TRect& q : invalid_) UnionRect(u, u, q);
  return u;
}

void TForm::PaintInvalid() {
  // A control may invalidate while it paints (an auto-sized field growing): paint that too,
  // a few rounds at most so that one invalidating itself on every paint cannot hang the loop.
  TComponentRef<TForm> self(this);
  for (int round = 0; round < 4 && self && GetVisible() && !invalid_.empty(); ++round) {
    std::vector<TRect> todo;
    // Swapped out first, because painting can call InvalidateRect and would otherwise change the
    // list while it is being walked. What is still invalid after the fourth round waits for the
    // next call.
    todo.swap(invalid_);
    for (const TRect& r : todo) {
      if (!self) return;
      PaintRect(r);
    }
  }
}

void TForm::PaintAll() {
  invalid_.clear();
  PaintRect(GetClientRect());
}

void TForm::PaintRect(const TRect& R) {
  TRect r = R.Intersect(GetClientRect());
  if (r.IsEmpty() || surface_.Empty()) return;
  // What this paint covers is no longer invalid; what the painting itself invalidates is.
  invalid_.erase(std::remove_if(invalid_.begin(), invalid_.end(), [&](const TRect& q) { return r.Intersect(q) == q; }),
                 invalid_.end());
  TComponentRef<TForm> self(this);
  PaintTree(surface_, r);
  if (!self) return;
  ++paintCount_;
  lastPainted_ = r;
  if (GetVisible()) Application->GetHost()->FormPainted(this, r);
}

void TForm::SurfaceChanged(const TRect& R) {
  if (GetVisible() && Application->HasHost()) Application->GetHost()->FormPainted(this, R);
}

void TForm::PaintWindow(TCanvas&) {
  if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------------------------
// [input]

static TShiftState ButtonBit(TMouseButton b) {
  return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}

// Walks down from the form to the deepest control at the point, moving the point into the child's
// coordinates at each level: (15,25) over a child at (10,20) becomes (5,5). Null comes back only
// for a disabled windowed control, and Local is then left unset.
TControl* TForm::TargetAt(int32_t X, int32_t Y, TPoint& Local) {
  TWinControl* cur = this;
  TPoint p{X, Y};
  for (;;) {
    TControl* child = cur->ControlAtPos(p, true, false);
    if (!child) break;
    // A disabled windowed control swallows the input; a disabled graphic one lets its parent
    // have it.
    if (!child->GetEnabled()) {
      if (dynamic_cast<TWinControl*>(child)) return nullptr;
      break;
    }
    p = TPoint{p.X - child->GetLeft(), p.Y - child->GetTop()};
    auto* wc = dynamic_cast<TWinControl*>(child);
    if (!wc) {
      Local = p;
      return child;
    }
    cur = wc;
  }
  Local = p;
  return cur;
}

static TPoint ToLocal(TControl* c, int32_t X, int32_t Y) {
  TPoint o = c->OriginInForm();
  return TPoint{X - o.X, Y - o.Y};
}

void TForm::SetCaptureControl(TControl* Control) {
  // The host hears of a change between none and some, not of a handover from one control to
  // another.
  bool had = capture_.Get() != nullptr;
  capture_ = TComponentRef<TControl>(Control);
  bool has = Control != nullptr;
  if (had != has && Application->HasHost()) Application->GetHost()->CaptureChanged(this, has);
}

void TForm::CancelMousePress() {
  buttons_ = 0;
  swallowRelease_ = false;
  SetCaptureControl(nullptr);
}

void TForm::UpdateHover(int32_t X, int32_t Y) {
  TPoint local;
  TControl* now = TargetAt(X, Y, local);
  TControl* old = hover_.Get();
  if (now != old) {
    // Stored before the handlers run and read again afterwards, so a leave handler that destroys
    // the new control does not lead to a call on a dead one.
    hover_ = TComponentRef<TControl>(now);
    if (old) old->Perform(CM_MOUSELEAVE);
    if (TControl* n = hover_.Get()) n->Perform(CM_MOUSEENTER);
    Application->MouseOverControl(hover_.Get());
  }
  UpdateCursor();
}

void TForm::UpdateCursor() {
  TControl* c = capture_.Get() ? capture_.Get() : hover_.Get();
  Screen->ShowCursor(c ? c->EffectiveCursor() : GetCursor());
}

// Closes open drop-down lists, finds the target, then tells a double click from a single one and
// dispatches. A captured control receives the press even outside its bounds.
void TForm::HostMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TDispatchScope fs(this);
  Application->CancelHint();
  buttons_ |= ButtonBit(Button);
  if (!autoDismiss_) {
    // A press anywhere else closes open drop-down lists.
    std::vector<TComponentRef<TForm>> popups;
    for (TForm* f : Application->Forms())
      if (f != this && f->autoDismiss_ && f->GetVisible()) popups.emplace_back(f);
    for (auto& p : popups)
      if (TForm* f = p.Get()) f->Hide();
    if (!fs.alive()) return;
    if (!GetActive()) Screen->SetActiveForm(this);
    if (!popups.empty()) {
      // The press that closes a drop-down list does nothing else, as on every desktop: no
      // stamp on the control below, and a press on the list's own arrow does not open it anew.
      swallowRelease_ = true;
      return;
    }
  }
  TControl* target = capture_.Get();
  TPoint local;
  if (!target) {
    target = TargetAt(X, Y, local);
    if (!target) return;
  }
  local = ToLocal(target, X, Y);
  uint64_t now = Application->GetHost()->NowMs();
  // Needs the left button twice on the same control, within DoubleClickTime and 4 pixels either
  // way: (100,100) then (104,97) counts, (105,100) does not. lastDownWasDouble_ makes the third
  // quick click a single one again, so three clicks are not two doubles.
  bool dbl = Button == mbLeft && lastDown_.Get() == target && lastDownButton_ == mbLeft && !lastDownWasDouble_ &&
             now - lastDownTime_ <= DoubleClickTime && std::abs(X - lastDownPos_.X) <= 4 &&
             std::abs(Y - lastDownPos_.Y) <= 4;
  lastDown_ = TComponentRef<TControl>(target);
  lastDownTime_ = now;
  lastDownPos_ = TPoint{X, Y};
  lastDownButton_ = Button;
  lastDownWasDouble_ = dbl;
  // Taken before the dispatch, so a handler that calls CancelMousePress or moves the capture has
  // the last word.
  if (target->GetControlStyle() & csCaptureMouse) SetCaptureControl(target);
  Application->Guarded([&] { target->DispatchMouseDown(Button, Shift | buttons_, local.X, local.Y, dbl); },
                       "mouse-down handler");
}

void TForm::HostMouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TDispatchScope fs(this);
  UpdateHover(X, Y);
  if (!fs.alive()) return;
  TControl* target = capture_.Get();
  if (!target) {
    TPoint local;
    target = TargetAt(X, Y, local);
    if (!target) return;
  }
  TPoint local = ToLocal(target, X, Y);
  Application->Guarded([&] { target->DispatchMouseMove(Shift | buttons_, local.X, local.Y); }, "mouse-move handler");
}

void TForm::HostMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TDispatchScope fs(this);
  buttons_ &= ~ButtonBit(Button);
  if (swallowRelease_) {
    // Stays set while another button is down and clears with the last release.
    if (buttons_ == 0) swallowRelease_ = false;
    return;
  }
  TControl* target = capture_.Get();
  if (!target) {
    TPoint local;
    target = TargetAt(X, Y, local);
  }
  // The target was read above, so the capturing control still gets this release. With another
  // button held the capture goes on.
  if (buttons_ == 0) SetCaptureControl(nullptr);
  if (!target) return;
  TPoint local = ToLocal(target, X, Y);
  Application->Guarded([&] { target->DispatchMouseUp(Button, Shift | buttons_, local.X, local.Y); },
                       "mouse-up handler");
  if (fs.alive()) UpdateHover(X, Y);
}

void TForm::HostMouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y) {
  TDispatchScope fs(this);
  // The wheel goes to the focused control first, as desktop users expect, then to the one
  // under the mouse.
  TControl* target = GetActiveControl();
  if (!target) {
    TPoint local;
    target = TargetAt(X, Y, local);
  }
  if (!target) return;
  TPoint o = GetClientOrigin();
  // Form position plus client origin plus client point: a sizeable form at (100,100) and the point
  // (10,10) give (114,136).
  TPoint screenPos{X + GetLeft() + o.X, Y + GetTop() + o.Y};
  Application->Guarded([&] { target->DispatchMouseWheel(Shift | buttons_, WheelDelta, screenPos); },
                       "mouse-wheel handler");
}

void TForm::HostMouseLeave() {
  TControl* old = hover_.Get();
  hover_ = TComponentRef<TControl>();
  if (old) Application->Guarded([&] { old->Perform(CM_MOUSELEAVE); }, "mouse-leave handler");
  Application->MouseOverControl(nullptr);
}

// Offers the key to the form first if keyPreview_ is set, then to DialogKey, then to the active
// control. A preview handler ends the journey by setting the key to 0. The result is true only if
// DialogKey used the key, not when a control handled it.
bool TForm::HostKeyDown(uint16_t Key, TShiftState Shift) {
  TDispatchScope fs(this);
  Application->CancelHint();
  bool used = false;
  Application->Guarded(
      [&] {
        uint16_t k = Key;
        if (keyPreview_) {
          DispatchKeyDown(k, Shift);
          if (!fs.alive() || k == 0) return;
        }
        if (DialogKey(k, Shift)) {
          used = true;
          return;
        }
        if (!fs.alive()) return;
        if (TWinControl* t = GetActiveControl())
          t->DispatchKeyDown(k, Shift);
        else if (!keyPreview_)
          DispatchKeyDown(k, Shift);
      },
      "key-down handler");
  return used;
}

void TForm::HostKeyPress(char Key) {
  TDispatchScope fs(this);
  Application->Guarded(
      [&] {
        char k = Key;
        if (keyPreview_) {
          DispatchKeyPress(k);
          if (!fs.alive() || k == 0) return;
        }
        if (TWinControl* t = GetActiveControl())
          t->DispatchKeyPress(k);
        else if (!keyPreview_)
          DispatchKeyPress(k);
      },
      "key-press handler");
}

void TForm::HostKeyUp(uint16_t Key, TShiftState Shift) {
  TDispatchScope fs(this);
  Application->Guarded(
      [&] {
        uint16_t k = Key;
        if (keyPreview_) {
          DispatchKeyUp(k, Shift);
          if (!fs.alive() || k == 0) return;
        }
        if (TWinControl* t = GetActiveControl())
          t->DispatchKeyUp(k, Shift);
        else if (!keyPreview_)
          DispatchKeyUp(k, Shift);
      },
      "key-up handler");
}

// The host reports a client size while SetBounds takes the outer size, so the frame is added back.
void TForm::HostResize(int32_t ClientW, int32_t ClientH) {
  Application->Guarded([&] { SetBounds(GetLeft(), GetTop(), ClientW + 2 * BorderWidth(),
                                       ClientH + 2 * BorderWidth() + CaptionHeight()); },
                       "resize handler");
}

void TForm::HostClose() {
  Application->Guarded([&] { Close(); }, "close handler");
}

// A late deactivation of a form that is no longer active is ignored, so it cannot clear the form
// that took over.
void TForm::HostActivate(bool Active) {
  if (Active) {
    if (!GetActive()) Screen->SetActiveForm(this);
  } else if (GetActive()) {
    Screen->SetActiveForm(nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// [TScreen]

static TScreen* CreateScreen() {
  // Created on the first call and not deleted, so forms destroyed during program exit can still
  // reach it.
  static TScreen* screen = new TScreen();
  return screen;
}

TScreen* const Screen = CreateScreen();

TScreen::TScreen() : TComponent(nullptr) {}

void TScreen::SetCursor(TCursor Value) {
  if (cursor_ == Value) return;
  cursor_ = Value;
  // Applies the remembered control cursor again, so going back to crDefault restores what the
  // control under the mouse asked for.
  ShowCursor(controlCursor_);
}

void TScreen::ShowCursor(TCursor Cursor) {
  controlCursor_ = Cursor;
  TCursor c = cursor_ != crDefault ? cursor_ : Cursor;
  if (c == shown_) return;
  shown_ = c;
  if (Application->HasHost()) Application->GetHost()->SetCursor(c);
}

HCURSOR TScreen::GetCursors(TCursor Index) const {
  auto it = cursors_.find(Index);
  if (it != cursors_.end()) return it->second;
  return LoadCursor(HInstance, Index);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Cursor) {
  if (Cursor)
    cursors_[Index] = Cursor;
  else
    cursors_.erase(Index);
  // ShowCursor would skip an index that is already shown, so a new handle for it is sent to the
  // host directly.
  if (shown_ == Index && Application->HasHost()) Application->GetHost()->SetCursor(Index);
}

bool TScreen::HasCursor(TCursor Index) const { return cursors_.count(Index) != 0; }

void TScreen::SetActiveForm(TForm* Form) {
  TForm* old = activeForm_.Get();
  if (old == Form) return;
  // Changed before the events, so GetActive is already false in OnDeactivate. That handler may
  // activate another form or destroy one; reading activeForm_ again gives the form that is active
  // now.
  activeForm_ = TComponentRef<TForm>(Form);
  if (old) {
    old->Invalidate();
    if (old->OnDeactivate) Application->Guarded([&] { old->OnDeactivate(old); }, "OnDeactivate");
  }
  if (TForm* f = activeForm_.Get()) {
    if (Application->HasHost()) Application->GetHost()->FocusForm(f);
    if (f->OnActivate) Application->Guarded([&] { f->OnActivate(f); }, "OnActivate");
  }
}

TWinControl* TScreen::GetActiveControl() const {
  TForm* f = activeForm_.Get();
  return f ? f->GetActiveControl() : nullptr;
}

int32_t TScreen::GetFormCount() const { return static_cast<int32_t>(Application->Forms().size()); }

TForm* TScreen::GetForms(int32_t i) const {
  auto& f = Application->Forms();
  if (i < 0 || i >= static_cast<int32_t>(f.size())) return nullptr;
  return f[static_cast<size_t>(i)];
}

int32_t TScreen::GetWidth() const { return Application->GetHost()->ScreenSize().X; }

int32_t TScreen::GetHeight() const { return Application->GetHost()->ScreenSize().Y; }

} // namespace vek
