// The SDL2 window host under a real X server (Xvfb in CI, SDL's x11 driver): the sample form
// opens as a window, a click injected through SDL reaches a control, text events type into
// the edit box, a paint reaches the window, and the text clipboard round-trips.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/resources.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sampleform.h"
#include "platform/hosts/sdlhost.h"

using namespace vek;

namespace {

class SdlHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the window host needs an X server";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    Headless();  // clean application state first
    if (!UseWindowHost()) GTEST_SKIP() << "SDL could not open the display";
    host = dynamic_cast<TSdlHost*>(Application->GetHost());
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    if (host) Headless();  // back to the headless host for the other tests
  }
  // Lets SDL and the loop settle: events, messages, painting, presenting.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      Application->ProcessMessages();
      host->PresentAll();
      SDL_Delay(5);
    }
  }
  void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = host->WindowIdOf(form);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  uint32_t WindowPixel(int x, int y) { return host->WindowPixel(form, x, y); }
  TSdlHost* host = nullptr;
  TSampleForm* form = nullptr;
};

} // namespace

TEST_F(SdlHostTest, SampleFormOpensTakesAClickAndPaintsItsWindow) {
  form = new TSampleForm(Application);
  form->Show();
  Settle();
  SDL_Window* win = host->WindowOf(form);
  ASSERT_NE(win, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(win, &w, &h);
  EXPECT_EQ(w, form->GetClientWidth());
  EXPECT_EQ(h, form->GetClientHeight());

  // A paint reaches the screen: the pad's white area and the button face are in the window.
  TPoint pad = form->Pad->OriginInForm();
  EXPECT_EQ(WindowPixel(pad.X + 5, pad.Y + 5), ColorToRGB(clWindow));
  TPoint ok = form->OkButton->OriginInForm();
  EXPECT_EQ(WindowPixel(ok.X + 5, ok.Y + 5), ColorToRGB(clBtnFace));

  int clicks = 0;
  form->CancelButton->OnClick = [&](TObject*) { ++clicks; };
  TPoint c = form->CancelButton->OriginInForm();
  PushButton(SDL_MOUSEBUTTONDOWN, c.X + 10, c.Y + 10);
  PushButton(SDL_MOUSEBUTTONUP, c.X + 10, c.Y + 10);
  Settle();
  EXPECT_EQ(clicks, 1);

  // Text input arrives as UTF-8 and is typed as Windows-1252 into the focused edit.
  form->NameEdit->SetFocus();
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = host->WindowIdOf(form);
  std::strcpy(t.text.text, "Ren\xC3\xA9");
  SDL_PushEvent(&t);
  Settle();
  EXPECT_EQ(form->NameEdit->GetText(), "Ren\xE9");
  // ... and the new text is painted into the window: the edit no longer shows only white.
  TPoint e = form->NameEdit->OriginInForm();
  bool ink = false;
  for (int x = e.X + 3; x < e.X + 40 && !ink; ++x)
    for (int y = e.Y + 4; y < e.Y + 17 && !ink; ++y) ink = WindowPixel(x, y) != ColorToRGB(clWindow);
  EXPECT_TRUE(ink);
}

TEST_F(SdlHostTest, TextClipboardRoundTripsThroughSdl) {
  Clipboard()->SetAsText("caf\xE9 1\r\n2");
  EXPECT_EQ(Clipboard()->GetAsText(), "caf\xE9 1\r\n2");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
}

TEST_F(SdlHostTest, ModalFormEndsWhenItsButtonIsClickedInItsWindow) {
  form = new TSampleForm(Application);
  TComponentRef<TSampleForm> ref(form);
  // Script the click from inside the modal loop: a zero-delay SDL timer pushes it.
  // The SDL timer runs on a thread of its own: it only pushes events prepared here (the
  // window id is read once the window exists, on the first loop turn).
  static SDL_Event click[2];
  TPoint c = form->OkButton->OriginInForm();
  for (int i = 0; i < 2; ++i) {
    click[i] = SDL_Event{};
    click[i].type = i == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    click[i].button.button = SDL_BUTTON_LEFT;
    click[i].button.x = c.X + 5;
    click[i].button.y = c.Y + 5;
  }
  form->OnShow = [this](TObject*) {
    Application->ProcessMessages();
    for (auto& e : click) e.button.windowID = host->WindowIdOf(form);
  };
  form->OnActivate = [this](TObject*) {
    for (auto& e : click) e.button.windowID = host->WindowIdOf(form);
  };
  SDL_TimerID timer = SDL_AddTimer(
      300,
      [](Uint32, void*) -> Uint32 {
        SDL_PushEvent(&click[0]);
        SDL_PushEvent(&click[1]);
        return 0;
      },
      nullptr);
  EXPECT_EQ(form->ShowModal(), mrOk);
  SDL_RemoveTimer(timer);
  EXPECT_EQ(host->WindowOf(form), nullptr);  // the window went with the modal state
}

TEST_F(SdlHostTest, PopupMenuOpensAsAWindowOfItsOwnAndTakesKeys) {
  form = new TSampleForm(Application);
  form->Show();
  Settle();
  // Keys typed while the menu window runs: Down twice (Clear is disabled without strokes,
  // the second lands on Copy) and Enter. They go to the active window, the menu.
  static SDL_Event keys[3];
  const SDL_Keycode codes[3] = {SDLK_DOWN, SDLK_DOWN, SDLK_RETURN};
  for (int i = 0; i < 3; ++i) {
    keys[i] = SDL_Event{};
    keys[i].type = SDL_KEYDOWN;
    keys[i].key.keysym.sym = codes[i];
  }
  SDL_TimerID timer = SDL_AddTimer(
      300,
      [](Uint32, void*) -> Uint32 {
        for (auto& k : keys) SDL_PushEvent(&k);
        return 0;
      },
      nullptr);
  TPoint p = form->Pad->OriginInForm();
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = host->WindowIdOf(form);
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = p.X + 40;
    e.button.y = p.Y + 40;
    SDL_PushEvent(&e);
  }
  Settle();
  SDL_RemoveTimer(timer);
  EXPECT_EQ(form->StatusPanel->GetCaption(), "Picture copied");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
}

TEST_F(SdlHostTest, RegisteredCursorPicturesBecomeSdlCursors) {
  form = new TSampleForm(Application);
  form->Show();
  Settle();
  RegisterCursorResource("SDLTESTCURSOR", [] {
    TCursorImage c;
    c.Width = c.Height = 8;
    c.HotX = c.HotY = 4;
    c.Pixels.assign(64, 0xFF000000u);
    return c;
  });
  constexpr TCursor crTestCursor = 9;
  Screen->SetCursors(crTestCursor, LoadCursor(HInstance, "SDLTESTCURSOR"));
  Screen->SetCursor(crIBeam);
  SDL_Cursor* ibeam = SDL_GetCursor();
  Screen->SetCursor(crTestCursor);
  SDL_Cursor* custom = SDL_GetCursor();
  EXPECT_NE(custom, nullptr);
  EXPECT_NE(custom, ibeam);
  Screen->SetCursor(crDefault);
  Screen->SetCursors(crTestCursor, nullptr);
}

TEST_F(SdlHostTest, ComboListOpensAsAWindowAndAClickInItPicks) {
  form = new TSampleForm(Application);
  form->Show();
  Settle();
  TPoint c = form->ColorCombo->OriginInForm();
  PushButton(SDL_MOUSEBUTTONDOWN, c.X + 10, c.Y + 10);
  PushButton(SDL_MOUSEBUTTONUP, c.X + 10, c.Y + 10);
  Settle();
  TForm* list = form->ColorCombo->GetListForm();
  ASSERT_NE(list, nullptr);
  uint32_t listId = host->WindowIdOf(list);
  ASSERT_NE(listId, 0u);
  int32_t ih = form->ColorCombo->GetItemHeight();
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = listId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 1 + 2 * ih + ih / 2;  // the third item
    SDL_PushEvent(&e);
  }
  Settle();
  EXPECT_FALSE(form->ColorCombo->GetDroppedDown());
  EXPECT_EQ(form->ColorCombo->GetItemIndex(), 2);
  EXPECT_EQ(host->WindowOf(list), nullptr);
}
