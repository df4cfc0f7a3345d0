// Stretched copies whose source rectangle reaches beyond the source bitmap, as a map view
// does when it is panned or zoomed out past the edge of its image.
#include <gtest/gtest.h>

#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Blank;
using vek::test::BoundsOf;
using vek::test::Px;

TEST(StretchBeyondSource, BackgroundStaysWhereTheSourceEnds) {
  TBitmap map;
  Blank(map, 10, 10, pf24bit, clRed);
  struct Case {
    TRect src;       // map pixels, partly outside the map
    TRect expected;  // destination pixels that show the map
  } cases[] = {
      {Rect(5, 5, 13, 9), Rect(0, 0, 10, 8)},    // beyond the right edge, magnification 2
      {Rect(-3, 7, 5, 11), Rect(6, 0, 16, 6)},   // beyond the left and bottom edges
      {Rect(-4, -4, 14, 14), Rect(4, 2, 12, 6)}, // zoomed out past every edge
  };
  for (TStretchMode mode : {smNearest, smHalftone})
    for (const Case& k : cases) {
      TBitmap work;
      Blank(work, 16, 8, pf15bit, clSilver);
      work.GetCanvas().SetStretchMode(mode);
      work.GetCanvas().CopyRect(Rect(0, 0, 16, 8), map.GetCanvas(), k.src);
      TColor background = work.QuantizeColor(clSilver);
      EXPECT_EQ(BoundsOf(work, [&](TColor c) { return c != background; }), k.expected)
          << "mode " << int(mode) << " source " << k.src.Left << "," << k.src.Top;
      EXPECT_EQ(BoundsOf(work, [](TColor c) { return c == clRed; }), k.expected) << "mode " << int(mode);
    }
}

TEST(DrawTransparent, FixedColourMatchesThePixelsItWasQuantisedTo) {
  // The picture colour of transparent glyph resources, which 15-bit and 4-bit bitmaps cannot
  // hold exactly.
  const TColor key = 0x00EBBEEB;
  for (TPixelFormat f : {pf4bit, pf15bit, pf16bit, pf24bit}) {
    TBitmap sprite;
    Blank(sprite, 4, 4, f, key);
    sprite.GetCanvas().GetBrush().SetColor(clNavy);
    sprite.GetCanvas().FillRect(Rect(1, 1, 3, 3));
    sprite.SetTransparentColor(key);
    sprite.SetTransparent(true);
    TBitmap dst;
    Blank(dst, 6, 6, pf24bit, clLime);
    dst.GetCanvas().Draw(1, 1, sprite);
    EXPECT_EQ(BoundsOf(dst, [](TColor c) { return c != clLime; }), Rect(2, 2, 4, 4)) << int(f);
    Blank(dst, 6, 6, pf24bit, clLime);
    dst.GetCanvas().StretchDraw(Rect(0, 0, 6, 6), sprite);
    EXPECT_EQ(Px(dst, 0, 0), clLime) << int(f);
    EXPECT_EQ(Px(dst, 5, 5), clLime) << int(f);
  }
}

TEST(PaletteRops, EightBitMasksAndInversionWorkOnEveryColour) {
  TBitmap probe(1, 1, pf8bit);
  ASSERT_EQ(probe.GetPalette().size(), 256u);
  EXPECT_EQ(probe.GetPalette().front(), clBlack);
  EXPECT_EQ(probe.GetPalette().back(), clWhite);
  // A colour of the cube (index well above 15) under the classic mask copy, and inversion.
  const TColor picture = RGB(51, 102, 204), background = RGB(204, 153, 51);
  TBitmap dst, mask, pic;
  Blank(dst, 6, 6, pf8bit, background);
  Blank(mask, 6, 6, pf1bit, clWhite);
  Blank(pic, 6, 6, pf24bit, clBlack);
  mask.GetCanvas().GetBrush().SetColor(clBlack);
  mask.GetCanvas().FillRect(Rect(1, 1, 3, 3));
  pic.GetCanvas().GetBrush().SetColor(picture);
  pic.GetCanvas().FillRect(Rect(1, 1, 3, 3));
  TCanvas& c = dst.GetCanvas();
  c.SetCopyMode(cmSrcAnd);
  c.Draw(0, 0, mask);
  c.SetCopyMode(cmSrcPaint);
  c.Draw(0, 0, pic);
  EXPECT_EQ(Px(dst, 1, 1), picture);
  EXPECT_EQ(Px(dst, 4, 4), background);
  TBitmap inv;
  Blank(inv, 2, 1, pf8bit, clBlack);
  inv.GetCanvas().SetPixels(1, 0, clWhite);
  inv.GetCanvas().SetCopyMode(cmDstInvert);
  inv.GetCanvas().CopyRect(Rect(0, 0, 2, 1), inv.GetCanvas(), Rect(0, 0, 2, 1));
  EXPECT_EQ(Px(inv, 0, 0), clWhite);
  EXPECT_EQ(Px(inv, 1, 0), clBlack);
}
