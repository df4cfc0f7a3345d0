/*
 * Draws markers, frames and rectangles on small white bitmaps and checks the result pixel by
 * pixel, then checks the table of predefined colours. White stands for untouched paper throughout,
 * so each drawing test fills its bitmap first and draws in other colours. Mask reduces a bitmap to
 * its shape, which lets marks be compared with each other and a picture with its earlier state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/pen.h"
#include "support/vek_canvas.h"
#include "tests/testsupport/pixels.h"

namespace vek {
namespace {

// The shape drawn on white, as text rows.
std::vector<std::string> Mask(const TBitmap& bmp) {
  // Any colour but white counts as ink, so masks compare shape and not colour.
  return test::Picture(bmp, [](TColor c) { return c != clWhite; });
}

TEST(Markers, FiftyTwoDistinctCentredMarksInThePenColour) {
  // Equal pictures collapse into one entry, so a final size of NumMarkers proves that no two marks
  // look alike.
  std::set<std::vector<std::string>> shapes;
  for (int mark = 0; mark < NumMarkers; ++mark) {
    SCOPED_TRACE(mark);
    TBitmap bmp(25, 25);
    TCanvas& c = bmp.GetCanvas();
    c.GetBrush().SetColor(clWhite);
    c.FillRect({0, 0, 25, 25});
    c.GetPen().SetColor(clRed);
    c.GetPen().SetWidth(3); // the marks are drawn one pixel wide whatever the pen says
    // Aqua is neither the paper nor the pen colour, so an area filled with the caller's brush
    // would show up as a pixel that is not red.
    c.GetBrush().SetColor(clAqua);
    DrawMarkOnCanvas(c, mark, 12, 12);
    int inked = 0;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 25; ++x) {
        const TColor p = c.GetPixels(x, y);
        if (p == clWhite) continue;
        ++inked;
        EXPECT_EQ(p, clRed) << x << "," << y;
        EXPECT_LE(std::abs(x - 12), MarkerRadius) << x << "," << y;
        EXPECT_LE(std::abs(y - 12), MarkerRadius) << x << "," << y;
      }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(c.GetPen().GetWidth(), 3); // the caller's tools come back
    EXPECT_EQ(c.GetBrush().GetColor(), clAqua);
    EXPECT_EQ(c.GetBrush().GetStyle(), bsSolid);
    shapes.insert(Mask(bmp));
  }
  EXPECT_EQ(shapes.size(), static_cast<size_t>(NumMarkers));
}

TEST(Markers, CentreFollowsTheArgumentsAndBadIndicesDrawNothing) {
  // Mark 1 (plus) at two places: the second drawing is the first shifted.
  TBitmap a(30, 30), b(30, 30);
  for (TBitmap* bmp : {&a, &b}) {
    bmp->GetCanvas().GetBrush().SetColor(clWhite);
    bmp->GetCanvas().FillRect({0, 0, 30, 30});
  }
  DrawMarkOnCanvas(a.GetCanvas(), 1, 10, 10);
  DrawMarkOnCanvas(b.GetCanvas(), 1, 17, 13);
  // The centres differ by 17 - 10 = 7 and 13 - 10 = 3, so each pixel is compared with the one 7
  // right and 3 down. The furthest read is (26, 22), still inside the 30 x 30 bitmap.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(a.GetCanvas().GetPixels(x, y), b.GetCanvas().GetPixels(x + 7, y + 3));
  EXPECT_EQ(a.GetCanvas().GetPixels(10, 10), clBlack);
  EXPECT_EQ(a.GetCanvas().GetPixels(10 + MarkerRadius, 10), clBlack);
  const std::vector<std::string> before = Mask(a);
  // Valid marks run from 0 to 51, so -1 and 52 are the nearest bad indices on either side.
  for (int bad : {-1, 52, 1000}) DrawMarkOnCanvas(a.GetCanvas(), bad, 10, 10);
  DrawMarkOnCanvas(a.GetCanvas(), 7, -100, 5000); // far outside: clipped, no fault
  EXPECT_EQ(Mask(a), before);
}

TEST(Frames, EachStyleUsesTheColoursOfItsEdges) {
  // The five colours differ from each other and from white, so a mixed-up edge or an undrawn one
  // is noticed.
  const TColor hl = 0x0000F1, face = 0x00F200, sh = 0xF30000, dk = 0x101010, ln = 0x00ABCD;
  struct Case {
    int style;
    TColor outerTL, outerBR, innerTL, innerBR;
  };
  // Outer is the border line itself and inner the line one pixel further in; TL covers left and
  // top, BR right and bottom. The single frame has no inner line, so white remains there. Etched
  // and embossed are the same pattern with highlight and shadow exchanged.
  const Case cases[] = {
      {fsSingle, ln, ln, clWhite, clWhite}, {fsLowered, sh, hl, dk, face}, {fsRaised, face, dk, hl, sh},
      {fsEtched, sh, hl, hl, sh},           {fsEmbossed, hl, sh, sh, hl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    TBitmap bmp(40, 30);
    TCanvas& cv = bmp.GetCanvas();
    cv.GetBrush().SetColor(clWhite);
    cv.FillRect({0, 0, 40, 30});
    DrawFrame(cv, c.style, 0, 0, 39, 29, hl, face, sh, dk, ln);
    EXPECT_EQ(cv.GetPixels(0, 15), c.outerTL);  // left edge
    EXPECT_EQ(cv.GetPixels(20, 0), c.outerTL);  // top edge
    EXPECT_EQ(cv.GetPixels(39, 15), c.outerBR); // right edge, the given corner included
    EXPECT_EQ(cv.GetPixels(20, 29), c.outerBR);
    // Where the edges meet, the bottom right corner takes the colour of the right and bottom
    // edges.
    EXPECT_EQ(cv.GetPixels(39, 29), c.outerBR);
    EXPECT_EQ(cv.GetPixels(1, 15), c.innerTL);
    EXPECT_EQ(cv.GetPixels(38, 15), c.innerBR);
    EXPECT_EQ(cv.GetPixels(20, 15), clWhite); // the inside is left alone
  }
  // Numbers that are not a frame style must leave the bitmap blank.
  for (int none : {0, 6, -1}) {
    TBitmap bmp(10, 10);
    bmp.GetCanvas().GetBrush().SetColor(clWhite);
    bmp.GetCanvas().FillRect({0, 0, 10, 10});
    DrawFrame(bmp.GetCanvas(), none, 0, 0, 9, 9, hl, face, sh, dk, ln);
    EXPECT_EQ(bmp.GetCanvas().GetPixels(0, 0), clWhite);
    EXPECT_EQ(bmp.GetCanvas().GetPixels(9, 9), clWhite);
  }
}

TEST(Frames, RectangleOutlineIncludesBothCorners) {
  TBitmap bmp(10, 10);
  TCanvas& c = bmp.GetCanvas();
  c.GetBrush().SetColor(clWhite);
  c.FillRect({0, 0, 10, 10});
  c.GetPen().SetColor(clBlue);
  DrawRectangle(c, 2, 3, 7, 8);
  // The four corners, then one point each on the top and left edges. The two white checks that
  // follow show that the inside is not filled and nothing lies beyond (7, 8).
  for (auto [x, y] : {std::pair{2, 3}, {7, 3}, {7, 8}, {2, 8}, {5, 3}, {2, 6}}) EXPECT_EQ(c.GetPixels(x, y), clBlue);
  EXPECT_EQ(c.GetPixels(5, 5), clWhite);
  EXPECT_EQ(c.GetPixels(8, 8), clWhite);
}

TEST(Colours, PredefinedTable) {
  // An assertion that stops the test, because the loop below indexes up to 46.
  ASSERT_GE(PredefinedColors.size(), 47u);
  EXPECT_EQ(PredefinedColors[0], clBlack);
  EXPECT_EQ(PredefinedColors[9], clRed);
  EXPECT_EQ(PredefinedColors[15], clWhite);
  EXPECT_EQ(PredefinedColors[16], clMoneyGreen);
  EXPECT_EQ(PredefinedColors[19], clMedGray);
  for (int i = 20; i <= 46; ++i) EXPECT_TRUE(IsSystemColor(PredefinedColors[static_cast<size_t>(i)])) << i;
  // A set drops duplicates, so equal sizes mean that each colour occurs once.
  EXPECT_EQ(std::set<TColor>(PredefinedColors.begin(), PredefinedColors.end()).size(), PredefinedColors.size());
}

} // namespace
} // namespace vek
