#pragma once
// The headless host: the default host and the one every test uses. Forms compose into their
// surfaces; nothing is shown. A test drives it with synthetic input, a clock of its own and
// responders that answer modal forms, popup menus and the colour dialog:
//
//   vek::THeadlessHost& host = vek::Headless();        // installs the host, resets its state
//   vek::TTestForm form(300, 200);                      // a shown form of that client size
//   auto* edit = form.Add<vek::TEdit>(10, 10, 120, 21);
//   host.Click(15, 15);                                 // press and release on the active form
//   host.Type("12.5");                                  // key down, character, key up each
//   host.Key(vek::VK_TAB, vek::ssShift);
//   host.AdvanceClock(500);                             // timers due meanwhile fire in order
//   host.AnswerModal([](vek::TForm& f) { f.SetModalResult(vek::mrOk); });
//   host.AnswerMenu("Mark as type A/Range");            // the next popup picks that item
//   host.AnswerColor(vek::clRed);                       // the next colour dialog returns red
//   auto shot = host.Snapshot(form);            // std::unique_ptr<TBitmap>            // the composed client area
//   auto pixels = vek::RenderControl(*meter);       // a control's pixels (PaintTo on a bitmap)
//
// A modal form, a colour dialog or a waiting loop without an answer raises EHostError (an
// EInvalidOperation that the loop never swallows, so it reaches the test even from inside an
// event handler) with a message saying what was missing, instead of hanging. Input actions run the message
// loop afterwards, so posted messages (Release, timers already due) are handled and the
// surfaces are painted when they return.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/forms.h"
#include "platform/controls/host.h"
#include "platform/controls/menus.h"
#include "platform/graphics/bitmap.h"

namespace vek {

/// Answers a modal form: set ModalResult, click its buttons, type into it ...
using TModalResponder = std::function<void(TForm& Form)>;
/// Answers a popup menu: return the item to choose, or nullptr to dismiss it.
using TMenuResponder = std::function<TMenuItem*(TPopupMenu& Menu, TPoint At)>;
/// Answers the colour dialog: set its Color and return true (OK) or return false (Cancel).
using TColorResponder = std::function<bool(TColorDialog& Dialog)>;

/// The host without screen.
class THeadlessHost : public THost {
public:
  THeadlessHost();
  ~THeadlessHost() override;
  const char* Name() const override { return "headless"; }
  uint64_t NowMs() override { return clock_; }
  bool PumpEvents(bool Wait, uint64_t TimeoutMs) override;
  void RunModal(TForm* Form) override;
  TMenuItem* TrackPopupMenu(TPopupMenu* Menu, int32_t X, int32_t Y) override;
  bool ExecuteColorDialog(TColorDialog* Dialog) override;
  void SetCursor(TCursor Cursor) override { cursor_ = Cursor; }
  void Beep() override { ++beeps_; }
  bool TimersAvailable() override { return timersAvailable_; }
  TPoint GetCursorPos() override { return mouse_; }

  /// Forgets responders, scripted actions and the recorded popups, sets the clock to 0, and
  /// clears the application's timers and messages (forms are left alone).
  void Reset();

  // Mouse (client pixels of Form; without a form: the active form, else the topmost shown one)
  /// Presses and releases a button at (X, Y).
  void Click(int32_t X, int32_t Y, TShiftState Shift = 0, TMouseButton Button = mbLeft);
  /// Click on a given form.
  void Click(TForm& Form, int32_t X, int32_t Y, TShiftState Shift = 0, TMouseButton Button = mbLeft);
  /// Two quick clicks (a double click).
  void DoubleClick(int32_t X, int32_t Y, TShiftState Shift = 0);
  /// Two quick clicks on a given form.
  void DoubleClick(TForm& Form, int32_t X, int32_t Y, TShiftState Shift = 0);
  /// Right click (opens popup menus).
  void RightClick(int32_t X, int32_t Y, TShiftState Shift = 0) { Click(X, Y, Shift, mbRight); }
  /// Presses a button at (X, Y).
  void MouseDown(int32_t X, int32_t Y, TMouseButton Button = mbLeft, TShiftState Shift = 0, TForm* Form = nullptr);
  /// Moves the mouse to (X, Y).
  void MouseMove(int32_t X, int32_t Y, TShiftState Shift = 0, TForm* Form = nullptr);
  /// Releases a button at (X, Y).
  void MouseUp(int32_t X, int32_t Y, TMouseButton Button = mbLeft, TShiftState Shift = 0, TForm* Form = nullptr);
  /// Press at (X1, Y1), Steps moves to (X2, Y2), release there.
  void Drag(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TMouseButton Button = mbLeft, TShiftState Shift = 0,
            int32_t Steps = 4, TForm* Form = nullptr);
  /// Turns the wheel at (X, Y); Delta is 120 per notch, positive away from the user.
  void Wheel(int32_t X, int32_t Y, int32_t Delta, TShiftState Shift = 0, TForm* Form = nullptr);

  // Keyboard (to the active form)
  /// Types Text: for every character its key down (with Shift where the US layout needs it),
  /// the character, and the key up. Characters without a key arrive as characters only.
  void Type(const std::string& Text);
  /// Presses and releases one key; the character it makes (letters, digits, Space, Enter,
  /// Backspace, Tab, Esc ...) is sent between unless the form used the key. The modifiers in
  /// Shift go down before the key and up after it (VK_SHIFT, VK_CONTROL, VK_MENU), as Type
  /// does for characters that need Shift.
  void Key(uint16_t VirtualKey, TShiftState Shift = 0);
  /// Only the key-down of a key (for holding Shift or Ctrl ...).
  void KeyDown(uint16_t VirtualKey, TShiftState Shift = 0);
  /// Only the key-up of a key.
  void KeyUp(uint16_t VirtualKey, TShiftState Shift = 0);

  // Time
  /// Moves the clock on by Ms, firing every timer at its due time in order and handling the
  /// messages in between.
  void AdvanceClock(uint64_t Ms);
  /// How many idle turns a loop that polls for messages may take before the host decides it
  /// waits for input nobody will send and raises EInvalidOperation (1000000 by default).
  void SetIdleLimit(uint64_t Turns) { idleLimit_ = Turns; }
  /// Makes SetTimer fail (false) or work again (true), to test "no timer available".
  void SetTimersAvailable(bool Value) { timersAvailable_ = Value; }

  // Responders (one-shot, used in the order given; the persistent one answers the rest)
  /// Answers the next modal form.
  void AnswerModal(TModalResponder Responder);
  /// Answers every modal form that has no one-shot answer (nullptr removes it).
  void SetModalResponder(TModalResponder Responder) { modalDefault_ = std::move(Responder); }
  /// Answers the next popup menu.
  void AnswerMenu(TMenuResponder Responder);
  /// Answers the next popup menu by choosing the item at a caption path ("Edit/Copy").
  /// A path that leads nowhere raises EInvalidOperation when the menu opens.
  void AnswerMenu(const std::string& CaptionPath);
  /// Answers the next colour dialog with OK and that colour.
  void AnswerColor(TColor Color);
  /// Answers the next colour dialog with a responder.
  void AnswerColor(TColorResponder Responder);
  /// Answers the next colour dialog with Cancel.
  void CancelColor();
  /// Runs Action the next time any loop pumps events with no posted message pending (for loops
  /// that wait for input, such as modal boxes or menus that the test drives with real clicks).
  /// Input actions pump too, so queue the step for a nested loop right before the action that
  /// opens it.
  void Later(std::function<void()> Action);

  // What happened
  /// Number of popup menus opened.
  int32_t PopupCount() const { return popupCount_; }
  /// The last popup menu opened (nullptr when none or gone).
  TPopupMenu* LastPopupMenu() const { return lastPopup_.Get(); }
  /// Screen point of the last popup.
  TPoint LastPopupPoint() const { return lastPopupPoint_; }
  /// The cursor shown now.
  TCursor ShownCursor() const { return cursor_; }
  /// Number of beeps.
  int32_t Beeps() const { return beeps_; }
  /// The form input goes to when none is named.
  TForm* TargetForm() const;

  // Output
  /// Paints what is invalid and returns a copy of the form's client area.
  std::unique_ptr<TBitmap> Snapshot(TForm& Form);
  /// The whole window as a desktop would show it: the client area inside the form's border
  /// and caption bar (caption text, close box), of the form's outer size.
  std::unique_ptr<TBitmap> SnapshotWindow(TForm& Form);
  /// The colour of a pixel of the form's client area (after painting what is invalid).
  TColor PixelAt(TForm& Form, int32_t X, int32_t Y);

private:
  TForm* Pick(TForm* Form) const;
  char CharOfKey(uint16_t Vk, TShiftState Shift) const;
  void KeyOnly(uint16_t VirtualKey, TShiftState Shift);
  void ModifiersDown(TShiftState Shift);
  void ModifiersUp(TShiftState Shift);
  void Settle();

  uint64_t clock_ = 0;
  bool timersAvailable_ = true;
  TCursor cursor_ = crDefault;
  int32_t beeps_ = 0;
  TPoint mouse_{};
  std::deque<TModalResponder> modal_;
  TModalResponder modalDefault_;
  std::deque<TMenuResponder> menus_;
  std::deque<TColorResponder> colors_;
  std::deque<std::function<void()>> later_;
  int32_t popupCount_ = 0;
  TComponentRef<TPopupMenu> lastPopup_;
  TPoint lastPopupPoint_{};
  uint64_t idle_ = 0;
  uint64_t idleLimit_ = 1000000;
};

/// Makes the headless host the application's host (when it is not already) and returns it
/// after Reset(). Tests call it at their start.
THeadlessHost& Headless();

/// A shown form for tests: created with the client size given, freed at scope end.
class TTestForm {
public:
  /// A shown form with a client area of Width x Height.
  TTestForm(int32_t Width = 320, int32_t Height = 240);
  ~TTestForm();
  TTestForm(const TTestForm&) = delete;
  TTestForm& operator=(const TTestForm&) = delete;
  /// The form.
  TForm& Form() { return *form_.Get(); }
  TForm* operator->() { return form_.Get(); }
  operator TForm&() { return *form_.Get(); }
  /// Creates a control of type T owned by the form, on Parent (the form when nullptr), at
  /// the given bounds (a size of 0 keeps the control's default size).
  template <class T>
  T* Add(int32_t Left, int32_t Top, int32_t Width = 0, int32_t Height = 0, TWinControl* Parent = nullptr) {
    T* c = new T(form_.Get());
    c->SetParent(Parent ? Parent : form_.Get());
    c->SetBounds(Left, Top, Width > 0 ? Width : c->GetWidth(), Height > 0 ? Height : c->GetHeight());
    return c;
  }
  /// Paints and returns the client area.
  std::unique_ptr<TBitmap> Snapshot();

private:
  TComponentRef<TForm> form_;
};

/// The control's pixels (PaintToBitmap): a bitmap of its size filled with FormColor (button
/// face unless said otherwise), which shows where the control is transparent, and the control
/// painted on it with its children. The control stays where it is; nothing is re-parented.
std::unique_ptr<TBitmap> RenderControl(TControl& Control, TColor FormColor = clBtnFace);

} // namespace vek
