// The check-box pictures of the numeric table editor's "Data Read-Only" menu item: a 13 x 13
// box, white inside a grey frame, with a black tick in "CHECKEDBOX". Every pixel is drawn, so
// the pictures need no transparent colour.
#include <cstdint>

#include "platform/controls/resources.h"
#include "platform/graphics/canvas.h"

namespace vek {
namespace {

constexpr int32_t kBoxSize = 13;

void Box(TBitmap& b) {
  b.SetPixelFormat(pf24bit);
  b.SetSize(kBoxSize, kBoxSize);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(TColor(0x808080));
  c.FillRect(Rect(0, 0, kBoxSize, kBoxSize));
  c.GetBrush().SetColor(clWhite);
  c.FillRect(Rect(1, 1, kBoxSize - 1, kBoxSize - 1));
}

const bool kEmptyBox = RegisterBitmapResource("EMPTYBOX", [](TBitmap& b) { Box(b); });

const bool kCheckedBox = RegisterBitmapResource("CHECKEDBOX", [](TBitmap& b) {
  Box(b);
  TCanvas& c = b.GetCanvas();
  c.GetPen().SetColor(clBlack);
  // a tick three pixels thick: down from (3, 5) to (5, 7), up to (10, 2)
  for (int32_t k = 0; k < 3; ++k) {
    c.MoveTo(3, 5 + k);
    c.LineTo(5, 7 + k);
    c.LineTo(10, 2 + k);
  }
});

} // namespace
} // namespace vek
