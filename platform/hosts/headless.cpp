/*
 * Runs an application without a screen or a user: input comes from method calls, time from a
 * counter, and answers to dialogs and menus from queues. An input method chooses a form, hands it
 * the event and calls Settle, which lets the application work through its messages. When a loop
 * finds no message, PumpEvents plays the next scripted action, moves the clock on or, after too
 * many idle turns, raises an error. Answers are taken in the order given, so they must be queued
 * before the action that opens the dialog or menu. Pictures are taken from a form's surface after
 * its invalid parts are painted.
 */
#include "platform/hosts/headless.h"

#include <algorithm>

namespace vek {

std::unique_ptr<THost> CreateHeadlessHost() { return std::make_unique<THeadlessHost>(); }

THeadlessHost::THeadlessHost() = default;

THeadlessHost::~THeadlessHost() = default;

THeadlessHost& Headless() {
  // The cast gives nullptr when a host of another kind is installed, and that host is then
  // replaced. An existing headless host is kept and only reset.
  auto* h = Application->HasHost() ? dynamic_cast<THeadlessHost*>(Application->GetHost()) : nullptr;
  if (!h) {
    Application->SetHost(std::make_unique<THeadlessHost>());
    h = static_cast<THeadlessHost*>(Application->GetHost());
  }
  h->Reset();
  return *h;
}

void THeadlessHost::Reset() {
  modal_.clear();
  modalDefault_ = nullptr;
  menus_.clear();
  colors_.clear();
  later_.clear();
  popupCount_ = 0;
  lastPopup_ = TComponentRef<TPopupMenu>();
  clock_ = 0;
  timersAvailable_ = true;
  beeps_ = 0;
  idle_ = 0;
  // The limit returns to its default as well, so SetIdleLimit has to be called after Headless(),
  // not before.
  idleLimit_ = 1000000;
  clipText_.clear();
  Application->ResetState();
  Screen->SetCursor(crDefault);
}

bool THeadlessHost::PumpEvents(bool Wait, uint64_t TimeoutMs) {
  // Scripted input waits until the messages already posted (timer ticks ...) are handled.
  if (!later_.empty() && Application->PendingMessages() == 0) {
    // The action leaves the queue before it runs. It may pump messages itself, and would otherwise
    // start itself again.
    auto action = std::move(later_.front());
    later_.pop_front();
    idle_ = 0;
    Application->Guarded(action, "scripted test input");
    return true;
  }
  if (Wait) {
    // Nothing outside can happen here: waiting means time passes until the next timer.
    if (TimeoutMs > 0) {
      // Time jumps by the whole timeout without a real delay: at clock 200 with a timeout of 50
      // the next reading is 250.
      clock_ += TimeoutMs;
      idle_ = 0;
      return false;
    }
    // A wait without a timeout can be ended by nothing but a script or a message. A thousand such
    // turns in a row are let pass, and the next one raises the error instead of hanging.
    if (++idle_ > 1000)
      throw EHostError("headless host: the message loop waits for input, but no timer runs and the test "
                              "scripted nothing (use THeadlessHost::Later, AnswerModal or AnswerMenu)");
    return false;
  }
  // The order of the tests matters: a turn with messages still pending does not raise the idle
  // count.
  if (Application->PendingMessages() == 0 && ++idle_ > idleLimit_)
    throw EHostError("headless host: a loop keeps asking for messages that never come; "
                            "script the input it waits for with THeadlessHost::Later");
  return false;
}

// Clears the idle count first, so that idle turns from earlier input do not add up to a false
// alarm.
void THeadlessHost::Settle() {
  idle_ = 0;
  Application->ProcessMessages();
}

// Modal forms, menus, colour dialog

void THeadlessHost::AnswerModal(TModalResponder Responder) { modal_.push_back(std::move(Responder)); }

// Takes the next one-shot answer, else the standing one, lets it act on the form and then waits
// for the form to end. A form that the responder destroys counts as ended.
void THeadlessHost::RunModal(TForm* Form) {
  TComponentRef<TForm> ref(Form);
  // The description is built now because the form's names are needed for the error text later on.
  std::string what = "modal form " + Form->ClassName() + " \"" + Form->GetName() + "\" (caption \"" +
                     Form->GetCaption() + "\")";
  TModalResponder responder;
  if (!modal_.empty()) {
    // Removed from the queue before it is called, so a responder that opens a second modal form
    // finds the next answer there and not its own.
    responder = std::move(modal_.front());
    modal_.pop_front();
  } else if (modalDefault_) {
    // Copied, not moved, since it must also answer later forms.
    responder = modalDefault_;
  } else {
    throw EHostError("headless host: " + what +
                            " was shown, but the test gave no answer; call THeadlessHost::AnswerModal first");
  }
  Form->PaintInvalid();
  responder(*Form);
  // Closing may depend on messages the responder has posted, so they are handled between the
  // checks. The limit of 100 rounds turns a form that stays open into an error.
  for (int i = 0; i < 100 && ref; ++i) {
    if (Form->CheckModalEnd()) return;
    Settle();
  }
  if (ref && !Form->CheckModalEnd())
    throw EHostError("headless host: " + what +
                            " is still open after the responder returned; set its ModalResult, click a "
                            "button that has one, or close it");
}

void THeadlessHost::AnswerMenu(TMenuResponder Responder) { menus_.push_back(std::move(Responder)); }

void THeadlessHost::AnswerMenu(const std::string& CaptionPath) {
  // The path is captured by value, because the caller's string may be gone by the time the menu
  // opens.
  menus_.push_back([CaptionPath](TPopupMenu& Menu, TPoint) -> TMenuItem* {
    TMenuItem* item = FindMenuItemByPath(Menu.GetItems(), CaptionPath);
    if (!item) throw EHostError("headless host: the popup menu has no item \"" + CaptionPath + "\"");
    return item;
  });
}

TMenuItem* THeadlessHost::TrackPopupMenu(TPopupMenu* Menu, int32_t X, int32_t Y) {
  // The popup is recorded before an answer is looked for, so a menu that nobody answers is counted
  // too.
  ++popupCount_;
  lastPopup_ = TComponentRef<TPopupMenu>(Menu);
  lastPopupPoint_ = TPoint{X, Y};
  if (menus_.empty()) return nullptr;  // nobody chose: the user dismissed it
  auto responder = std::move(menus_.front());
  menus_.pop_front();
  return responder(*Menu, TPoint{X, Y});
}

void THeadlessHost::AnswerColor(TColor Color) {
  colors_.push_back([Color](TColorDialog& d) {
    d.SetColor(Color);
    return true;
  });
}

void THeadlessHost::AnswerColor(TColorResponder Responder) { colors_.push_back(std::move(Responder)); }

void THeadlessHost::CancelColor() {
  colors_.push_back([](TColorDialog&) { return false; });
}

bool THeadlessHost::ExecuteColorDialog(TColorDialog* Dialog) {
  // Colour answers come first. Only without one do the answers for modal forms apply, and with
  // neither the call raises an error.
  if (!colors_.empty()) {
    auto responder = std::move(colors_.front());
    colors_.pop_front();
    return responder(*Dialog);
  }
  if (!modal_.empty() || modalDefault_) return THost::ExecuteColorDialog(Dialog);  // answer the dialog form
  throw EHostError("headless host: a colour dialog was opened, but the test gave no answer; "
                          "call THeadlessHost::AnswerColor or CancelColor first");
}

void THeadlessHost::Later(std::function<void()> Action) { later_.push_back(std::move(Action)); }

// Input

TForm* THeadlessHost::TargetForm() const {
  if (TForm* a = Screen->GetActiveForm(); a && a->GetVisible()) return a;
  auto& forms = Application->Forms();
  // Without a visible active form, the search runs from the end of the form list, so the last
  // suitable entry wins. Popup-style forms are passed over here.
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if ((*it)->GetVisible() && (*it)->GetFormStyle() != fsPopup) return *it;
  return nullptr;
}

// A form named by the caller is taken as it is, without a check that it is visible. The search
// through TargetForm applies to nullptr.
TForm* THeadlessHost::Pick(TForm* Form) const {
  TForm* f = Form ? Form : TargetForm();
  if (!f) throw EHostError("headless host: input sent, but no form is shown");
  return f;
}

void THeadlessHost::MouseDown(int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift, TForm* Form) {
  TForm* f = Pick(Form);
  mouse_ = f->ClientToScreen(TPoint{X, Y});  // the cursor position is a screen position
  // The move goes before the press, as with a real mouse, so the form knows what lies under the
  // cursor when the button goes down.
  f->HostMouseMove(Shift, X, Y);
  f->HostMouseDown(Button, Shift, X, Y);
  Settle();
}

void THeadlessHost::MouseMove(int32_t X, int32_t Y, TShiftState Shift, TForm* Form) {
  TForm* f = Pick(Form);
  mouse_ = f->ClientToScreen(TPoint{X, Y});  // the cursor position is a screen position
  f->HostMouseMove(Shift, X, Y);
  Settle();
}

void THeadlessHost::MouseUp(int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift, TForm* Form) {
  TForm* f = Pick(Form);
  TComponentRef<TForm> ref(f);
  mouse_ = f->ClientToScreen(TPoint{X, Y});  // the cursor position is a screen position
  f->HostMouseUp(Button, Shift, X, Y);
  Settle();
}

void THeadlessHost::Click(int32_t X, int32_t Y, TShiftState Shift, TMouseButton Button) {
  // The form is chosen once, so press and release go to the same one even if the press activates
  // another.
  TForm* f = Pick(nullptr);
  Click(*f, X, Y, Shift, Button);
}

void THeadlessHost::Click(TForm& Form, int32_t X, int32_t Y, TShiftState Shift, TMouseButton Button) {
  TComponentRef<TForm> ref(&Form);
  MouseDown(X, Y, Button, Shift, &Form);
  // The press alone may close or destroy the form, and then there is nothing left to release on.
  if (!ref || !Form.GetVisible()) return;
  MouseUp(X, Y, Button, Shift, &Form);
  // Two Click calls are two single clicks, not a double click (the clock stays).
  if (ref) Form.HostCancelDoubleClick();
}

void THeadlessHost::DoubleClick(int32_t X, int32_t Y, TShiftState Shift) { DoubleClick(*Pick(nullptr), X, Y, Shift); }

// Sends two presses and releases with no clock step and no HostCancelDoubleClick between them,
// which makes the pair a double click. The cancel at the end keeps a following click from joining
// it.
void THeadlessHost::DoubleClick(TForm& Form, int32_t X, int32_t Y, TShiftState Shift) {
  TComponentRef<TForm> ref(&Form);
  for (int i = 0; i < 2 && ref && Form.GetVisible(); ++i) {
    MouseDown(X, Y, mbLeft, Shift, &Form);
    if (!ref || !Form.GetVisible()) return;
    MouseUp(X, Y, mbLeft, Shift, &Form);
  }
  if (ref) Form.HostCancelDoubleClick();
}

void THeadlessHost::Drag(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TMouseButton Button, TShiftState Shift,
                         int32_t Steps, TForm* Form) {
  TForm* f = Pick(Form);
  TComponentRef<TForm> ref(f);
  MouseDown(X1, Y1, Button, Shift, f);
  // At least one move is sent, even for a Steps of 0 or less.
  Steps = std::max(Steps, 1);
  // Multiplying before dividing spreads the rounding and makes the last move land exactly on the
  // end point. From 0 to 10 in 4 steps gives 2, 5, 7 and 10. The loop stops if a move destroys the
  // form.
  for (int32_t i = 1; i <= Steps && ref; ++i)
    MouseMove(X1 + (X2 - X1) * i / Steps, Y1 + (Y2 - Y1) * i / Steps, Shift, f);
  if (ref) MouseUp(X2, Y2, Button, Shift, f);
  if (ref) f->HostCancelDoubleClick();
}

void THeadlessHost::Wheel(int32_t X, int32_t Y, int32_t Delta, TShiftState Shift, TForm* Form) {
  TForm* f = Pick(Form);
  f->HostMouseWheel(Shift, Delta, X, Y);
  Settle();
}

// Gives the character a key makes on a US layout, or 0 when it makes none. Alt suppresses the
// character altogether.
char THeadlessHost::CharOfKey(uint16_t Vk, TShiftState Shift) const {
  bool shift = (Shift & ssShift) != 0;
  if (Shift & ssAlt) return 0;
  if (Vk >= 'A' && Vk <= 'Z') {
    // Ctrl with a letter gives its control character: Ctrl+C is 'C' - 'A' + 1 = 3.
    if (Shift & ssCtrl) return static_cast<char>(Vk - 'A' + 1);
    return static_cast<char>(shift ? Vk : Vk - 'A' + 'a');
  }
  if (Shift & ssCtrl) return 0;
  // The string holds the shifted digits in the order 0 to 9, so Shift+2 takes index 2, which is
  // '@'.
  if (Vk >= '0' && Vk <= '9') return shift ? ")!@#$%^&*("[Vk - '0'] : static_cast<char>(Vk);
  if (Vk >= VK_NUMPAD0 && Vk <= VK_NUMPAD0 + 9) return static_cast<char>('0' + (Vk - VK_NUMPAD0));
  switch (Vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_MULTIPLY: return '*';
    case VK_DIVIDE: return '/';
    case VK_DECIMAL: return '.';
    default: return 0;
  }
}

// Sends the key-down alone: no character follows, and modifiers in Shift are passed as flags
// without key events of their own.
void THeadlessHost::KeyDown(uint16_t VirtualKey, TShiftState Shift) {
  Pick(nullptr)->HostKeyDown(VirtualKey, Shift);
  Settle();
}

void THeadlessHost::KeyUp(uint16_t VirtualKey, TShiftState Shift) {
  Pick(nullptr)->HostKeyUp(VirtualKey, Shift);
  Settle();
}

// Modifier keys go down before and up after the key they modify, as on a real keyboard, so
// that controls which track Shift and Ctrl by their own key events see them.
void THeadlessHost::ModifiersDown(TShiftState Shift) {
  TShiftState held = 0;
  for (auto [flag, vk] : {std::pair<TShiftState, uint16_t>{ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}})
    if (Shift & flag) {
      // The state grows key by key. For Shift+Ctrl the form gets VK_SHIFT with ssShift, then
      // VK_CONTROL with both flags.
      held |= flag;
      // The target is looked up for each key, because the one before may have closed the form.
      if (TForm* f = TargetForm()) f->HostKeyDown(vk, held);
    }
}

void THeadlessHost::ModifiersUp(TShiftState Shift) {
  // Releases run in the reverse order of the presses, and the state leaves out the key being
  // released: for Shift+Ctrl, VK_CONTROL comes with ssShift and then VK_SHIFT with 0.
  TShiftState held = Shift & (ssShift | ssCtrl | ssAlt);
  for (auto [flag, vk] : {std::pair<TShiftState, uint16_t>{ssAlt, VK_MENU}, {ssCtrl, VK_CONTROL}, {ssShift, VK_SHIFT}})
    if (Shift & flag) {
      held &= ~flag;
      if (TForm* f = TargetForm()) f->HostKeyUp(vk, held);
    }
  Settle();
}

void THeadlessHost::Key(uint16_t VirtualKey, TShiftState Shift) {
  // A modifier pressed as the key itself is sent once; wrapping it in ModifiersDown and
  // ModifiersUp would send it twice.
  bool isModifier = VirtualKey == VK_SHIFT || VirtualKey == VK_CONTROL || VirtualKey == VK_MENU;
  if (!isModifier) ModifiersDown(Shift);
  KeyOnly(VirtualKey, Shift);
  if (!isModifier) ModifiersUp(Shift);
}

void THeadlessHost::KeyOnly(uint16_t VirtualKey, TShiftState Shift) {
  TForm* f = Pick(nullptr);
  TComponentRef<TForm> ref(f);
  // When the form reports the key as used, for example as a shortcut, no character is sent for it.
  bool used = f->HostKeyDown(VirtualKey, Shift);
  Settle();
  // The key may have closed the form or moved the focus to another one.
  TForm* now = ref ? f : TargetForm();
  if (!now) return;
  if (!used) {
    if (char ch = CharOfKey(VirtualKey, Shift)) {
      now->HostKeyPress(ch);
      Settle();
    }
  }
  // Looked up again, since the character too may have destroyed the form.
  if (TForm* g = ref ? f : TargetForm()) {
    g->HostKeyUp(VirtualKey, Shift);
    Settle();
  }
}

void THeadlessHost::Type(const std::string& Text) {
  for (char c : Text) {
    // The target is found anew for each character, so the text follows when a key opens or closes
    // a form midway.
    TForm* f = TargetForm();
    if (!f) throw EHostError("headless host: text typed, but no form is shown");
    TComponentRef<TForm> ref(f);
    bool needsShift = false;
    // Enter makes character 13, so a line feed in Text is typed as a carriage return.
    char ch = c == '\n' ? '\r' : c;
    uint16_t vk = VirtualKeyOfChar(ch, &needsShift);
    TShiftState shift = needsShift ? ssShift : 0;
    bool used = false;
    if (shift) ModifiersDown(shift);
    if (vk) {
      used = f->HostKeyDown(vk, shift);
      Settle();
    }
    TForm* g = ref ? f : TargetForm();
    // When no form is left to type into, the rest of Text is dropped.
    if (!g) return;
    if (!used) {
      g->HostKeyPress(ch);
      Settle();
    }
    if (vk) {
      if (TForm* h = ref ? f : TargetForm()) {
        h->HostKeyUp(vk, shift);
        Settle();
      }
    }
    if (shift) ModifiersUp(shift);
  }
}

// Stops at each due time on the way instead of jumping to the end. From clock 100 with Ms = 50, a
// timer with a period of 20 first due at 120 fires at 120 and 140, and the clock then ends at 150.
void THeadlessHost::AdvanceClock(uint64_t Ms) {
  uint64_t end = clock_ + Ms;
  idle_ = 0;
  for (;;) {
    uint64_t due = Application->NextTimerDue();
    if (due > end) break;
    // A timer that is already overdue fires at the present time; the clock is not set back for it.
    if (due > clock_) clock_ = due;
    Application->FireDueTimers(clock_);
    // Messages are handled before the next due time is read, so a handler can still start or stop
    // timers within the span.
    Settle();
  }
  clock_ = end;
  Settle();
}

// Output

std::unique_ptr<TBitmap> THeadlessHost::Snapshot(TForm& Form) {
  Form.PaintInvalid();
  auto out = std::make_unique<TBitmap>();
  out->Assign(Form.GetSurface());
  return out;
}

std::unique_ptr<TBitmap> THeadlessHost::SnapshotWindow(TForm& Form) {
  Form.PaintInvalid();
  int32_t w = Form.GetWidth(), h = Form.GetHeight();
  auto out = std::make_unique<TBitmap>(w, h);
  TCanvas& c = out->GetCanvas();
  TRect r = Rect(0, 0, w, h);
  c.GetBrush().SetColor(clBtnFace);
  c.FillRect(r);
  int32_t b = Form.BorderWidth(), ch = Form.CaptionHeight();
  if (b > 0) {
    Frame3D(c, r, cl3DLight, cl3DDkShadow, 1);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
  }
  if (ch > 0) {
    // With a border of 4, a caption height of 19 and a width of 200, the bar runs from (4, 4) to
    // (196, 22). The close box is then 18 - 4 = 14 pixels square, from (180, 6) to (194, 20).
    TRect bar = Rect(b, b, w - b, b + ch - 1);
    c.GetBrush().SetColor(Form.GetActive() ? clActiveCaption : clInactiveCaption);
    c.FillRect(bar);
    c.GetFont().SetColor(Form.GetActive() ? clCaptionText : clInactiveCaptionText);
    c.GetFont().SetStyle(TFontStyles{fsBold});
    c.GetBrush().SetStyle(bsClear);
    // Cuts a long caption off before the close box; with the numbers above, the text ends at 196 -
    // 19 = 177.
    c.SetClipRect(Rect(bar.Left, bar.Top, bar.Right - ch, bar.Bottom));
    c.TextOut(bar.Left + 4, bar.Top + (bar.Height() - c.TextHeight("Ag")) / 2, Form.GetCaption());
    c.ClearClipRect();
    c.GetBrush().SetStyle(bsSolid);
    // The close box.
    int32_t s = bar.Height() - 4;
    TRect box = Rect(bar.Right - s - 2, bar.Top + 2, bar.Right - 2, bar.Top + 2 + s);
    Frame3D(c, box, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(c, box, cl3DLight, clBtnShadow, 1);
    c.GetBrush().SetColor(clBtnFace);
    c.FillRect(box);
    c.GetPen().SetColor(clBtnText);
    // Two passes, one pixel apart, make the strokes of the cross two pixels wide.
    for (int32_t k = 0; k < 2; ++k) {
      c.MoveTo(box.Left + 2 + k, box.Top + 2);
      c.LineTo(box.Right - 3 + k, box.Bottom - 2);
      c.MoveTo(box.Right - 4 + k, box.Top + 2);
      c.LineTo(box.Left + 1 + k, box.Bottom - 2);
    }
  }
  // The client area is copied in last, at its offset inside the window, over the plain face colour
  // filled in at the start.
  TPoint o = Form.GetClientOrigin();
  TBitmap& src = Form.GetSurface();
  c.CopyRect(Bounds(o.X, o.Y, src.GetWidth(), src.GetHeight()), src.GetCanvas(),
             Rect(0, 0, src.GetWidth(), src.GetHeight()));
  return out;
}

TColor THeadlessHost::PixelAt(TForm& Form, int32_t X, int32_t Y) {
  Form.PaintInvalid();
  return Form.GetSurface().GetCanvas().GetPixels(X, Y);
}

// Test forms

TTestForm::TTestForm(int32_t Width, int32_t Height) {
  // The application owns the form, and form_ just watches it, so code under test may destroy the
  // form early.
  auto* f = new TForm(Application);
  f->SetClientWidth(Width);
  f->SetClientHeight(Height);
  form_ = TComponentRef<TForm>(f);
  f->Show();
  f->PaintInvalid();
}

TTestForm::~TTestForm() {
  // Get() gives nullptr once the form is gone, which prevents a second delete.
  if (TForm* f = form_.Get()) delete f;
}

std::unique_ptr<TBitmap> TTestForm::Snapshot() {
  TForm* f = form_.Get();
  // A form destroyed by the test raises a clear error here instead of being used through a null
  // pointer.
  if (!f) throw EInvalidOperation("TTestForm: the form was destroyed");
  f->PaintInvalid();
  auto out = std::make_unique<TBitmap>();
  out->Assign(f->GetSurface());
  return out;
}

std::unique_ptr<TBitmap> RenderControl(TControl& Control, TColor FormColor) {
  return PaintToBitmap(Control, FormColor);
}

} // namespace vek
