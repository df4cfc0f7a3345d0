/*
 * Drives the window host by pushing synthetic SDL events and then running the application loop.
 * The Push functions only queue events; nothing reacts until something such as Settle processes
 * messages. ShowAndWait builds on Settle to poll for a form's window, and TLoopStep uses a timer
 * to run code from inside a loop that blocks its caller.
 */
#include "tests/testsupport/sdlinput.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/controls/application.h"

namespace vek::test {

// Only the variable's presence counts, so an empty value also means true.
bool UnderWindowManager() { return std::getenv("VEK_TEST_WM") != nullptr; }

uint32_t FocusedWindowId() {
  SDL_Window* w = SDL_GetKeyboardFocus();
  return w ? SDL_GetWindowID(w) : 0;
}

void PushButton(uint32_t WindowId, bool Down, int32_t X, int32_t Y, uint8_t Button) {
  SDL_Event e{};
  e.type = Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = WindowId;
  e.button.button = Button;
  e.button.state = Down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = X;
  e.button.y = Y;
  SDL_PushEvent(&e);
}

void PushClick(uint32_t WindowId, int32_t X, int32_t Y, uint8_t Button) {
  PushButton(WindowId, true, X, Y, Button);
  PushButton(WindowId, false, X, Y, Button);
}

void PushMotion(uint32_t WindowId, int32_t X, int32_t Y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId;
  e.motion.x = X;
  e.motion.y = Y;
  SDL_PushEvent(&e);
}

void PushWheel(uint32_t WindowId, int32_t Notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = WindowId;
  e.wheel.y = Notches;
  SDL_PushEvent(&e);
}

void PushKey(uint32_t WindowId, int32_t Keycode, uint16_t Mod) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = WindowId;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = Keycode;
    e.key.keysym.mod = Mod;
    SDL_PushEvent(&e);
    // The text event goes between key down and key up. SDL's letter keycodes equal lower-case
    // ASCII, so the cast yields the letter, lower-case even when Mod holds Shift.
    if (type == SDL_KEYDOWN && Keycode >= SDLK_a && Keycode <= SDLK_z) {
      SDL_Event t{};
      t.type = SDL_TEXTINPUT;
      t.text.windowID = WindowId;
      t.text.text[0] = static_cast<char>(Keycode);
      SDL_PushEvent(&t);
    }
  }
}

void PushText(uint32_t WindowId, const char* Utf8) {
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = WindowId;
  // Copying one byte less than the array leaves the zeroed last byte as terminator; longer text is
  // cut.
  std::strncpy(t.text.text, Utf8, sizeof t.text.text - 1);
  SDL_PushEvent(&t);
}

void Settle(TSdlHost& Host, int32_t Ms) {
  uint64_t end = SDL_GetTicks64() + static_cast<uint64_t>(Ms);
  // The body runs before the time check, so even Ms = 0 gives one pass.
  do {
    Application->ProcessMessages();
    Host.PresentAll();
    SDL_Delay(5);
  } while (SDL_GetTicks64() < end);
}

bool ShowAndWait(TSdlHost& Host, TForm* Form) {
  Form->Show();
  bool there = false;
  // At most 200 rounds of about 10 ms; the loop ends early once the window qualifies.
  for (int i = 0; i < 200 && !there; ++i) {
    Settle(Host, 10);
    SDL_Window* w = Host.WindowOf(Form);
    there = w && (!UnderWindowManager() || SDL_GetKeyboardFocus() == w);
  }
  Settle(Host, 50);
  return there;
}

TLoopStep::TLoopStep(uint32_t After, std::function<void()> Step) : step_(std::move(Step)) {
  wnd_ = AllocateHWnd([this](TMessage& m) {
    if (m.Msg != WM_TIMER) return;
    // Stopping the timer first makes the step run once, even if it enters a loop of its own that
    // outlasts the interval. The handler uses this object's members, so the object must stay alive
    // and in place.
    KillTimer(wnd_, 1);
    step_();
  });
  SetTimer(wnd_, 1, After);
}

TLoopStep::~TLoopStep() { DeallocateHWnd(wnd_); }

} // namespace vek::test
