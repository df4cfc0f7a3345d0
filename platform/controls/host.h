#pragma once
// The host puts forms on a screen: it owns the clock, delivers outside input to the forms,
// presents their surfaces, and runs what needs a user (modal forms, popup menus, the colour
// dialog). Controls never talk to a host; the application, forms, menus and dialogs do.
//
// Two hosts exist: the headless host (platform/hosts/headless.h), the default, which serves
// every test, and the SDL2 window host (platform/hosts/sdlhost.h), chosen at run time.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/messages.h"
#include "platform/graphics/types.h"

namespace vek {

class TForm;
class TPopupMenu;
class TMenuItem;
class TColorDialog;

/// What the application loop needs of a screen.
class THost {
public:
  virtual ~THost() = default;
  /// Short name of the host ("headless", "sdl2").
  virtual const char* Name() const = 0;

  // Clock
  /// Milliseconds since the host started; drives the timers.
  virtual uint64_t NowMs() = 0;

  // Event loop
  /// Delivers pending outside events to the forms. When Wait is true and nothing is pending,
  /// waits for an event, but no longer than until TimeoutMs (0: no limit).
  /// Returns true when at least one event was delivered.
  virtual bool PumpEvents(bool Wait, uint64_t TimeoutMs) = 0;
  /// Runs the modal loop of a form shown with ShowModal until its ModalResult is non-zero
  /// (or the application terminates). The default loops Application->HandleMessage().
  virtual void RunModal(TForm* Form);
  /// Shows a popup menu at screen position (X, Y) and returns the chosen item, nullptr when
  /// dismissed. The default shows a menu form of its own and runs a modal loop.
  virtual TMenuItem* TrackPopupMenu(TPopupMenu* Menu, int32_t X, int32_t Y);
  /// Runs the colour dialog; true when the user confirmed (Dialog->GetColor() is the choice).
  /// The default shows the dialog's form modally.
  virtual bool ExecuteColorDialog(TColorDialog* Dialog);

  // Forms
  /// A form became visible.
  virtual void FormShown(TForm*) {}
  /// A form was hidden.
  virtual void FormHidden(TForm*) {}
  /// A form is being destroyed.
  virtual void FormDestroyed(TForm*) {}
  /// Caption, bounds or border of a visible form changed.
  virtual void FormChanged(TForm*) {}
  /// Pixels of a form's surface changed inside Area (client pixels): present them.
  virtual void FormPainted(TForm*, const TRect& /*Area*/) {}
  /// The form with the keyboard focus.
  virtual void FocusForm(TForm*) {}
  /// Mouse capture of a form started (true) or ended (false).
  virtual void CaptureChanged(TForm*, bool /*Captured*/) {}

  // Desktop
  /// The cursor shape to show now (a number of the screen's cursor table).
  virtual void SetCursor(TCursor) {}
  /// Mouse position in screen pixels.
  virtual TPoint GetCursorPos() { return TPoint{0, 0}; }
  /// Size of the screen in pixels.
  virtual TPoint ScreenSize() { return TPoint{1280, 1024}; }
  /// The text clipboard. The default keeps the text inside the process.
  virtual std::string GetClipboardText() { return clipText_; }
  /// Replaces the clipboard text.
  virtual void SetClipboardText(const std::string& Text) { clipText_ = Text; }
  /// The system's acoustic signal.
  virtual void Beep() {}
  /// False when the host refuses to create timers (SetTimer then returns 0).
  virtual bool TimersAvailable() { return true; }

protected:
  std::string clipText_;
};

/// Creates the headless host (defined in platform/hosts).
std::unique_ptr<THost> CreateHeadlessHost();

} // namespace vek
