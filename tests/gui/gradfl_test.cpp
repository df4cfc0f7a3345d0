// TGradFill: band borders and colours of every fill type, the mirrored mid band, the colour
// slots under flipping, the grid lines and the frame.
#include <gtest/gtest.h>

#include "gui/vek_gradfl.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numbers.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Px;

namespace {

// Maroon to yellow: red 0x80 -> 0xFF, green 0 -> 0xFF, blue stays 0.
TColor Linear(int32_t i, int32_t n) {
  // Colour of band i when the gradient is split into n steps, with red in the low byte and green
  // in the next. For band 1 of 16, red is 0x80 + 8 = 0x88 and green is 16 = 0x10. Since i stays
  // below n, the end colour itself is not reached.
  return TColor(uint32_t(0x80 + MulDiv(i, 0x7F, n)) | uint32_t(MulDiv(i, 0xFF, n)) << 8);
}

// Nothing is set on the control, so this also fixes its defaults: 121 by 121 pixels, 16 horizontal
// bands, maroon to yellow.
TEST(GradFill, HorizontalBandsFollowMulDivBordersFromTheTop) {
  Headless();
  TGradFill g(nullptr);
  auto b = RenderControl(g);
  ASSERT_EQ(b->GetHeight(), 121);
  // Borders MulDiv(i, 121, 16): 0, 8, 15, 23, ... 113, 121.
  EXPECT_EQ(Px(*b, 60, 0), ColorToRGB(clMaroon));
  // The first border is 121 / 16 = 7.56, rounded to 8, so row 7 is the last of band 0. The second
  // is 15.125, rounded to 15, which makes band 1 only 7 rows high. Truncating instead of rounding
  // would shift these borders.
  EXPECT_EQ(Px(*b, 60, 7), ColorToRGB(clMaroon));
  EXPECT_EQ(Px(*b, 60, 8), Linear(1, 16));
  EXPECT_EQ(Px(*b, 60, 14), Linear(1, 16));
  EXPECT_EQ(Px(*b, 60, 15), Linear(2, 16));
  EXPECT_EQ(Px(*b, 60, 23), Linear(3, 16));
  // Band 14 ends at row 112, because the border before band 15 is 113.4, rounded to 113.
  EXPECT_EQ(Px(*b, 0, 112), Linear(14, 16));
  EXPECT_EQ(Px(*b, 120, 113), Linear(15, 16));
  EXPECT_EQ(Px(*b, 120, 120), Linear(15, 16));  // one step short of yellow
  EXPECT_NE(Px(*b, 120, 120), ColorToRGB(clYellow));
}

TEST(GradFill, VerticalBandsRunFromTheLeft) {
  Headless();
  TGradFill g(nullptr);
  g.SetBounds(0, 0, 100, 20);
  g.SetFillType(gtVert);
  g.SetNrColors(4);
  auto b = RenderControl(g);
  // Borders MulDiv(i, 100, 4): 0, 25, 50, 75.
  EXPECT_EQ(Px(*b, 24, 10), Linear(0, 4));
  EXPECT_EQ(Px(*b, 25, 0), Linear(1, 4));
  EXPECT_EQ(Px(*b, 50, 19), Linear(2, 4));
  EXPECT_EQ(Px(*b, 99, 10), Linear(3, 4));
}

TEST(GradFill, MidBandRisesToTheLastColourAndMirrorsAboutIt) {
  Headless();
  // Covers the smallest counts that have a middle band, odd and even neighbours, and the upper
  // limit of 255.
  for (int32_t n : {2, 3, 16, 17, 254, 255}) {
    SCOPED_TRACE(n);
    TGradFill g(nullptr);
    g.SetFillType(gtMidBandHoriz);
    g.SetNrColors(n);
    // Integer division puts the peak at band 8 for both 16 and 17 bands.
    const int32_t m = n / 2;
    EXPECT_EQ(g.BandColor(0), ColorToRGB(clMaroon));
    EXPECT_EQ(g.BandColor(m), ColorToRGB(clYellow));
    // The second condition is needed for even counts, where the falling side is one band shorter.
    // With 16 bands, band 15 mirrors band 1 and band 0 has no partner.
    for (int32_t k = 1; k <= m && m + k < n; ++k) EXPECT_EQ(g.BandColor(m + k), g.BandColor(m - k)) << k;
    // Odd counts end on the first colour; even ones one step above it.
    EXPECT_EQ(g.BandColor(n - 1), n % 2 ? ColorToRGB(clMaroon) : g.BandColor(1));
  }
}

TEST(GradFill, MidBandPicturePeaksInTheMiddleBand) {
  Headless();
  TGradFill g(nullptr);
  g.SetBounds(0, 0, 170, 30);
  g.SetFillType(gtMidBandVert);
  g.SetNrColors(17);  // bands of 10 pixels, band 8 in the middle
  auto b = RenderControl(g);
  // Pixel 0 is in band 0, pixel 85 in band 8 (80 to 89) and pixel 169 in band 16, so the picture
  // starts and ends on the first colour.
  EXPECT_EQ(Px(*b, 0, 15), ColorToRGB(clMaroon));
  EXPECT_EQ(Px(*b, 85, 15), ColorToRGB(clYellow));
  EXPECT_EQ(Px(*b, 169, 15), ColorToRGB(clMaroon));
  // These pixels fall in bands 3 and 13, each five bands away from the peak.
  EXPECT_EQ(Px(*b, 35, 15), Px(*b, 135, 15));
}

TEST(GradFill, BandCountIsClampedAndOneBandHasTheFirstColour) {
  Headless();
  TGradFill g(nullptr);
  // Out-of-range counts are clamped to 1..255, not rejected, so a count of zero or less still
  // leaves one band to paint.
  const struct { int32_t In, Stored; } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {255, 255}, {256, 255}, {300, 255}};
  for (auto c : cases) {
    g.SetNrColors(c.In);
    EXPECT_EQ(g.GetNrColors(), c.Stored) << c.In;
  }
  // A single band is both the first and the middle one. The first colour wins in the mid-band
  // types too, and it must cover all 121 * 121 pixels.
  g.SetNrColors(1);
  for (TGradType t : {gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert}) {
    g.SetFillType(t);
    auto b = RenderControl(g);
    EXPECT_EQ(test::CountColor(*b, ColorToRGB(clMaroon)), 121 * 121) << int(t);
  }
}

TEST(GradFill, FlippingExchangesTheSlotsBehindFirstAndLast) {
  Headless();
  TGradFill g(nullptr);
  // Flipping does not move the stored colours; it changes which slot the First and Last accessors
  // refer to, for reading and for writing.
  g.SetColorFlipped(true);
  EXPECT_EQ(g.GetColorFirst(), clYellow);
  EXPECT_EQ(g.GetColorLast(), clMaroon);
  g.SetColorFirst(clBlue);  // into the last slot while flipped
  EXPECT_EQ(g.GetColorFirst(), clBlue);
  g.SetColorFlipped(false);
  // Back in normal order, the first slot still holds maroon and the blue written as "first" turns
  // up as last.
  EXPECT_EQ(g.GetColorFirst(), clMaroon);
  EXPECT_EQ(g.GetColorLast(), clBlue);
  g.SetColorFlipped(true);
  g.SetColorLast(clLime);  // into the first slot while flipped
  g.SetColorFlipped(false);
  EXPECT_EQ(g.GetColorFirst(), clLime);
  EXPECT_EQ(g.GetColorLast(), clBlue);
  auto b = RenderControl(g);
  EXPECT_EQ(Px(*b, 5, 2), ColorToRGB(clLime));
}

TEST(GradFill, SystemColoursAreResolvedBeforeTheArithmetic) {
  Headless();
  TGradFill g(nullptr);
  // With the same colour at both ends, every band must equal its RGB value. A system colour is a
  // symbolic number, so interpolating its bytes unresolved would give something else.
  g.SetColorFirst(clBtnFace);
  g.SetColorLast(clBtnFace);
  auto b = RenderControl(g, clRed);
  EXPECT_EQ(test::CountColor(*b, ColorToRGB(clBtnFace)), 121 * 121);
}

TEST(GradFill, GridLinesLieOnTheBandBorders) {
  Headless();
  const struct { TGridMode Mode; bool Horiz, Vert; } cases[] = {
      {gmNone, false, false}, {gmHoriz, true, false}, {gmVert, false, true}, {gmBoth, true, true}};
  for (auto c : cases) {
    TGradFill g(nullptr);
    g.SetNrColors(4);
    // White at both ends makes the gradient uniform, so any red pixel must come from a grid line.
    g.SetColorFirst(clWhite);
    g.SetColorLast(clWhite);
    g.SetGridColor(clRed);
    g.SetGridMode(c.Mode);
    auto b = RenderControl(g);
    // MulDiv(1, 121, 4) = 30, MulDiv(2, 121, 4) = 61 (60.5 rounds away from zero), 91.
    for (int32_t at : {30, 61, 91}) {
      // Only a line across all 121 pixels counts as present. In vertical mode row 30 still
      // contains three red pixels where the lines cross it, and these must not pass for a
      // horizontal line.
      EXPECT_EQ(test::CountInRow(*b, at, ColorToRGB(clRed)) == 121, c.Horiz) << int(c.Mode) << " row " << at;
      EXPECT_EQ(test::CountInColumn(*b, at, ColorToRGB(clRed)) == 121, c.Vert) << int(c.Mode) << " column " << at;
    }
    // Row 45 lies between the horizontal lines at 30 and 61, so only the three vertical lines can
    // colour it.
    EXPECT_EQ(test::CountInRow(*b, 45, ColorToRGB(clRed)), c.Vert ? 3 : 0);
  }
}

TEST(GradFill, FrameIsDrawnOverTheGradient) {
  Headless();
  TGradFill g(nullptr);
  g.SetFrameStyle(fsSingle);
  auto b = RenderControl(g);
  EXPECT_EQ(Px(*b, 0, 0), ColorToRGB(clBlack));
  EXPECT_EQ(Px(*b, 120, 120), ColorToRGB(clBlack));
  // The single frame is one pixel wide, so the gradient shows again directly inside the corner.
  EXPECT_EQ(Px(*b, 1, 1), ColorToRGB(clMaroon));
}

TEST(GradFill, SettersInvalidateOnlyOnChangeAndOnPaintFires) {
  Headless();
  TTestForm form(200, 200);
  auto* g = form.Add<TGradFill>(10, 10);
  int paints = 0;
  g->OnPaint = [&](TObject*) { ++paints; };
  form.Snapshot();
  EXPECT_GE(paints, 1);
  // The number of paints for the first picture is left open; later paints are counted from this
  // point.
  const int before = paints;
  // These four calls set the values the control already has, so nothing may be invalidated.
  g->SetNrColors(16);
  g->SetFillType(gtHoriz);
  g->SetGridMode(gmNone);
  g->SetColorFirst(clMaroon);
  EXPECT_TRUE(form->InvalidBounds().IsEmpty());
  g->SetFillType(gtVert);
  // A real change invalidates the whole control: 10 + 121 = 131 on both axes. The next snapshot
  // then paints it exactly once.
  EXPECT_EQ(form->InvalidBounds(), Rect(10, 10, 131, 131));
  form.Snapshot();
  EXPECT_EQ(paints, before + 1);
}

}  // namespace

namespace {

TEST(GradFill, AssignCopiesTheLookAndTheSlots) {
  Headless();
  TGradFill a(nullptr), b(nullptr);
  a.SetColorFirst(clBlue);
  // After the flip, the blue set above is read as the last colour, so the copy must take over both
  // the slots and the flipped state.
  a.SetColorFlipped(true);
  a.SetFillType(gtMidBandVert);
  a.SetNrColors(7);
  a.SetGridMode(gmBoth);
  a.SetFrameStyle(fsRaised);
  b.Assign(&a);
  EXPECT_EQ(b.GetColorFirst(), a.GetColorFirst());
  EXPECT_EQ(b.GetFillType(), gtMidBandVert);
  EXPECT_EQ(b.GetNrColors(), 7);
  EXPECT_EQ(b.GetGridMode(), gmBoth);
  EXPECT_EQ(b.GetFrameStyle(), fsRaised);
  b.SetColorFlipped(false);  // the slots came along
  EXPECT_EQ(b.GetColorFirst(), clBlue);
  // The two controls now differ only in the flipped state, and that alone must change the picture.
  EXPECT_EQ(test::DifferingPixels(*RenderControl(a), *RenderControl(b)) > 0, true);
  b.SetColorFlipped(true);
  // Flipping back makes the pictures identical, which also covers visible properties not compared
  // one by one above.
  EXPECT_EQ(test::DifferingPixels(*RenderControl(a), *RenderControl(b)), 0);
}

}  // namespace
