// The SDL2 window host under a real X server (Xvfb in CI, SDL's x11 driver): the sample form
// opens as a window, a click injected through SDL reaches a control, text events type into
// the edit box, a paint reaches the window, and the text clipboard round-trips.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/resources.h"
#include "platform/hosts/headless.h"
#include "examples/forms/sampleform.h"
#include "platform/hosts/sdlhost.h"
#include "tests/testsupport/sdlinput.h"

using namespace vek;

namespace {

using namespace vek::test;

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
  void Settle(int Ms = 100) { vek::test::Settle(*host, Ms); }
  void ShowAndWait(TForm* Form) { ASSERT_TRUE(vek::test::ShowAndWait(*host, Form)); }
  uint32_t Id(TForm* Form) const { return host->WindowIdOf(Form); }
  // Form-client pixel of a control's point.
  static TPoint At(TControl* C, int x, int y) {
    TPoint o = C->OriginInForm();
    return TPoint{o.X + x, o.Y + y};
  }
  uint32_t WindowPixel(int x, int y) { return host->WindowPixel(form, x, y); }
  // A point of a shown popup form (client pixels) as the main window sees it: pointer events
  // under a grab of the main window carry its id and its coordinates.
  TPoint InMainWindow(TForm* Popup, int x, int y) {
    int mx = 0, my = 0, px = 0, py = 0;
    SDL_GetWindowPosition(host->WindowOf(form), &mx, &my);
    SDL_GetWindowPosition(host->WindowOf(Popup), &px, &py);
    return TPoint{px + x - mx, py + y - my};
  }
  static TForm* OpenPopup() {
    TForm* top = nullptr;
    for (TForm* f : Application->Forms())
      if (f->GetFormStyle() == fsPopup && f->GetVisible() && f != Application->GetHintWindow()) top = f;
    return top;
  }
  // Ends a menu that the test could not reach (losing the keyboard dismisses it).
  static void CloseOpenMenu() {
    if (TForm* m = OpenPopup()) m->HostActivate(false);
  }
  TSdlHost* host = nullptr;
  TSampleForm* form = nullptr;
};

} // namespace

TEST_F(SdlHostTest, SampleFormOpensTakesAClickAndPaintsItsWindow) {
  form = new TSampleForm(Application);
  ShowAndWait(form);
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
  TPoint c = At(form->CancelButton, 10, 10);
  PushClick(Id(form), c.X, c.Y);
  Settle();
  EXPECT_EQ(clicks, 1);

  // Text input arrives as UTF-8 and is typed as Windows-1252 into the focused edit.
  form->NameEdit->SetFocus();
  PushText(FocusedWindowId(), "Ren\xC3\xA9");
  Settle();
  EXPECT_EQ(form->NameEdit->GetText(), "Ren\xE9");
  // ... and the new text is painted into the window: the edit no longer shows only white.
  TPoint e = form->NameEdit->OriginInForm();
  bool ink = false;
  for (int x = e.X + 3; x < e.X + 40 && !ink; ++x)
    for (int y = e.Y + 4; y < e.Y + 17 && !ink; ++y) ink = WindowPixel(x, y) != ColorToRGB(clWindow);
  EXPECT_TRUE(ink);
}

TEST_F(SdlHostTest, ClipboardGivesBackWhatWasSetAndOtherProgramsGetLfLineEnds) {
  // Windows-1252 text with every kind of line end reads back unchanged ...
  const std::string text = "caf\xE9 1\r\n2\n3\r4";
  Clipboard()->SetAsText(text);
  EXPECT_EQ(Clipboard()->GetAsText(), text);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  // ... other programs see UTF-8 with LF line ends ...
  char* system = SDL_GetClipboardText();
  EXPECT_STREQ(system, "caf\xC3\xA9 1\n2\n3\n4");
  SDL_free(system);
  // ... and their text arrives with CR LF line ends.
  SDL_SetClipboardText("x\ny\r\nz");
  EXPECT_EQ(Clipboard()->GetAsText(), "x\r\ny\r\nz");
  // Copying a picture leaves their text on the system clipboard.
  TBitmap b(4, 4);
  Clipboard()->Assign(b);
  system = SDL_GetClipboardText();
  EXPECT_STREQ(system, "x\ny\r\nz");
  SDL_free(system);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
}

TEST_F(SdlHostTest, ModalFormEndsWhenItsButtonIsClickedInItsWindow) {
  form = new TSampleForm(Application);
  TComponentRef<TSampleForm> ref(form);
  TPoint c = At(form->OkButton, 5, 5);
  TLoopStep click(300, [&] { PushClick(Id(form), c.X, c.Y); });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(host->WindowOf(form), nullptr);  // the window went with the modal state
}

TEST_F(SdlHostTest, TwoShownFormsDoNotFightOverTheFocus) {
  if (!UnderWindowManager()) GTEST_SKIP() << "needs a window manager (scripts/with-desktop)";
  form = new TSampleForm(Application);
  std::unique_ptr<TForm> other(new TForm(Application));
  other->SetCaption("Other");
  other->SetBounds(20, 20, 200, 120);
  form->SetBounds(400, 60, form->GetWidth(), form->GetHeight());
  auto activations = std::make_shared<int>(0);  // the handlers outlive this scope
  form->OnActivate = [activations](TObject*) { ++*activations; };
  other->OnActivate = [activations](TObject*) { ++*activations; };
  other->Show();
  form->Show();
  // Raising a window that has the focus already made the manager pass it to and fro: some
  // hundred activations a second, for ever. Wait until the showing is over (a quiet spell,
  // at most 3 s on a slow machine); after that nothing moves.
  for (int i = 0; i < 10; ++i) {
    *activations = 0;
    Settle(300);
    if (*activations == 0) break;
  }
  *activations = 0;
  Settle(500);
  EXPECT_EQ(*activations, 0);
  // The active form is the one the manager gave the keyboard to: typed text lands in it.
  TForm* active = Screen->GetActiveForm();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(host->WindowOf(active), SDL_GetKeyboardFocus());
  if (active == form) {
    form->NameEdit->SetFocus();
    PushText(FocusedWindowId(), "ab");
    Settle();
    EXPECT_EQ(form->NameEdit->GetText(), "ab");
  }
}

TEST_F(SdlHostTest, PopupMenuTakesPointerAndKeysThroughTheFocusedWindow) {
  form = new TSampleForm(Application);
  ShowAndWait(form);
  TPoint p = At(form->Pad, 40, 40);
  // Keys go to the window with the keyboard focus, the main one: Down twice (Clear is
  // disabled without strokes, so the second lands on Copy) and Enter.
  TLoopStep keys(300, [&] {
    ASSERT_NE(OpenPopup(), nullptr);
    for (SDL_Keycode k : {SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}) PushKey(FocusedWindowId(), k);
  });
  TLoopStep rescue(2000, [] { CloseOpenMenu(); });  // a menu deaf to the keys would never end
  PushClick(Id(form), p.X, p.Y, kRightButton);
  Settle(600);
  EXPECT_EQ(form->StatusPanel->GetCaption(), "Picture copied");
  EXPECT_EQ(OpenPopup(), nullptr);
}

TEST_F(SdlHostTest, PopupMenuTakesAClickThatTheMainWindowReports) {
  form = new TSampleForm(Application);
  ShowAndWait(form);
  TPoint p = At(form->Pad, 40, 40);
  // Under the pointer grab of the main window every pointer event carries the main window's
  // id and coordinates, also over the menu: the menu must get it ("Copy", the second item),
  // not the pad below (which would draw a dot).
  bool highlighted = false;
  TLoopStep hover(300, [&] {
    TForm* menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    TPoint copy = InMainWindow(menu, 30, 2 + 20 + 10);
    PushMotion(Id(form), copy.X, copy.Y);
  });
  TLoopStep click(450, [&] {
    TForm* menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    // The menu highlights what the pointer is over: the highlight colour shows in its window.
    highlighted = host->WindowPixel(menu, 25, 2 + 20 + 3) == ColorToRGB(clHighlight);
    TPoint copy = InMainWindow(menu, 30, 2 + 20 + 10);
    PushClick(Id(form), copy.X, copy.Y);
  });
  TLoopStep rescue(2000, [] { CloseOpenMenu(); });
  PushClick(Id(form), p.X, p.Y, kRightButton);
  Settle(800);
  EXPECT_TRUE(highlighted);
  EXPECT_EQ(form->StatusPanel->GetCaption(), "Picture copied");
  EXPECT_TRUE(form->Pad->Strokes().empty());
}

TEST_F(SdlHostTest, AMenuOpenedByAPressStaysOpenAtItsReleaseAndPicksWhereItIsDragged) {
  form = new TSampleForm(Application);
  ShowAndWait(form);
  // The pad opens its menu on the right press, beside the pointer, as a grid does.
  form->Pad->SetPopupMenu(nullptr);
  form->Pad->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
    if (Button != mbRight) return;
    TPoint s = form->Pad->ClientToScreen(TPoint{X + 10, Y - 20});
    form->PadMenu->Popup(s.X, s.Y);
  };
  TPoint p = At(form->Pad, 40, 40);
  // The release where the button went down, beside the menu, leaves it open; a click on
  // "Copy" then picks.
  bool openAfterRelease = false;
  TLoopStep release(300, [&] {
    ASSERT_NE(OpenPopup(), nullptr);
    PushButton(Id(form), false, p.X, p.Y, kRightButton);
  });
  TLoopStep click(500, [&] {
    TForm* menu = OpenPopup();
    openAfterRelease = menu != nullptr;
    if (!menu) return;
    TPoint copy = InMainWindow(menu, 30, 2 + 20 + 10);
    PushMotion(Id(form), copy.X, copy.Y);
    PushClick(Id(form), copy.X, copy.Y);
  });
  TLoopStep rescue(2000, [] { CloseOpenMenu(); });
  PushButton(Id(form), true, p.X, p.Y, kRightButton);
  Settle(800);
  EXPECT_TRUE(openAfterRelease);
  EXPECT_EQ(form->StatusPanel->GetCaption(), "Picture copied");

  // Pressed, dragged onto "Copy" and released there: picked.
  form->SetStatus("");
  TLoopStep drag(300, [&] {
    TForm* menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    TPoint copy = InMainWindow(menu, 30, 2 + 20 + 10);
    for (int k = 1; k <= 4; ++k) PushMotion(Id(form), p.X + (copy.X - p.X) * k / 4, p.Y + (copy.Y - p.Y) * k / 4);
    PushButton(Id(form), false, copy.X, copy.Y, kRightButton);
  });
  TLoopStep rescue2(2000, [] { CloseOpenMenu(); });
  PushButton(Id(form), true, p.X, p.Y, kRightButton);
  Settle(800);
  EXPECT_EQ(form->StatusPanel->GetCaption(), "Picture copied");
  EXPECT_EQ(OpenPopup(), nullptr);
  // The window is free again: a left click on the pad draws one dot.
  EXPECT_TRUE(form->Pad->Strokes().empty());
  PushClick(Id(form), p.X, p.Y);
  Settle();
  EXPECT_EQ(form->Pad->Strokes().size(), 1u);
}

TEST_F(SdlHostTest, AltLetterMovesTheFocusAndTypesNothing) {
  form = new TSampleForm(Application);
  ShowAndWait(form);
  form->ColorCombo->SetFocus();
  PushKey(FocusedWindowId(), SDLK_n, KMOD_LALT);  // "&Name:" focuses the edit
  Settle();
  EXPECT_EQ(Screen->GetActiveControl(), form->NameEdit);
  EXPECT_EQ(form->NameEdit->GetText(), "");
  PushKey(FocusedWindowId(), SDLK_q, KMOD_LALT);  // no shortcut: still types nothing
  Settle();
  EXPECT_EQ(form->NameEdit->GetText(), "");
  PushText(FocusedWindowId(), "x");  // typing goes on as usual
  Settle();
  EXPECT_EQ(form->NameEdit->GetText(), "x");
}

TEST_F(SdlHostTest, HintShowsInATooltipWindowOfItsOwn) {
  form = new TSampleForm(Application);
  ShowAndWait(form);
  Application->SetHintPause(50);
  TPoint b = At(form->ShapeButtons[1], 8, 8);
  PushMotion(Id(form), b.X, b.Y);
  Settle(300);
  Application->SetHintPause(500);
  TForm* hint = Application->GetHintWindow();
  ASSERT_NE(hint, nullptr);
  SDL_Window* w = host->WindowOf(hint);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_TOOLTIP);
  EXPECT_EQ(host->WindowPixel(hint, 2, hint->GetClientHeight() / 2), ColorToRGB(clInfoBk));
  EXPECT_EQ(Application->GetHintText(), "Square");
}

TEST_F(SdlHostTest, RegisteredCursorPicturesBecomeSdlCursors) {
  form = new TSampleForm(Application);
  ShowAndWait(form);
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
  ShowAndWait(form);
  TPoint c = At(form->ColorCombo, 10, 10);
  PushClick(Id(form), c.X, c.Y);
  Settle();
  TForm* list = form->ColorCombo->GetListForm();
  ASSERT_NE(list, nullptr);
  uint32_t listId = Id(list);
  ASSERT_NE(listId, 0u);
  // The window is as big as the list with its frame, right under the field.
  int w = 0, h = 0, x = 0, y = 0, fx = 0, fy = 0;
  SDL_GetWindowSize(host->WindowOf(list), &w, &h);
  EXPECT_EQ(h, list->GetHeight());
  EXPECT_EQ(w, list->GetWidth());
  SDL_GetWindowPosition(host->WindowOf(list), &x, &y);
  SDL_GetWindowPosition(host->WindowOf(form), &fx, &fy);
  TPoint under = At(form->ColorCombo, 0, form->ColorCombo->GetHeight());
  EXPECT_EQ(x - fx, under.X);
  EXPECT_EQ(y - fy, under.Y);
  int32_t ih = form->ColorCombo->GetItemHeight();
  PushClick(listId, 30, 1 + 2 * ih + ih / 2);  // the third item
  Settle();
  EXPECT_FALSE(form->ColorCombo->GetDroppedDown());
  EXPECT_EQ(form->ColorCombo->GetItemIndex(), 2);
  EXPECT_EQ(host->WindowOf(list), nullptr);
}

TEST_F(SdlHostTest, AClickOnAFormUnderAModalOneBringsTheModalOneBack) {
  if (!UnderWindowManager()) GTEST_SKIP() << "needs a window manager (scripts/with-desktop)";
  form = new TSampleForm(Application);
  form->SetPosition(poDesigned);
  form->SetBounds(100, 100, form->GetWidth(), form->GetHeight());
  ShowAndWait(form);
  std::unique_ptr<TForm> dialog(new TForm(Application));
  dialog->SetCaption("Dialog");
  dialog->SetBorderStyle(bsDialog);
  dialog->SetBounds(150, 150, 200, 120);
  bool modalOnTop = false;
  // The user clicks the form below: the window manager raises it and gives it the focus.
  TLoopStep click(400, [&] {
    SDL_RaiseWindow(host->WindowOf(form));
    PushClick(Id(form), 20, 150);
  });
  TLoopStep look(1000, [&] {
    modalOnTop = SDL_GetKeyboardFocus() == host->WindowOf(dialog.get());
    dialog->SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(modalOnTop);
  EXPECT_TRUE(form->Pad->Strokes().empty());  // the click did not reach the form
}

TEST_F(SdlHostTest, OpenListsAndMenusCloseWhenAnotherProgramTakesTheKeyboard) {
  if (!UnderWindowManager()) GTEST_SKIP() << "needs a window manager (scripts/with-desktop)";
  form = new TSampleForm(Application);
  ShowAndWait(form);
  form->ColorCombo->SetDroppedDown(true);
  Settle();
  ASSERT_TRUE(form->ColorCombo->GetDroppedDown());
  // A window that is none of ours (another program's, as far as the host can tell).
  SDL_Window* other = SDL_CreateWindow("other program", 500, 500, 120, 80, SDL_WINDOW_SHOWN);
  ASSERT_NE(other, nullptr);
  for (int i = 0; i < 100 && SDL_GetKeyboardFocus() != other; ++i) {
    SDL_RaiseWindow(other);
    Settle(20);
  }
  Settle();
  EXPECT_EQ(SDL_GetKeyboardFocus(), other);
  EXPECT_FALSE(form->ColorCombo->GetDroppedDown());
  SDL_DestroyWindow(other);
}
