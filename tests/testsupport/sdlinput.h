#pragma once
// Input for the window-host tests, pushed into SDL's queue as SDL reports it on a desktop with
// a window manager: pointer events carry the window under the pointer (or the one holding
// the pointer grab) in its own coordinates, keys and text the window with the keyboard
// focus, which the manager never gives to a popup. Key codes, modifiers and buttons are
// SDL's (SDLK_..., KMOD_..., SDL_BUTTON_...); this header needs no SDL include.
#include <cstdint>
#include <functional>

#include "platform/hosts/sdlhost.h"

namespace vek::test {

/// SDL's number of the left and the right mouse button.
constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 3;

/// True when the tests run under a window manager (scripts/with-desktop sets VEK_TEST_WM).
bool UnderWindowManager();
/// The SDL id of the window with the keyboard focus (0 when none of ours has it).
uint32_t FocusedWindowId();

/// A press (Down) or release of Button at (X, Y) of window WindowId.
void PushButton(uint32_t WindowId, bool Down, int32_t X, int32_t Y, uint8_t Button = kLeftButton);
/// A press and a release at (X, Y).
void PushClick(uint32_t WindowId, int32_t X, int32_t Y, uint8_t Button = kLeftButton);
/// The pointer moved to (X, Y) of window WindowId.
void PushMotion(uint32_t WindowId, int32_t X, int32_t Y);
/// One notch of the wheel (Notches < 0: towards the user).
void PushWheel(uint32_t WindowId, int32_t Notches);
/// Key down and up of Keycode with the modifiers Mod; a letter key is followed by its text
/// event, also with Alt held, as X11 reports it.
void PushKey(uint32_t WindowId, int32_t Keycode, uint16_t Mod = 0);
/// A text event (UTF-8, at most 31 bytes).
void PushText(uint32_t WindowId, const char* Utf8);

/// Lets SDL and the application loop run for about Ms milliseconds (events, messages,
/// painting, presenting).
void Settle(TSdlHost& Host, int32_t Ms = 100);
/// Shows Form and waits until its window is there (under a window manager: until it has the
/// keyboard focus, at most about 2 s). Returns false when it never came.
bool ShowAndWait(TSdlHost& Host, TForm* Form);

/// Runs Step from inside whatever loop runs After ms from now (a modal form, a menu): an
/// application timer, so the step runs on the loop's own thread and sees the windows of then.
class TLoopStep {
public:
  TLoopStep(uint32_t After, std::function<void()> Step);
  ~TLoopStep();
  TLoopStep(const TLoopStep&) = delete;
  TLoopStep& operator=(const TLoopStep&) = delete;

private:
  std::function<void()> step_;
  HWND wnd_ = 0;
};

} // namespace vek::test
