// FloodFill: colouring a black-on-white shape picture (segment images) and its background.
#include <gtest/gtest.h>

#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Blank;
using vek::test::CountIf;

TEST(FloodFill, SurfaceAndBorderFillTheConnectedArea) {
  for (TPixelFormat f : {pf4bit, pf15bit, pf24bit}) {
    // A black frame around x 2..9, y 2..5, split by a wall that is open only diagonally:
    // left part x 2..5 plus (6,4), (6,5) = 18 pixels; right part (7,2), (7,3), x 8..9 = 10.
    TBitmap b;
    Blank(b, 12, 8, f);
    TCanvas& c = b.GetCanvas();
    c.GetPen().SetColor(clBlack);
    c.GetBrush().SetStyle(bsClear);
    c.Rectangle(1, 1, 11, 7);
    for (TPoint p : {Point(6, 2), Point(6, 3), Point(7, 4), Point(7, 5)}) c.SetPixels(p.X, p.Y, clBlack);
    c.GetBrush().SetColor(clRed);
    c.FloodFill(3, 3, clWhite, fsSurface);
    c.GetBrush().SetColor(clNavy);
    c.FloodFill(0, 0, clBlack, fsBorder);  // the white ring outside the frame
    TColor red = b.QuantizeColor(clRed), navy = b.QuantizeColor(clNavy);
    EXPECT_EQ(CountIf(b, [&](TColor p) { return p == red; }), 18) << int(f);
    EXPECT_EQ(CountIf(b, [&](TColor p) { return p == navy; }), 36) << int(f);
    EXPECT_EQ(CountIf(b, [](TColor p) { return p == clWhite; }), 10) << int(f);
    EXPECT_EQ(vek::test::Px(b, 6, 5), red) << int(f);
    EXPECT_EQ(vek::test::Px(b, 7, 3), clWhite) << int(f);
  }
}

TEST(FloodFill, StartPixelBrushAndClip) {
  TBitmap b;
  Blank(b, 6, 6, pf24bit, clBlack);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clWhite);  // two white squares meeting only at a corner
  c.FillRect(Rect(0, 0, 3, 3));
  c.FillRect(Rect(3, 3, 6, 6));
  c.FloodFill(1, 1, clWhite, fsSurface);  // a brush of the area's own colour: ends, nothing changes
  auto count = [&](TColor k) { return CountIf(b, [k](TColor p) { return p == k; }); };
  EXPECT_EQ(count(clWhite), 18);
  c.GetBrush().SetColor(clLime);
  c.FloodFill(1, 1, clWhite, fsSurface);
  EXPECT_EQ(count(clLime), 9);
  c.FloodFill(1, 1, clWhite, fsSurface);  // the start pixel is no longer white: nothing
  c.FloodFill(4, 0, clBlack, fsBorder);   // a start pixel of the border colour: nothing
  EXPECT_EQ(count(clLime), 9);
  EXPECT_EQ(count(clBlack), 18);
  c.GetBrush().SetColor(clRed);
  c.FloodFill(0, 4, clBlack, fsSurface);  // the lower-left black arm only
  EXPECT_EQ(count(clRed), 9);
  c.SetClipRect(Rect(3, 3, 5, 5));
  c.GetBrush().SetColor(clBlue);
  c.FloodFill(4, 4, clWhite, fsSurface);
  EXPECT_EQ(count(clBlue), 4);
  c.FloodFill(0, 0, clLime, fsSurface);  // outside the clip rectangle: nothing
  EXPECT_EQ(count(clLime), 9);
  c.ClearClipRect();
  c.GetBrush().SetStyle(bsClear);
  c.FloodFill(5, 5, clWhite, fsSurface);  // a clear brush fills nothing
  EXPECT_EQ(count(clWhite), 5);
}
