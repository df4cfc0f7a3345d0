// TProgBar painting: bar extent in every direction, the colour index of each gradient mode,
// the grid, frames, the value text's placement, and values far outside the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/vek_progbar.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numbers.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

const TColor kBlue = TColor(0xFF0000);
const TColor kLime = TColor(0x00FF00);

// A bar without frames and text, so that the bar's own pixels are all that differ from the
// inner background.
struct PlainBar : ::testing::Test {
  void SetUp() override {
    Headless();
    bar.SetFrameStyleInner(fsNone);
    bar.SetFrameStyleOuter(fsNone);
    bar.SetShowValue(false);
  }
  // A table whose entry k has the colour k, so a pixel tells its index.
  void NumberTheTable() {
    for (int32_t k = 0; k < 1024; ++k) bar.SetBarColorElem(k, TColor(static_cast<uint32_t>(k)));
  }
  TProgBar bar{nullptr};
};

} // namespace

TEST_F(PlainBar, DefaultBarCoversColumns4To32AndRows4To23InBlue) {
  auto b = RenderControl(bar);
  EXPECT_EQ(test::BoundsOfColor(*b, kBlue), Rect(4, 4, 33, 24));
  EXPECT_EQ(Px(*b, 33, 10), TColor(0xC0C0C0));  // inner background
  EXPECT_EQ(Px(*b, 2, 10), TColor(0xC0C0C0));   // margin
}

TEST_F(PlainBar, BarExtentAt0And50And100PercentInEveryDirection) {
  struct Case { TDirection Dir; double Value; TRect Want; };
  const Case cases[] = {
      {diRightward, 0, TRect{}},           {diRightward, 50, Rect(4, 4, 150, 24)}, {diRightward, 100, Rect(4, 4, 296, 24)},
      {diUpward, 0, TRect{}},              {diUpward, 50, Rect(4, 14, 296, 24)},   {diUpward, 100, Rect(4, 4, 296, 24)},
      {diLeftward, 50, Rect(150, 4, 296, 24)}, {diDownward, 50, Rect(4, 4, 296, 14)}, {diUpward, 10, Rect(4, 22, 296, 24)},
  };
  for (const Case& c : cases) {
    bar.SetDirection(c.Dir);
    bar.SetValue(c.Value);
    EXPECT_EQ(test::BoundsOfColor(*RenderControl(bar), kBlue), c.Want) << int(c.Dir) << " at " << c.Value;
  }
}

TEST_F(PlainBar, GradientEntriesOfEachMappingMode) {
  bar.SetShowColorGradient(true);
  NumberTheTable();
  struct Case { TColorMapping Mode; double Value; int32_t X; uint32_t Entry; };
  const Case cases[] = {
      {cgmStretch, 10, 32, 988}, {cgmCover, 10, 32, 98},    {cgmMove, 10, 4, 925},    {cgmMove, 10, 32, 1023},
      {cgmStretch, 10, 4, 0},    {cgmStretch, 100, 295, 1019}, {cgmCover, 100, 295, 1019},
  };
  for (const Case& c : cases) {
    bar.SetColorMapMode(c.Mode);
    bar.SetValue(c.Value);
    auto b = RenderControl(bar);
    EXPECT_EQ(Px(*b, c.X, 10), TColor(c.Entry)) << int(c.Mode) << " " << c.Value << " x " << c.X;
    EXPECT_EQ(Px(*b, c.X, 4), Px(*b, c.X, 23));  // one colour per column
  }
}

TEST_F(PlainBar, GradientsCountFromTheBarsBaseInEveryDirection) {
  bar.SetShowColorGradient(true);
  bar.SetDirection(diUpward);
  bar.SetColorMapMode(cgmCover);
  bar.SetValue(100);
  NumberTheTable();
  auto b = RenderControl(bar);
  EXPECT_EQ(Px(*b, 100, 23), TColor(0));
  EXPECT_EQ(Px(*b, 100, 4), TColor(Round(19 * 1023.0 / 20)));
  // The two mirrored directions count from their own base: the top row, the right column.
  bar.SetDirection(diDownward);
  b = RenderControl(bar);
  EXPECT_EQ(Px(*b, 100, 4), TColor(0));
  EXPECT_EQ(Px(*b, 100, 23), TColor(Round(19 * 1023.0 / 20)));
  bar.SetDirection(diLeftward);
  bar.SetValue(10);
  b = RenderControl(bar);
  EXPECT_EQ(Px(*b, 295, 10), TColor(0));
  EXPECT_EQ(Px(*b, 267, 10), TColor(98));  // e = 28, as the last column of the rightward bar
  EXPECT_EQ(Px(*b, 266, 10), TColor(0xC0C0C0));
}

TEST_F(PlainBar, GridLinesFromTheBaseToJustPastTheBar) {
  bar.SetColorGrid(kLime);
  struct Case { TDirection Dir; double Value; int32_t Dist; std::vector<int32_t> Lines; };
  const Case cases[] = {
      {diRightward, 10, 10, {4, 14, 24}},
      {diRightward, 10, 1, {}},
      {diRightward, 0, 10, {4}},  // an empty bar still shows the line at its base
      {diUpward, 100, 10, {13, 23}},
      {diLeftward, 10, 10, {275, 285, 295}},
  };
  for (const Case& c : cases) {
    bar.SetDirection(c.Dir);
    bar.SetValue(c.Value);
    bar.SetGridDist(c.Dist);
    auto b = RenderControl(bar);
    const bool vertical = c.Dir == diUpward;
    std::vector<int32_t> lines;
    for (int32_t i = 0; i < (vertical ? 28 : 300); ++i)
      if ((vertical ? test::CountInRow(*b, i, kLime) : test::CountInColumn(*b, i, kLime)) > 0) lines.push_back(i);
    EXPECT_EQ(lines, c.Lines) << int(c.Dir) << " grid " << c.Dist;
  }
}

TEST_F(PlainBar, AValueFarOutsideTheRangeFillsTheAreaAndKeepsItsTrueLengthForTheColours) {
  bar.SetValue(1e300);
  EXPECT_EQ(test::BoundsOfColor(*RenderControl(bar), kBlue), Rect(4, 4, 296, 24));
  bar.SetValue(-1e300);
  EXPECT_FALSE(test::HasColor(*RenderControl(bar), kBlue));

  // At 200 % a stretched gradient shows its lower half only: the bar is twice as long as drawn.
  bar.SetShowColorGradient(true);
  NumberTheTable();
  bar.SetValue(200);
  auto b = RenderControl(bar);
  EXPECT_EQ(Px(*b, 295, 10), TColor(static_cast<uint32_t>(Round(291 * 1023.0 / 584))));
  bar.SetColorMapMode(cgmMove);  // the end lies beyond the area: the area shows low entries
  EXPECT_EQ(Px(*RenderControl(bar), 204, 10), TColor(0));
}

TEST_F(PlainBar, MinEqualToMaxIsALevelSwitch) {
  bar.SetRange(50, 50);
  bar.SetValue(49.9);
  EXPECT_FALSE(test::HasColor(*RenderControl(bar), kBlue));
  bar.SetValue(50);
  EXPECT_EQ(test::BoundsOfColor(*RenderControl(bar), kBlue), Rect(4, 4, 296, 24));
}

TEST_F(PlainBar, MinAboveMaxGrowsAsTheValueFalls) {
  bar.SetMin(100);
  bar.SetMax(0);
  bar.SetValue(75);
  EXPECT_EQ(test::BoundsOfColor(*RenderControl(bar), kBlue), Rect(4, 4, 77, 24));  // 25 % of 292
}

TEST_F(PlainBar, BackgroundPictureIsStretchedOverTheInnerArea) {
  const std::string file = testing::TempDir() + "progbar_back.png";
  TBitmap pic(2, 2);
  pic.GetCanvas().GetBrush().SetColor(kLime);
  pic.GetCanvas().FillRect(Rect(0, 0, 2, 2));
  pic.SaveToFile(file);
  bar.SetBakGndFile(file);
  EXPECT_EQ(bar.GetBackGroundImg(), file);
  auto b = RenderControl(bar);
  EXPECT_EQ(test::BoundsOfColor(*b, kLime), Rect(33, 4, 296, 24));  // the bar lies over it
  bar.SetBakGndFile(file + ".missing");  // keeps name and picture
  EXPECT_EQ(bar.GetBackGroundImg(), file);
  bar.SetBakGndFile("");
  EXPECT_TRUE(bar.GetBackGroundImg().empty());
  EXPECT_FALSE(test::HasColor(*RenderControl(bar), kLime));
}

TEST(ProgBarFrames, OuterRaisedFrameLinesAndCorners) {
  Headless();
  TProgBar bar(nullptr);
  bar.SetShowValue(false);
  bar.SetColorMargin(kLime);
  auto b = RenderControl(bar);
  EXPECT_EQ(Px(*b, 0, 10), TColor(0x808080));   // shadow outline
  EXPECT_EQ(Px(*b, 1, 10), TColor(0xFFFFFF));   // highlight, top-left
  EXPECT_EQ(Px(*b, 150, 27), TColor(0x000000)); // black, bottom
  EXPECT_EQ(Px(*b, 299, 10), TColor(0x000000)); // black, right
  EXPECT_EQ(Px(*b, 0, 27), kLime);              // the two corners take the margin colour
  EXPECT_EQ(Px(*b, 299, 0), kLime);
  // Inner lowered frame: black inside the shadow outline at the top-left.
  EXPECT_EQ(Px(*b, 4, 10), TColor(0x808080));
  EXPECT_EQ(Px(*b, 5, 10), TColor(0x000000));
  bar.SetColorScheme(csSystem);
  EXPECT_EQ(Px(*RenderControl(bar), 0, 10), ColorToRGB(clBtnShadow));
}

namespace {

// The bounds of the text's ink on a plain 300 x 100 bar (black text on the silver area).
TRect TextInk(TProgBar& bar) {
  auto b = RenderControl(bar);
  return test::BoundsOfColor(*b, clBlack, Rect(4, 4, 296, 96));
}

struct TextBar : ::testing::Test {
  void SetUp() override {
    Headless();
    bar.SetBounds(0, 0, 300, 100);
    bar.SetFrameStyleInner(fsNone);
    bar.SetValue(-1);  // no bar
    bar.SetTextPosX(150);
    bar.SetTextPosY(50);
  }
  TProgBar bar{nullptr};
};

} // namespace

TEST_F(TextBar, TextSitsOnTheAnchorByItsAlignment) {
  bar.SetTextDecPlaces(2);
  TCanvas probe;
  probe.SetFont(bar.GetFont());
  const int32_t w = probe.TextWidth("-1.00"), h = probe.TextHeight("-1.00");
  bar.SetTextAlignment(taCenter);
  TRect ink = TextInk(bar);
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 150, 2);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 50, 3);
  bar.SetTextAlignment(taLeftJustify);
  ink = TextInk(bar);
  EXPECT_NEAR(ink.Left, 150, 2);
  EXPECT_GE(ink.Top, 50 - h / 2);
  bar.SetTextAlignment(taRightJustify);
  ink = TextInk(bar);
  EXPECT_NEAR(ink.Right, 150, 2);
  EXPECT_LE(ink.Right - ink.Left, w);
}

TEST_F(TextBar, TextAt90DegreesRunsUpwardFromTheAnchor) {
  bar.SetTextAngle(90);
  bar.SetTextAlignment(taLeftJustify);
  bar.SetTextDecPlaces(4);  // "-1.0000": long enough to show its direction
  TCanvas probe;
  probe.SetFont(bar.GetFont());
  const int32_t h2 = probe.TextHeight("-1.0000") / 2, w = probe.TextWidth("-1.0000");
  const TRect ink = TextInk(bar);
  EXPECT_GT(ink.Height(), ink.Width());
  EXPECT_LE(ink.Bottom, 51);
  EXPECT_NEAR(ink.Top, 50 - w, 3);
  EXPECT_GE(ink.Left, 150 - h2 - 1);
  EXPECT_LE(ink.Right, 150 + h2 + 1);
}

TEST_F(TextBar, OnShowValueTextIsMeasuredPlacedAndDrawn) {
  const TRect plain = TextInk(bar);
  std::string seen;
  bar.OnShowValue = [&](TObject*, std::string& t) {
    seen = t;
    t += " %";
  };
  const TRect changed = TextInk(bar);
  EXPECT_EQ(seen, "-1");
  EXPECT_GT(changed.Width(), plain.Width());
  EXPECT_NEAR((changed.Left + changed.Right) / 2.0, 150, 2);  // centred as a whole
  bar.SetShowValue(false);
  EXPECT_TRUE(TextInk(bar).IsEmpty());
}

TEST(ProgBarRepaint, SetBarColorElemShowsOnlyAtTheNextPaint) {
  Headless();
  TTestForm form(320, 60);
  auto* bar = form.Add<TProgBar>(10, 10);
  bar->SetShowValue(false);
  EXPECT_EQ(Px(*form.Snapshot(), 30, 20), kBlue);
  bar->SetBarColorElem(0, kLime);
  EXPECT_EQ(Px(*form.Snapshot(), 30, 20), kBlue);
  bar->SetGridDist(0);  // unchanged: still no paint
  EXPECT_EQ(Px(*form.Snapshot(), 30, 20), kBlue);
  bar->SetValue(20);  // a setter that repaints
  EXPECT_EQ(Px(*form.Snapshot(), 30, 20), kLime);
}
