// The grid in the SDL2 window host (under Xvfb in CI): it paints into its window, a click
// picks a cell, keys move and edit, text events type into the in-place editor, the wheel
// moves the current row.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "grid_fixture.h"
#include "platform/controls/application.h"
#include "platform/hosts/sdlhost.h"
#include "tests/testsupport/sdlinput.h"

namespace gridtest {

class GridSdlTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the window host needs an X server";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    Headless();
    if (!UseWindowHost()) GTEST_SKIP() << "SDL could not open the display";
    host = dynamic_cast<TSdlHost*>(Application->GetHost());
    ASSERT_NE(host, nullptr);
    form = new TForm(Application);
    form->SetClientWidth(360);
    form->SetClientHeight(200);
    grid = new TTextGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 360, 200);
    grid->SetRowCount(50);
    grid->SetOptions(grid->GetOptions() | goEditing);
    ASSERT_TRUE(vek::test::ShowAndWait(*host, form));
    grid->SetFocus();
  }
  void TearDown() override {
    delete form;
    form = nullptr;
    if (host) Headless();
  }
  void Settle() { vek::test::Settle(*host); }
  uint32_t Id() const { return host->WindowIdOf(form); }
  uint32_t WindowPixel(int x, int y) { return host->WindowPixel(form, x, y); }
  TSdlHost* host = nullptr;
  TForm* form = nullptr;
  TTextGrid* grid = nullptr;
};

TEST_F(GridSdlTest, PaintsClicksMovesAndEditsInAWindow) {
  ASSERT_NE(host->WindowOf(form), nullptr);
  EXPECT_EQ(WindowPixel(0, 10), 0xFFFFFFu);      // raised edge of the corner cell
  EXPECT_EQ(WindowPixel(64, 10), 0x000000u);     // line between fixed cells
  EXPECT_EQ(WindowPixel(30, 12), 0xC0C0C0u);     // fixed face

  TRect r = grid->CellRect(2, 3);
  vek::test::PushClick(Id(), r.Left + 5, r.Top + 5);
  Settle();
  EXPECT_EQ(grid->GetCol(), 2);
  EXPECT_EQ(grid->GetRow(), 3);

  vek::test::PushKey(vek::test::FocusedWindowId(), SDLK_DOWN);
  vek::test::PushKey(vek::test::FocusedWindowId(), SDLK_RIGHT);
  Settle();
  EXPECT_EQ(grid->GetCol(), 3);
  EXPECT_EQ(grid->GetRow(), 4);

  vek::test::PushText(vek::test::FocusedWindowId(), "42");
  Settle();
  ASSERT_TRUE(grid->GetEditorMode());
  vek::test::PushKey(vek::test::FocusedWindowId(), SDLK_RETURN);
  Settle();
  EXPECT_FALSE(grid->GetEditorMode());
  EXPECT_EQ(grid->Text(3, 4), "42");
  // The committed text is painted into the window.
  TRect c = grid->CellRect(3, 4);
  bool ink = false;
  for (int x = c.Left + 2; x < c.Left + 20 && !ink; ++x)
    for (int y = c.Top + 2; y < c.Bottom - 2 && !ink; ++y) {
      uint32_t p = WindowPixel(x, y);
      ink = p != 0xFFFFFFu && p != 0x800000u;
    }
  EXPECT_TRUE(ink);

  SDL_WarpMouseInWindow(host->WindowOf(form), 100, 100);
  vek::test::PushWheel(Id(), -1);
  Settle();
  EXPECT_EQ(grid->GetRow(), 5);
}

} // namespace gridtest
