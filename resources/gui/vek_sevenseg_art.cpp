// The segment images of the seven-segment display: monochrome, black shape on white, drawn
// as polygons so that the display's flood fills find one closed area per shape.
#include <cstdint>
#include <vector>

#include "platform/controls/resources.h"
#include "platform/graphics/canvas.h"

namespace vek {
namespace {

void Begin(TBitmap& b, int32_t w, int32_t h) {
  b.SetPixelFormat(pf1bit);
  b.SetSize(w, h);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(clWhite);
  c.FillRect(Rect(0, 0, w, h));
  c.GetBrush().SetColor(clBlack);
  c.GetPen().SetColor(clBlack);
}

// Octagon inside the box (x, y, x + w, y + h) with corners cut by k pixels.
void Octagon(TCanvas& c, int32_t x, int32_t y, int32_t w, int32_t h, int32_t k) {
  c.Polygon({{x + k, y}, {x + w - 1 - k, y}, {x + w - 1, y + k}, {x + w - 1, y + h - 1 - k},
             {x + w - 1 - k, y + h - 1}, {x + k, y + h - 1}, {x, y + h - 1 - k}, {x, y + k}});
}

// A bar leaning right: its centre line runs from (cxTop, y0) to (cxTop - lean, y1), half
// width hw, pointed ends of length tip.
void LeaningBar(TCanvas& c, double cxTop, double lean, int32_t y0, int32_t y1, int32_t hw, int32_t tip) {
  auto cx = [&](double y) { return static_cast<int32_t>(cxTop - lean * (y - y0) / (y1 - y0) + 0.5); };
  c.Polygon({{cx(y0), y0}, {cx(y0 + tip) + hw, y0 + tip}, {cx(y1 - tip) + hw, y1 - tip}, {cx(y1), y1},
             {cx(y1 - tip) - hw, y1 - tip}, {cx(y0 + tip) - hw, y0 + tip}});
}

// A horizontal bar with pointed ends, centred on row cy, from x0 to x1.
void FlatBar(TCanvas& c, int32_t x0, int32_t x1, int32_t cy, int32_t hh) {
  c.Polygon({{x0, cy}, {x0 + hh, cy - hh}, {x1 - hh, cy - hh}, {x1, cy}, {x1 - hh, cy + hh}, {x0 + hh, cy + hh}});
}

const bool kVert = RegisterBitmapResource("SEGVERT", [](TBitmap& b) {
  Begin(b, 68, 190);
  LeaningBar(b.GetCanvas(), 50, 32, 2, 187, 18, 17);
});

const bool kHorz = RegisterBitmapResource("SEGHORZ", [](TBitmap& b) {
  Begin(b, 200, 38);
  FlatBar(b.GetCanvas(), 3, 196, 19, 18);
});

const bool kDot = RegisterBitmapResource("SEGDOT", [](TBitmap& b) {
  Begin(b, 38, 38);
  Octagon(b.GetCanvas(), 3, 3, 32, 32, 9);
});

const bool kPlus = RegisterBitmapResource("SEGPLUS", [](TBitmap& b) {
  Begin(b, 200, 190);
  FlatBar(b.GetCanvas(), 3, 196, 95, 18);
  LeaningBar(b.GetCanvas(), 116, 32, 10, 180, 18, 17);
});

const bool kColon = RegisterBitmapResource("SEGCOLON", [](TBitmap& b) {
  Begin(b, 68, 190);
  Octagon(b.GetCanvas(), 34, 2, 32, 32, 9);
  Octagon(b.GetCanvas(), 2, 156, 32, 32, 9);
});

const bool kDeg = RegisterBitmapResource("SEGDEG", [](TBitmap& b) {
  Begin(b, 160, 138);
  TCanvas& c = b.GetCanvas();
  Octagon(c, 2, 2, 156, 134, 40);
  c.GetBrush().SetColor(clWhite);
  c.GetPen().SetColor(clWhite);
  Octagon(c, 46, 40, 68, 58, 18);
});

} // namespace
} // namespace vek
