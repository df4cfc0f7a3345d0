// Block copies: copy modes, stretching, transparency, masks.
#include <gtest/gtest.h>

#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Blank;
using vek::test::BoundsOf;
using vek::test::Px;

TEST(CopyModes, EachModeCombinesSourceDestinationAndPattern) {
  const TColor s = 0x00C3A50F, d = 0x005A3CF0, p = 0x00336699;
  // The mask clears the top byte that ~ would set; without it an inverted value could not equal a
  // plain 24-bit colour. For d, n gives 0x00A5C30F, so cmSrcErase expects s & n(d) = 0x0081810F.
  auto n = [](TColor v) { return ~v & 0xFFFFFF; };
  struct Case { TCopyMode mode; TColor expected; } cases[] = {
      {cmSrcCopy, s}, {cmSrcAnd, s & d}, {cmSrcPaint, s | d}, {cmSrcInvert, s ^ d}, {cmSrcErase, s & n(d)},
      {cmNotSrcCopy, n(s)}, {cmNotSrcErase, n(s | d)}, {cmMergeCopy, p & s}, {cmMergePaint, n(s) | d},
      {cmPatCopy, p}, {cmPatPaint, (p | n(s) | d) & 0xFFFFFF}, {cmPatInvert, p ^ d}, {cmDstInvert, n(d)},
      {cmBlackness, 0}, {cmWhiteness, 0xFFFFFF}};
  TBitmap src;
  Blank(src, 4, 4, pf24bit, s);
  for (const Case& k : cases) {
    // A fresh destination for each mode, because the expected values assume the copy starts from d
    // and not from the previous mode's result.
    TBitmap dst;
    Blank(dst, 6, 6, pf24bit, d);
    // The solid brush colour is the pattern operand p of the cmMerge and cmPat modes.
    dst.GetCanvas().GetBrush().SetColor(p);
    dst.GetCanvas().SetCopyMode(k.mode);
    dst.GetCanvas().CopyRect(Rect(1, 1, 3, 3), src.GetCanvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(Px(dst, 1, 1), k.expected) << std::hex << k.mode;
    EXPECT_EQ(Px(dst, 2, 2), k.expected) << std::hex << k.mode;
    EXPECT_EQ(Px(dst, 3, 3), d);  // right and bottom edges excluded
    EXPECT_EQ(Px(dst, 0, 0), d);
  }
}

// AND with white keeps the destination and AND with black clears it to 0; OR with black then
// changes nothing, and OR onto 0 gives the picture colour. The order matters: with OR first, the
// AND would blacken the shape.
TEST(CopyModes, AndOrMaskingKeepsTheBackground) {
  // The classic transparent copy: mask (black shape on white) with AND, then the picture
  // (shape colour on black) with OR.
  for (TPixelFormat f : {pf4bit, pf8bit, pf24bit}) {
    TBitmap dst, mask, pic;
    Blank(dst, 10, 10, f, clTeal);
    Blank(mask, 10, 10, pf1bit, clWhite);
    Blank(pic, 10, 10, pf24bit, clBlack);
    mask.GetCanvas().GetBrush().SetColor(clBlack);
    mask.GetCanvas().FillRect(Rect(2, 2, 6, 6));
    pic.GetCanvas().GetBrush().SetColor(clYellow);
    pic.GetCanvas().FillRect(Rect(2, 2, 6, 6));
    TCanvas& c = dst.GetCanvas();
    c.SetCopyMode(cmSrcAnd);
    c.Draw(0, 0, mask);
    c.SetCopyMode(cmSrcPaint);
    c.Draw(0, 0, pic);
    EXPECT_EQ(Px(dst, 3, 3), clYellow) << int(f);
    EXPECT_EQ(Px(dst, 7, 7), clTeal) << int(f);
    // (6, 6) is the first pixel past the shape, as FillRect leaves out the right and bottom edges.
    EXPECT_EQ(Px(dst, 6, 6), clTeal) << int(f);
  }
}

TEST(Stretching, NearestAndAveraging) {
  TBitmap src;
  Blank(src, 2, 2);
  src.GetCanvas().SetPixels(0, 0, clBlack);
  src.GetCanvas().SetPixels(1, 1, clRed);
  TBitmap dst;
  Blank(dst, 6, 6);
  // Source pixel (0, 0) covers destination 1 to 2 on both axes and (1, 1) covers 3 to 4; row and
  // column 5 lie outside the copy.
  dst.GetCanvas().StretchDraw(Rect(1, 1, 5, 5), src);  // 2x nearest: 2 x 2 blocks
  EXPECT_EQ(BoundsOf(dst, [](TColor c) { return c == clBlack; }), Rect(1, 1, 3, 3));
  EXPECT_EQ(BoundsOf(dst, [](TColor c) { return c == clRed; }), Rect(3, 3, 5, 5));
  EXPECT_EQ(Px(dst, 5, 5), clWhite);

  // Halving with averaging: each output pixel is the mean of a 2 x 2 block.
  TBitmap big;
  Blank(big, 4, 2);
  big.GetCanvas().SetPixels(0, 0, clBlack);  // block 1: one black, three white
  big.GetCanvas().SetPixels(2, 0, RGB(0, 0, 200));
  big.GetCanvas().SetPixels(3, 0, RGB(0, 0, 200));
  big.GetCanvas().SetPixels(2, 1, RGB(0, 0, 200));
  big.GetCanvas().SetPixels(3, 1, RGB(0, 0, 200));
  TBitmap half;
  Blank(half, 2, 1);
  half.GetCanvas().SetStretchMode(smHalftone);
  half.GetCanvas().StretchDraw(Rect(0, 0, 2, 1), big);
  TColor a = Px(half, 0, 0);
  // One black and three white pixels average 3 * 255 / 4 = 191.25; the tolerance of 1 allows
  // either rounding.
  EXPECT_NEAR(GetRValue(a), 191, 1);
  EXPECT_NEAR(GetGValue(a), 191, 1);
  // Four equal pixels must average to exactly their own colour, which also shows that nothing
  // leaks in from block 1.
  EXPECT_EQ(Px(half, 1, 0), RGB(0, 0, 200));

  // Enlarging smoothly blends between neighbours and keeps flat areas flat.
  TBitmap ramp;
  Blank(ramp, 2, 1);
  ramp.GetCanvas().SetPixels(0, 0, clBlack);
  TBitmap wide;
  Blank(wide, 8, 1);
  wide.GetCanvas().SetStretchMode(smHalftone);
  wide.GetCanvas().StretchDraw(Rect(0, 0, 8, 1), ramp);
  EXPECT_EQ(Px(wide, 0, 0), clBlack);
  EXPECT_EQ(Px(wide, 7, 0), clWhite);
  // Only the order is fixed, not the exact blend: red may stay level or rise from left to right,
  // but not fall.
  for (int x = 1; x < 8; ++x) EXPECT_GE(GetRValue(Px(wide, x, 0)), GetRValue(Px(wide, x - 1, 0)));
  EXPECT_GT(GetRValue(Px(wide, 4, 0)), 0);
  EXPECT_LT(GetRValue(Px(wide, 3, 0)), 255);
}

TEST(Stretching, NegativeExtentsMirror) {
  TBitmap src;
  Blank(src, 3, 1);
  src.GetCanvas().SetPixels(0, 0, clRed);
  TBitmap dst;
  Blank(dst, 3, 1);
  // Width -3 from x = 2 runs leftwards over 2, 1, 0, so source column 0 lands on column 2.
  ASSERT_TRUE(StretchBlt(dst.GetCanvas(), 2, 0, -3, 1, src.GetCanvas(), 0, 0, 3, 1, cmSrcCopy));
  EXPECT_EQ(Px(dst, 2, 0), clRed);
  EXPECT_EQ(Px(dst, 0, 0), clWhite);
  // The call returns the previous mode, here the one a new canvas starts with, and the canvas
  // property then reports the new one: both work on the same state.
  EXPECT_EQ(SetStretchBltMode(dst.GetCanvas(), HALFTONE), COLORONCOLOR);
  EXPECT_EQ(dst.GetCanvas().GetStretchMode(), smHalftone);
}

TEST(Draw, TransparentColourIsLeftOut) {
  TBitmap sprite;
  Blank(sprite, 4, 4, pf24bit, clFuchsia);
  sprite.GetCanvas().GetBrush().SetColor(clNavy);
  sprite.GetCanvas().FillRect(Rect(1, 1, 3, 3));
  sprite.SetTransparent(true);  // tmAuto: the bottom-left pixel's colour
  EXPECT_EQ(sprite.GetTransparentColor(), clFuchsia);
  TBitmap dst;
  Blank(dst, 8, 8, pf24bit, clLime);
  dst.GetCanvas().Draw(2, 2, sprite);
  EXPECT_EQ(Px(dst, 3, 3), clNavy);
  EXPECT_EQ(Px(dst, 2, 2), clLime);
  // At twice the size the navy square covers 2 to 5, and the border around it is left out.
  dst.GetCanvas().StretchDraw(Rect(0, 0, 8, 8), sprite);
  EXPECT_EQ(Px(dst, 0, 0), clLime);
  EXPECT_EQ(Px(dst, 3, 3), clNavy);
  // Setting a colour replaces the automatic choice, so the roles swap: navy is now left out and
  // fuchsia is drawn.
  sprite.SetTransparentColor(clNavy);  // fixed colour
  Blank(dst, 8, 8, pf24bit, clLime);
  dst.GetCanvas().Draw(0, 0, sprite);
  EXPECT_EQ(Px(dst, 1, 1), clLime);
  EXPECT_EQ(Px(dst, 0, 0), clFuchsia);
}

TEST(CopyRect, OverlappingCopyWithinOneCanvas) {
  TBitmap b;
  Blank(b, 10, 1);
  for (int x = 0; x < 10; ++x) b.GetCanvas().SetPixels(x, 0, RGB(uint8_t(x * 20), 0, 0));
  // Scroll right by 2 within the same bitmap.
  b.GetCanvas().CopyRect(Rect(2, 0, 10, 1), b.GetCanvas(), Rect(0, 0, 8, 1));
  // Pixel 4 must hold 40, the old value of pixel 2. A plain left-to-right copy would read pixel 2
  // after it was overwritten and give 0.
  for (int x = 2; x < 10; ++x) EXPECT_EQ(GetRValue(Px(b, x, 0)), (x - 2) * 20) << x;
  // Pixel 1 is left of the destination rectangle and keeps its own value.
  EXPECT_EQ(GetRValue(Px(b, 1, 0)), 20);
}

TEST(CopyRect, SourceOutsideItsBitmapIsSkipped) {
  TBitmap src;
  Blank(src, 4, 4, pf24bit, clRed);
  TBitmap dst;
  Blank(dst, 8, 8);
  // Both rectangles are 8 x 8, so the scale is 1 and source (0, 0) lands on (2, 2); the 4 x 4
  // bitmap then ends before 6.
  dst.GetCanvas().CopyRect(Rect(0, 0, 8, 8), src.GetCanvas(), Rect(-2, -2, 6, 6));
  EXPECT_EQ(BoundsOf(dst, [](TColor c) { return c == clRed; }), Rect(2, 2, 6, 6));
}
