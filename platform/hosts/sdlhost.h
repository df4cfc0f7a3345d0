#pragma once
// The SDL2 window host: every shown form is a window of its own (popup menus and drop-down
// lists too), with real mouse, keyboard, wheel, cursors, timers and the text clipboard.
//
// Choose it at run time, before forms are shown:
//   if (!vek::SelectHostFromArgs(argc, argv)) ...   // "--window" picks it
//   vek::UseWindowHost();                            // or directly
// Components never know which host runs them.
//
// Notes on SDL: windows are created without high-DPI backing, so window points are our
// pixels; text input arrives as UTF-8 text events and is converted to Windows-1252 (characters
// outside it arrive as '?'); the clipboard is owned by a hidden window that lives as long as
// the host, because SDL drops the clipboard content with its last window (line ends: see
// platform/controls/clipbrd.h); cursors are made after video initialisation, from the
// screen's cursor table (registered pictures) or SDL's system cursors for the built-in numbers.
//
// Under a window manager: the manager decides which window has the keyboard, and the host
// follows it (a focus change that is already over is ignored, and a window that has the
// focus is never raised again, else two forms pass the focus to and fro). Popups (menus,
// drop-down lists, the hint) are windows the manager never focuses: their keys arrive through
// the focused main window and are handed to the active popup, and a popup's mouse capture is
// kept by the host (SDL would grab the pointer for the focused window), which hands it the
// pointer events of every window of ours. Popups close when another program takes the
// keyboard; a form under a running modal one brings the modal one back on top when clicked.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/controls/forms.h"
#include "platform/controls/host.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace vek {

class TForm;

/// The window host.
class TSdlHost : public THost {
public:
  /// Initialises SDL video; raises EInvalidOperation with SDL's reason when it cannot.
  TSdlHost();
  ~TSdlHost() override;
  const char* Name() const override { return "sdl2"; }
  uint64_t NowMs() override;
  bool PumpEvents(bool Wait, uint64_t TimeoutMs) override;
  void RunModal(TForm* Form) override;
  void FormShown(TForm* Form) override;
  void FormHidden(TForm* Form) override;
  void FormDestroyed(TForm* Form) override;
  void FormChanged(TForm* Form) override;
  void FormPainted(TForm* Form, const TRect& Area) override;
  void FocusForm(TForm* Form) override;
  void CaptureChanged(TForm* Form, bool Captured) override;
  void SetCursor(TCursor Cursor) override;
  TPoint GetCursorPos() override;
  TPoint ScreenSize() override;
  std::string GetClipboardText() override;
  void SetClipboardText(const std::string& Text) override;
  void Beep() override;

  /// The window of a shown form (nullptr when it has none).
  SDL_Window* WindowOf(TForm* Form) const;
  /// The SDL window id of a shown form (0 when none).
  uint32_t WindowIdOf(TForm* Form) const;
  /// The colour of window pixel (X, Y) as it reached the screen ($FFFFFFFF when the form has
  /// no window surface); what window tests read back.
  uint32_t WindowPixel(TForm* Form, int32_t X, int32_t Y) const;
  /// Copies the pending pixels of every window to the screen now.
  void PresentAll();
  /// Handles one SDL event (PumpEvents does this for each pending one).
  void HandleEvent(const SDL_Event& Event);

private:
  struct Window {
    SDL_Window* Sdl = nullptr;
    bool Dirty = false;
  };
  TForm* FormOfWindow(uint32_t WindowId) const;
  // The form that gets a pointer event of window WindowId at (X, Y), which become its
  // client coordinates: a popup holding the capture takes the events of every window.
  TForm* PointerTarget(uint32_t WindowId, int32_t& X, int32_t& Y) const;
  // The form that gets a key or text event of window WindowId.
  TForm* KeyTarget(uint32_t WindowId) const;
  bool AcceptsInput(TForm* Form) const;
  // Raises the innermost modal form's window over the others.
  void RaiseModal();
  void Present(TForm* Form, Window& W);
  SDL_Cursor* CursorFor(TCursor Cursor);

  std::map<TForm*, Window> windows_;
  SDL_Window* clipboardOwner_ = nullptr;
  std::map<TCursor, SDL_Cursor*> cursors_;
  TCursor cursor_ = crDefault;
  TComponentRef<TForm> popupCapture_;  // the popup form holding the mouse capture
  TForm* activating_ = nullptr;        // the form activated by the window system right now
  uint32_t focusWindow_ = 0;           // the window that last gained the keyboard focus
  bool swallowText_ = false;           // drop the text event of a key that was used
  std::string setText_;                // the clipboard text as set (read back unchanged) ...
  std::string sentText_;               // ... and as handed to other programs
};

/// Makes the SDL2 window host the application's host. Returns false (and prints SDL's
/// reason on stderr) when no display can be opened; the current host then stays.
bool UseWindowHost();
/// Picks the window host when the arguments hold "--window" (the argument is removed).
/// Returns false only when "--window" was asked for and no window host could start.
bool SelectHostFromArgs(int& argc, char** argv);

} // namespace vek
