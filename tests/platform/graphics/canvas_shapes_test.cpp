// Pixel rules of lines and shapes.
#include <gtest/gtest.h>

#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Blank;
using vek::test::BoundsOf;
using vek::test::CountIf;
using vek::test::Picture;
using vek::test::Px;

namespace {
// The tests below leave the pen colour alone where they look for black, so IsBlack picks out what
// the pen drew. NotWhite also takes in brush pixels, since Blank without a colour gives a white
// ground.
auto IsBlack = [](TColor c) { return c == clBlack; };
auto NotWhite = [](TColor c) { return c != clWhite; };
} // namespace

// A one-pixel line paints as many pixels as its longer axis spans, start included and end left
// out: (1,1) to (13,6) gives max(12, 5) = 12. Running the same segment both ways shows that the
// missing pixel follows the drawing direction, not the smaller or larger coordinate.
TEST(Lines, CoverStartNotEnd) {
  struct Case { int x0, y0, x1, y1; } cases[] = {
      {2, 2, 12, 2}, {12, 2, 2, 2}, {2, 2, 2, 12}, {2, 12, 2, 2}, {1, 1, 13, 6},
      {13, 6, 1, 1}, {3, 14, 9, 0}, {0, 0, 15, 15}, {15, 0, 0, 15}, {4, 4, 5, 5}};
  for (const Case& c : cases) {
    TBitmap b;
    Blank(b, 16, 16);
    b.GetCanvas().MoveTo(c.x0, c.y0);
    b.GetCanvas().LineTo(c.x1, c.y1);
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    EXPECT_EQ(Px(b, c.x0, c.y0), clBlack);
    EXPECT_EQ(Px(b, c.x1, c.y1), clWhite);
    EXPECT_EQ(CountIf(b, IsBlack), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
    // The pen position moves to the end point although that pixel stays unpainted, so a following
    // LineTo starts there and fills it in.
    EXPECT_EQ(b.GetCanvas().GetPenPos(), Point(c.x1, c.y1));
  }
}

TEST(Lines, BresenhamPixelsAndPolyline) {
  TBitmap b;
  Blank(b, 6, 3);
  b.GetCanvas().MoveTo(0, 0);
  // Over six columns the line drops two rows, a third of a row per column: x = 1 is at 0.33 and
  // rounds to row 0, x = 2 at 0.67 rounds to row 1, x = 5 at 1.67 rounds to row 2. The end (6,2)
  // lies just outside the bitmap.
  b.GetCanvas().LineTo(6, 2);
  EXPECT_EQ(Picture(b, IsBlack), (std::vector<std::string>{"##....", "..###.", ".....#"}));

  Blank(b, 5, 5);
  b.GetCanvas().MoveTo(1, 1);
  // The corner (4,0) is black as the start of the second segment. The last point (4,4) has no
  // successor and stays white, by the same end rule as LineTo.
  b.GetCanvas().Polyline({Point(0, 0), Point(4, 0), Point(4, 4)});
  EXPECT_EQ(Picture(b, IsBlack), (std::vector<std::string>{"#####", "....#", "....#", "....#", "....."}));
  EXPECT_EQ(b.GetCanvas().GetPenPos(), Point(1, 1));  // Polyline leaves the pen where it was
}

TEST(Lines, PatternsAndOpaqueGaps) {
  TBitmap b;
  Blank(b, 12, 2);
  TCanvas& c = b.GetCanvas();
  c.GetPen().SetStyle(psDot);
  c.GetBrush().SetColor(clRed);  // solid brush: gaps painted red
  c.MoveTo(0, 0);
  c.LineTo(12, 0);
  c.GetBrush().SetStyle(bsClear);  // clear brush: gaps untouched
  c.MoveTo(0, 1);
  c.LineTo(12, 1);
  // Picture marks black only, so both rows look alike here whatever the gaps hold. Column 4,
  // inside the first gap (3 to 5), then tells the red gap from the untouched one.
  auto rows = Picture(b, IsBlack);
  EXPECT_EQ(rows[0], "###...###...");
  EXPECT_EQ(rows[1], "###...###...");
  EXPECT_EQ(Px(b, 4, 0), clRed);
  EXPECT_EQ(Px(b, 4, 1), clWhite);
}

TEST(Lines, WideLineCoversItsWidth) {
  TBitmap b;
  Blank(b, 30, 20);
  TCanvas& c = b.GetCanvas();
  c.GetPen().SetWidth(3);
  c.MoveTo(5, 10);
  c.LineTo(25, 10);
  TRect r = BoundsOf(b, IsBlack);
  // Three rows centred on y = 10 are 9, 10 and 11; Bottom is exclusive, hence 12.
  EXPECT_EQ(r.Top, 9);
  EXPECT_EQ(r.Bottom, 12);  // three rows
  // The ends are checked as limits only: a wide line must reach at least both end points, the
  // pixel at x = 25 included, but how far its caps go beyond them is left open.
  EXPECT_LE(r.Left, 5);
  EXPECT_GE(r.Right, 26);
  for (int x = 5; x <= 25; ++x) EXPECT_EQ(Px(b, x, 9), clBlack) << x;
}

TEST(Rectangles, Extents) {
  TBitmap b;
  Blank(b, 12, 12);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clRed);
  // Right and bottom are exclusive once the corners are sorted, so the last outline pixel is
  // (6,8). The 5 x 6 box less a one-pixel outline leaves 3 x 4 red pixels.
  c.Rectangle(7, 9, 2, 3);  // corners in any order
  EXPECT_EQ(BoundsOf(b, NotWhite), Rect(2, 3, 7, 9));
  EXPECT_EQ(Px(b, 2, 3), clBlack);
  EXPECT_EQ(Px(b, 6, 8), clBlack);
  EXPECT_EQ(Px(b, 3, 4), clRed);
  EXPECT_EQ(Px(b, 5, 7), clRed);
  EXPECT_EQ(CountIf(b, [](TColor x) { return x == clRed; }), 3 * 4);

  Blank(b, 12, 12);
  c.GetPen().SetStyle(psClear);  // no pen: the brush fills the whole box
  c.GetBrush().SetColor(clBlue);
  c.Rectangle(2, 3, 7, 9);
  EXPECT_EQ(BoundsOf(b, NotWhite), Rect(2, 3, 7, 9));
  EXPECT_EQ(CountIf(b, NotWhite), 5 * 6);

  Blank(b, 12, 12);
  c.GetBrush().SetColor(clGreen);
  c.FillRect(Rect(1, 1, 4, 3));
  c.GetBrush().SetColor(clBlack);
  // FrameRect draws with the brush: the pen is still clear here, yet a black frame is expected. On
  // a 5 x 3 box that is two full rows of 5 plus the two ends of the middle row, 12 pixels.
  c.FrameRect(Rect(5, 5, 10, 8));
  EXPECT_EQ(BoundsOf(b, [](TColor x) { return x == clGreen; }), Rect(1, 1, 4, 3));
  EXPECT_EQ(BoundsOf(b, IsBlack), Rect(5, 5, 10, 8));
  EXPECT_EQ(CountIf(b, IsBlack), 5 * 2 + 1 * 2);

  Blank(b, 12, 12);
  c.GetPen().SetStyle(psSolid);
  c.GetPen().SetWidth(3);
  c.GetBrush().SetStyle(bsClear);
  // The outline runs through pixels 3 and 8; a width of 3 adds one on either side, giving 2 to 4
  // and 7 to 9. That widens the bounds to 2..10 and leaves (5,5) white.
  c.Rectangle(3, 3, 9, 9);  // a wide pen straddles the outline
  EXPECT_EQ(BoundsOf(b, IsBlack), Rect(2, 2, 10, 10));
  EXPECT_EQ(Px(b, 5, 5), clWhite);
  c.GetPen().SetStyle(psInsideFrame);
  Blank(b, 12, 12);
  c.Rectangle(3, 3, 9, 9);  // inside frame stays in the box
  EXPECT_EQ(BoundsOf(b, IsBlack), Rect(3, 3, 9, 9));
}

// Boxes down to 1 x 1 must still be filled to all four edges, with nothing painted outside them.
// The box covers columns 1 to w, so column 1 + x mirrors w - x: for w = 4, column 1 pairs with 4.
TEST(Ellipses, SmallSizesFitTheirBox) {
  for (int w = 1; w <= 9; ++w)
    for (int h = 1; h <= 9; h += 2) {
      TBitmap b;
      Blank(b, 12, 12);
      b.GetCanvas().GetBrush().SetColor(clRed);
      b.GetCanvas().Ellipse(1, 2, 1 + w, 2 + h);
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      EXPECT_EQ(BoundsOf(b, NotWhite), Rect(1, 2, 1 + w, 2 + h));
      // Left-right symmetric.
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(Px(b, 1 + x, y), Px(b, w - x, y));
    }
  TBitmap b;
  Blank(b, 8, 8);
  b.GetCanvas().GetBrush().SetColor(clRed);
  b.GetCanvas().Ellipse(0, 0, 8, 8);
  EXPECT_EQ(Picture(b, NotWhite), (std::vector<std::string>{"..####..", ".######.", "########", "########",
                                                            "########", "########", ".######.", "..####.."}));
  EXPECT_EQ(Px(b, 4, 4), clRed);    // inside: brush
  EXPECT_EQ(Px(b, 0, 4), clBlack);  // outline: pen
  EXPECT_EQ(Px(b, 1, 1), clBlack);
}

TEST(Arcs, PieRunsCounterClockwise) {
  // From the ray to the right (3 o'clock) counter-clockwise to the ray upward (12 o'clock):
  // the upper-right quarter.
  TBitmap b;
  Blank(b, 21, 21);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clRed);
  // The last four numbers are two points that only set directions from the centre (10,10): (20,10)
  // points right and (10,0) up. The bounds include row and column 10 because the two radii are
  // outlined there.
  c.Pie(0, 0, 21, 21, 20, 10, 10, 0);
  TRect r = BoundsOf(b, NotWhite);
  EXPECT_EQ(r, Rect(10, 0, 21, 11));
  EXPECT_EQ(Px(b, 15, 5), clRed);
  EXPECT_EQ(Px(b, 10, 10), clBlack);  // centre on the outline
  // The reverse sweep covers the other three quarters.
  Blank(b, 21, 21);
  c.GetBrush().SetColor(clRed);
  c.Pie(0, 0, 21, 21, 10, 0, 20, 10);
  EXPECT_EQ(BoundsOf(b, NotWhite), Rect(0, 0, 21, 21));
  EXPECT_EQ(Px(b, 15, 5), clWhite);
  EXPECT_EQ(Px(b, 5, 15), clRed);

  // A small pie keeps to its box as well.
  Blank(b, 21, 21);
  c.GetBrush().SetColor(clRed);
  // The box covers rows 2 to 7, so its middle falls between rows 4 and 5. The flat side may land
  // on either, which is why Bottom is only limited to 6.
  c.Pie(2, 2, 8, 8, 8, 5, 2, 5);  // upper half of a 6 x 6 circle
  TRect s = BoundsOf(b, NotWhite);
  EXPECT_EQ(s.Left, 2);
  EXPECT_EQ(s.Right, 8);
  EXPECT_EQ(s.Top, 2);
  EXPECT_LE(s.Bottom, 6);
}

TEST(Arcs, ArcAndChord) {
  TBitmap b;
  Blank(b, 21, 21);
  TCanvas& c = b.GetCanvas();
  c.Arc(0, 0, 21, 21, 10, 0, 0, 10);  // 12 o'clock to 9 o'clock: upper-left quarter outline
  EXPECT_EQ(BoundsOf(b, IsBlack), Rect(0, 0, 11, 11));
  EXPECT_EQ(Px(b, 5, 5), clWhite);  // an arc never fills
  // Unlike LineTo, the arc paints both of its end pixels, here the top (10,0) and the left (0,10).
  EXPECT_EQ(Px(b, 10, 0), clBlack);
  EXPECT_EQ(Px(b, 0, 10), clBlack);

  Blank(b, 21, 21);
  c.GetBrush().SetColor(clRed);
  c.Chord(0, 0, 21, 21, 20, 10, 0, 10);  // upper half, closed by the horizontal diameter
  TRect r = BoundsOf(b, NotWhite);
  EXPECT_EQ(r, Rect(0, 0, 21, 11));
  EXPECT_EQ(Px(b, 10, 5), clRed);
  EXPECT_EQ(Px(b, 10, 10), clBlack);  // the chord is outlined
}

TEST(Polygons, FillRulesAndOutline) {
  TBitmap b;
  Blank(b, 12, 12);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clRed);
  // The outline closes itself from the last vertex to the first. It covers columns 1 and 8 and
  // rows 1 and 6, leaving 6 x 4 pixels for the brush.
  c.Polygon({Point(1, 1), Point(8, 1), Point(8, 6), Point(1, 6)});
  EXPECT_EQ(BoundsOf(b, NotWhite), Rect(1, 1, 9, 7));  // outline includes every vertex
  EXPECT_EQ(CountIf(b, [](TColor x) { return x == clRed; }), 6 * 4);

  // A path that runs twice around the same square: alternate leaves it empty, winding fills it.
  std::vector<TPoint> twice = {Point(2, 2), Point(9, 2), Point(9, 9), Point(2, 9), Point(2, 2),
                               Point(9, 2), Point(9, 9), Point(2, 9)};
  // The pen must stay clear through the Blank that follows, or its outline would spoil the count
  // of 0.
  c.GetPen().SetStyle(psClear);
  Blank(b, 12, 12);
  c.GetBrush().SetColor(clRed);
  c.Polygon(twice);
  // A point inside is enclosed twice: an even count, so the alternate rule treats it as outside,
  // while a winding number of 2 is not zero and fills. Without a pen the right and bottom edges
  // are left out, so 2 to 8 gives 7 x 7.
  EXPECT_EQ(CountIf(b, NotWhite), 0);
  c.SetPolyFillMode(pfmWinding);
  c.Polygon(twice);
  EXPECT_EQ(CountIf(b, NotWhite), 7 * 7);
}

TEST(PenModes, CombineWithDestinationPerPixel) {
  const TColor d = 0x00F0CC0F, p = 0x003C5AA5;
  // The two colours contain all four pairings of a pen bit with a destination bit, so the sixteen
  // modes give sixteen different results. For pmMaskPenNot, ~d is 0F33F0 and the result 0C12A0.
  // The 0xFFFFFF masks drop the top byte that an inversion would set.
  struct Case { TPenMode mode; TColor expected; } cases[] = {
      {pmBlack, 0}, {pmWhite, 0xFFFFFF}, {pmNop, d}, {pmNot, ~d & 0xFFFFFF}, {pmCopy, p},
      {pmNotCopy, ~p & 0xFFFFFF}, {pmMergePenNot, (p | ~d) & 0xFFFFFF}, {pmMaskPenNot, p & ~d},
      {pmMergeNotPen, (~p | d) & 0xFFFFFF}, {pmMaskNotPen, ~p & d}, {pmMerge, p | d},
      {pmNotMerge, ~(p | d) & 0xFFFFFF}, {pmMask, p & d}, {pmNotMask, ~(p & d) & 0xFFFFFF},
      {pmXor, p ^ d}, {pmNotXor, ~(p ^ d) & 0xFFFFFF}};
  for (const Case& k : cases) {
    TBitmap b;
    Blank(b, 3, 1, pf24bit, d);
    b.GetCanvas().GetPen().SetColor(p);
    b.GetCanvas().GetPen().SetMode(k.mode);
    b.GetCanvas().MoveTo(0, 0);
    b.GetCanvas().LineTo(2, 0);
    EXPECT_EQ(Px(b, 1, 0), k.expected) << int(k.mode);
    EXPECT_EQ(Px(b, 2, 0), d);
  }
}

TEST(PenModes, XorTwiceRestoresInEveryFormat) {
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
    TBitmap b;
    Blank(b, 40, 30, f);
    TCanvas& c = b.GetCanvas();
    c.GetBrush().SetColor(RGB(200, 120, 40));
    c.Ellipse(3, 3, 30, 25);
    // The ellipse makes the ground varied, so restoring is tested on more than plain white.
    auto before = vek::test::Pixels(b);
    c.GetPen().SetMode(pmXor);
    c.GetPen().SetColor(clWhite);
    c.GetBrush().SetStyle(bsClear);
    for (int pass = 0; pass < 2; ++pass) {
      c.MoveTo(0, 0);
      c.LineTo(39, 29);
      c.Rectangle(5, 5, 35, 20);
      c.Ellipse(10, 2, 38, 28);
      if (pass == 0) {
        // Without this check a pass that drew nothing would satisfy the final comparison too.
        EXPECT_NE(vek::test::Pixels(b), before) << int(f);
      }
    }
    EXPECT_EQ(vek::test::Pixels(b), before) << int(f);
  }
}

TEST(Clipping, OriginAndLimitKeepDrawingInside) {
  TBitmap b;
  Blank(b, 30, 30);
  TCanvas& c = b.GetCanvas();
  c.SetOrigin(10, 10);
  // The limit is in bitmap pixels, while GetClipRect answers in logical coordinates: 10 less the
  // origin of 10 gives 0.
  c.SetClipLimit(Rect(10, 10, 20, 20));
  EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 10, 10));
  c.GetBrush().SetColor(clRed);
  c.FillRect(Rect(-5, -5, 100, 100));
  c.Ellipse(-20, -20, 40, 40);
  c.TextOut(-3, 2, "Clipped text");
  c.MoveTo(-10, 5);
  c.LineTo(40, 5);
  EXPECT_EQ(BoundsOf(b, NotWhite), Rect(10, 10, 20, 20));
  EXPECT_EQ(Px(b, 15, 15), clBlack);  // the line at logical y = 5
  // SetClipRect takes logical coordinates, so 2..4 becomes 12..14 in the bitmap. SetPixels and
  // GetPixels shift by the origin in the same way.
  c.SetClipRect(Rect(2, 2, 4, 4));
  c.GetBrush().SetColor(clBlue);
  c.FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(BoundsOf(b, [](TColor x) { return x == clBlue; }), Rect(12, 12, 14, 14));
  EXPECT_EQ(c.GetPixels(2, 2), clBlue);
  EXPECT_EQ(c.GetPixels(0, 0), clNone);  // outside the clip
  c.SetPixels(0, 0, clGreen);            // ignored
  EXPECT_EQ(Px(b, 10, 10), clRed);
}

// A span of 4,000,000,000 does not fit a signed 32-bit integer, so subtracting such coordinates in
// that type would overflow. The test asks only that the calls return and leave something painted,
// not which pixels.
TEST(Clipping, HugeCoordinatesAreSafe) {
  TBitmap b;
  Blank(b, 20, 20);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clRed);
  c.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
  c.Polygon({Point(-2000000000, 0), Point(2000000000, 5), Point(0, 2000000000)});
  c.Pie(-100000, -100000, 100000, 100000, 1, 0, 0, 1);
  c.MoveTo(-2000000000, 10);
  c.LineTo(2000000000, 11);
  EXPECT_GT(CountIf(b, NotWhite), 0);
}

TEST(Rectangles, RoundRectAndFocusRect) {
  TBitmap b;
  Blank(b, 20, 20);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clRed);
  c.RoundRect(2, 3, 15, 12, 6, 6);
  EXPECT_EQ(BoundsOf(b, NotWhite), Rect(2, 3, 15, 12));
  EXPECT_EQ(Px(b, 2, 3), clWhite);  // corners cut
  EXPECT_EQ(Px(b, 8, 3), clBlack);  // straight edges on the box
  EXPECT_EQ(Px(b, 2, 7), clBlack);
  EXPECT_EQ(Px(b, 8, 7), clRed);

  auto before = vek::test::Pixels(b);
  // A second call with the same rectangle undoes the first, so callers erase it by repeating the
  // call. In between, the leftmost black pixel moves from the shape's x = 2 to the frame's x = 1.
  c.DrawFocusRect(Rect(1, 1, 18, 18));
  EXPECT_NE(vek::test::Pixels(b), before);
  EXPECT_EQ(BoundsOf(b, [](TColor x) { return x == clBlack; }).Left, 1);
  c.DrawFocusRect(Rect(1, 1, 18, 18));
  EXPECT_EQ(vek::test::Pixels(b), before);
}

TEST(Brushes, HatchesLeaveTheGapsAlone) {
  TBitmap b;
  Blank(b, 16, 16);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clBlue);
  c.GetBrush().SetStyle(bsHorizontal);
  c.FillRect(Rect(0, 0, 16, 16));
  EXPECT_EQ(CountIf(b, [](TColor x) { return x == clBlue; }), 2 * 16);  // rows 0 and 8
  EXPECT_EQ(Px(b, 3, 8), clBlue);
  EXPECT_EQ(Px(b, 3, 4), clWhite);
  Blank(b, 16, 16);
  c.GetBrush().SetColor(clBlue);
  // The pattern repeats every 8 pixels, with lines where x - y or x + y is a multiple of 8. At
  // (5,4) these are 1 and 9, so the pixel is a gap.
  c.GetBrush().SetStyle(bsDiagCross);
  c.FillRect(Rect(0, 0, 16, 16));
  EXPECT_EQ(Px(b, 5, 5), clBlue);   // on the forward diagonal
  EXPECT_EQ(Px(b, 5, 3), clBlue);   // x + y = 8: on the backward diagonal
  EXPECT_EQ(Px(b, 5, 4), clWhite);
}

TEST(Arcs, AClipCutsWideOutlinesWithoutAddingEdges) {
  // Pies, chords and arcs with wide pens, drawn once whole and once through clips that cut
  // across their outlines: inside each clip both pictures agree pixel for pixel.
  struct Case { int kind, width, x1, y1, x2, y2, x3, y3, x4, y4; } cases[] = {
      {0, 1, 4, 4, 76, 66, 76, 35, 4, 35},   {0, 5, 4, 4, 76, 66, 70, 0, 0, 60},
      {1, 1, 4, 4, 76, 66, 76, 10, 10, 0},   {1, 7, 8, 6, 72, 64, 40, 0, 80, 35},
      {1, 3, 4, 4, 76, 66, 10, 0, 76, 10},   {2, 4, 2, 2, 78, 68, 0, 20, 80, 50},
      {2, 1, 10, 6, 70, 64, 70, 60, 10, 10}, {0, 9, 10, 10, 70, 60, 40, 60, 40, 0},
  };
  // Two of the clips are strips, 5 columns and 2 rows wide, narrower than the widest pens, so
  // their edges can run through the inside of a stroke. An outline closed along the clip edge
  // would show up there as extra black.
  const TRect clips[] = {Rect(0, 0, 40, 35), Rect(20, 15, 61, 50), Rect(37, 0, 42, 70), Rect(0, 31, 80, 33)};
  for (const Case& k : cases) {
    auto draw = [&](TBitmap& b, const TRect* clip) {
      Blank(b, 80, 70);
      TCanvas& c = b.GetCanvas();
      // The clip is set after Blank, so the ground outside it is white and any other colour found
      // there was drawn past the clip.
      if (clip) c.SetClipRect(*clip);
      c.GetPen().SetWidth(k.width);
      c.GetBrush().SetColor(clRed);
      if (k.kind == 0) c.Arc(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, k.x4, k.y4);
      else if (k.kind == 1) c.Pie(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, k.x4, k.y4);
      else c.Chord(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, k.x4, k.y4);
    };
    TBitmap whole, cut;
    draw(whole, nullptr);
    // An empty reference picture would match an equally empty clipped one, so the outline must
    // exist first.
    ASSERT_GT(CountIf(whole, IsBlack), 0);
    for (const TRect& clip : clips) {
      draw(cut, &clip);
      for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x) {
          bool inside = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
          ASSERT_EQ(Px(cut, x, y), inside ? Px(whole, x, y) : clWhite)
              << "kind " << k.kind << " width " << k.width << " at " << x << "," << y;
        }
    }
  }
}
