// The scroll bar: thumb geometry from range and page, the actions of arrows, track and thumb
// with their scroll codes, repeating while held, handlers that change the position, and the
// looks of its parts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/controls/scrollbar.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

using namespace vek;

namespace {

// A vertical bar of 16 x 200 at (10, 10): arrows 16 long, a track of 168 pixels.
class ScrollBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    host = &Headless();
    form = std::make_unique<TTestForm>(240, 240);
    bar = form->Add<TScrollBar>(10, 10);
    bar->SetKind(sbVertical);
    bar->SetBounds(10, 10, 16, 200);
    bar->SetParams(0, 0, 99, 10);  // 100 values, 10 per page: positions 0..90
    bar->SetLargeChange(10);
    bar->OnScroll = [this](TObject*, TScrollCode code, int32_t& pos) {
      codes.push_back(code);
      if (limit >= 0 && pos > limit) pos = limit;
    };
    bar->OnChange = [this](TObject*) { ++changes; };
  }
  void TearDown() override { form.reset(); }
  // Form point of bar point (x, y).
  void Click(int y) { host->Click(10 + 8, 10 + y); }

  THeadlessHost* host = nullptr;
  std::unique_ptr<TTestForm> form;
  TScrollBar* bar = nullptr;
  std::vector<TScrollCode> codes;
  int changes = 0;
  int limit = -1;
};

} // namespace

TEST_F(ScrollBarTest, ThumbSizeAndPlaceFollowRangePageAndPosition) {
  EXPECT_EQ(bar->LastPosition(), 90);
  EXPECT_EQ(bar->ThumbRect(), Rect(0, 16, 16, 16 + 16));  // 168 * 10 / 100 = 16 pixels
  bar->SetPosition(90);
  EXPECT_EQ(bar->ThumbRect(), Rect(0, 184 - 16, 16, 184));  // the end of the track
  bar->SetPosition(45);
  EXPECT_EQ(bar->ThumbRect().Top, 16 + 76);  // half of the 152 pixels it can move
  bar->SetPosition(500);
  EXPECT_EQ(bar->GetPosition(), 90);  // clamped to the last position
  bar->SetParams(0, 0, 1000, 1);
  EXPECT_EQ(bar->ThumbRect().Height(), 8);  // never thinner than 8
  bar->SetParams(0, 0, 9, 10);
  EXPECT_TRUE(bar->ThumbRect().IsEmpty());  // all of the range fits the page
  EXPECT_EQ(bar->PartAt(8, 100), sbpNone);
  bar->SetParams(5, 10, 3);  // Max below Min is taken as Min
  EXPECT_EQ(bar->GetMax(), 10);
  EXPECT_EQ(bar->GetPosition(), 10);
}

TEST_F(ScrollBarTest, ArrowsAndTrackStepAndReportTheirCodes) {
  Click(5);  // up arrow at the top: nothing to go to
  EXPECT_EQ(bar->GetPosition(), 0);
  Click(195);  // down arrow
  EXPECT_EQ(bar->GetPosition(), 1);
  Click(150);  // the track below the thumb: a page
  EXPECT_EQ(bar->GetPosition(), 11);
  Click(17);  // the track above the thumb
  EXPECT_EQ(bar->GetPosition(), 1);
  EXPECT_EQ(codes, (std::vector<TScrollCode>{scLineUp, scEndScroll, scLineDown, scEndScroll, scPageDown, scEndScroll,
                                             scPageUp, scEndScroll}));
  EXPECT_EQ(changes, 3);  // the first click changed nothing
}

TEST_F(ScrollBarTest, HoldingRepeatsAndAPageStepStopsAtTheMouse) {
  host->MouseDown(18, 10 + 195);
  host->AdvanceClock(400 + 5 * 50);
  host->MouseUp(18, 10 + 195);
  EXPECT_EQ(bar->GetPosition(), 1 + 6);  // the press, then once at 400 ms and every 50 ms
  host->AdvanceClock(500);
  EXPECT_EQ(bar->GetPosition(), 7);  // released: no more steps
  host->MouseDown(18, 10 + 120);  // on the track, pages toward y = 120
  host->AdvanceClock(2000);
  host->MouseUp(18, 10 + 120);
  const TRect t = bar->ThumbRect();
  EXPECT_LE(t.Top, 120);
  EXPECT_GT(t.Bottom + 16, 120);  // within a page's worth of pixels of the mouse
}

TEST_F(ScrollBarTest, TheThumbFollowsADragAndReportsTrackThenPosition) {
  host->MouseDown(18, 10 + 20);            // inside the thumb (16..32), 4 pixels from its top
  host->MouseMove(18, 10 + 20 + 76);       // half way
  EXPECT_EQ(bar->GetPosition(), 45);
  EXPECT_EQ(bar->ThumbRect().Top, 16 + 76);
  host->MouseMove(18, 10 + 400);           // beyond the end
  EXPECT_EQ(bar->GetPosition(), 90);
  host->MouseUp(18, 10 + 400);
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), scTrack);
  EXPECT_EQ(codes[codes.size() - 2], scPosition);
  EXPECT_EQ(codes.back(), scEndScroll);
  // A press on the thumb without a move leaves the position alone.
  bar->SetParams(333, 0, 1000, 10);
  codes.clear();
  const TRect t = bar->ThumbRect();
  host->Click(18, 10 + t.Top + 2);
  EXPECT_EQ(bar->GetPosition(), 333);
  EXPECT_EQ(codes, (std::vector<TScrollCode>{scPosition, scEndScroll}));
}

TEST_F(ScrollBarTest, AHandlerMayChangeThePositionAndADisabledBarIgnoresTheMouse) {
  limit = 20;
  for (int i = 0; i < 4; ++i) Click(150);
  EXPECT_EQ(bar->GetPosition(), 20);  // the handler held it at 20
  bar->SetEnabled(false);
  codes.clear();
  Click(195);
  EXPECT_EQ(bar->GetPosition(), 20);
  EXPECT_TRUE(codes.empty());
}

TEST_F(ScrollBarTest, KindSwapsTheSidesAndThePartsLookRight) {
  bar->SetKind(sbHorizontal);
  EXPECT_EQ(bar->GetWidth(), 200);
  EXPECT_EQ(bar->GetHeight(), 16);
  bar->SetPosition(0);
  auto shot = form->Snapshot();
  auto px = [&](int x, int y) { return test::Px(*shot, 10 + x, 10 + y); };
  EXPECT_EQ(px(0, 0), ColorToRGB(clBtnHighlight));  // the left arrow button: raised face
  EXPECT_EQ(px(8, 8), ColorToRGB(clBtnText));       // its arrow
  EXPECT_EQ(px(60, 8), ColorToRGB(cl3DLight));      // the track
  EXPECT_EQ(px(16, 0), ColorToRGB(clBtnHighlight)); // the thumb's raised edge at the track's start
  bar->SetEnabled(false);
  shot = form->Snapshot();
  EXPECT_EQ(px(8, 8), ColorToRGB(clBtnShadow));  // grey arrows when disabled
}

TEST_F(ScrollBarTest, TheWholeIntegerRangeScrollsWithoutOverflow) {
  bar->SetParams(INT32_MIN, INT32_MIN, INT32_MAX, 1 << 30);
  bar->SetSmallChange(1 << 30);
  bar->SetLargeChange(INT32_MAX);
  EXPECT_EQ(bar->LastPosition(), INT32_MAX - (1 << 30) + 1);
  const TRect t = bar->ThumbRect();
  EXPECT_EQ(t.Top, 16);
  EXPECT_EQ(t.Height(), 42);  // a quarter of the 168-pixel track
  Click(195);  // a line on
  EXPECT_EQ(bar->GetPosition(), INT32_MIN + (1 << 30));
  Click(195);
  Click(195);
  Click(195);  // four lines: the last position, no further
  EXPECT_EQ(bar->GetPosition(), bar->LastPosition());
  Click(17);  // a page back from there
  EXPECT_EQ(bar->GetPosition(), bar->LastPosition() - INT32_MAX);
  Click(17);  // and another: Min, not below
  EXPECT_EQ(bar->GetPosition(), INT32_MIN);
  host->MouseDown(18, 10 + 195 - 16 - 20);  // page steps toward the end
  host->MouseUp(18, 10 + 195 - 16 - 20);
  host->MouseDown(18, 10 + bar->ThumbRect().Top + 2);
  host->MouseMove(18, 0);  // the thumb dragged past the start
  host->MouseUp(18, 0);
  EXPECT_EQ(bar->GetPosition(), INT32_MIN);
}
