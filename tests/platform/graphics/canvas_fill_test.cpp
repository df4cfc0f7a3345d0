// Rectangle fills of every width: the block filler stores whole vector registers that overlap
// at the row ends, and must not touch a pixel beside the rectangle.
#include <gtest/gtest.h>

#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Blank;
using vek::test::BoundsOf;
using vek::test::CountIf;

TEST(Fills, EveryWidthCoversExactlyItsRectangle) {
  for (TPixelFormat f : {pf32bit, pf8bit})
    for (int32_t w = 1; w <= 70; ++w) {
      TBitmap b;
      Blank(b, 80, 5, f, clWhite);
      b.GetCanvas().GetBrush().SetColor(clBlue);
      b.GetCanvas().FillRect(Bounds(3 + w % 5, 1, w, 3));
      EXPECT_EQ(BoundsOf(b, [](TColor c) { return c == clBlue; }), Bounds(3 + w % 5, 1, w, 3)) << w;
      EXPECT_EQ(CountIf(b, [](TColor c) { return c == clBlue; }), 3 * w) << w;
      // Clipped at the right edge.
      b.GetCanvas().GetBrush().SetColor(clRed);
      b.GetCanvas().FillRect(Bounds(80 - w / 2, 0, w, 2));
      EXPECT_EQ(CountIf(b, [](TColor c) { return c == clRed; }), 2 * (w / 2)) << w;
    }
}
