// Artwork of TColorSwatch: the checkerboard of "no colour", drawn in code and registered by
// name. (A package's artwork lives in resources/<package>/; an example keeps it beside its code.)
#include "examples/guide_control/swatch.h"
#include "platform/controls/resources.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

namespace vek {
namespace {

const bool kCheckerRegistered = RegisterBitmapResource(kSwatchCheckerResource, [](TBitmap& b) {
  b.SetPixelFormat(pf24bit);
  b.SetSize(8, 8);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clWhite);
  c.FillRect(Rect(0, 0, 8, 8));
  c.GetBrush().SetColor(clSilver);
  c.FillRect(Rect(0, 0, 4, 4));
  c.FillRect(Rect(4, 4, 8, 8));
});

} // namespace
} // namespace vek
