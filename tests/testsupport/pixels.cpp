/*
 * Reads bitmaps pixel by pixel so that tests can measure what was drawn. Word fetches a pixel with
 * red above green above blue, resolving palette indexes, and Px reorders that into a TColor. The
 * bounds, count and picture helpers scan through Px, while both DifferingPixels overloads compare
 * the words themselves. Colour searches put the wanted colour through QuantizeColor once, then
 * test for equality. Bounds and count overloads without a rectangle forward to those with one,
 * which clip it to the bitmap.
 */
#include "tests/testsupport/pixels.h"

#include <algorithm>
#include <cstdlib>


namespace vek::test {

namespace {
// The pixel word at (x, y) of any format (palette bitmaps through their palette).
uint32_t Word(const TBitmap& b, int32_t x, int32_t y) {
  if (!b.IsIndexed()) return b.ScanLine(y)[x];
  // The mask keeps the index inside the palette and relies on a power-of-two size: with 16
  // entries, index 18 reads entry 2.
  const TColor c = b.GetPalette()[b.IndexLine(y)[x] & (b.GetPalette().size() - 1)];
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
} // namespace

TColor Px(const TBitmap& b, int32_t x, int32_t y) {
  const uint32_t p = Word(b, x, y);
  // Swaps red and blue and drops the top byte: the word 0xFF8000 becomes the TColor 0x0080FF.
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

void Blank(TBitmap& b, int32_t w, int32_t h, TPixelFormat f, TColor bg) {
  b.SetPixelFormat(f);
  b.SetSize(w, h);
  b.GetCanvas().GetBrush().SetColor(bg);
  // The fill covers the whole new size, so no earlier content remains; the canvas brush keeps bg
  // afterwards.
  b.GetCanvas().FillRect(Rect(0, 0, w, h));
}

TRect BoundsOf(const TBitmap& b, const TPixelTest& pred, const TRect& Within) {
  const TRect area = Within.Intersect(Rect(0, 0, b.GetWidth(), b.GetHeight()));
  // Starts inside out, so the first match sets all four sides: a lone match at (3, 5) gives {3, 5,
  // 4, 6}.
  TRect r{area.Right, area.Bottom, -1, -1};
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    for (int32_t x = area.Left; x < area.Right; ++x)
      if (pred(Px(b, x, y))) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  // Clipping keeps x at 0 or above, so any match makes Right at least 1 and -1 can only mean no
  // match.
  return r.Right < 0 ? TRect{} : r;
}

TRect BoundsOf(const TBitmap& b, const TPixelTest& pred) {
  return BoundsOf(b, pred, Rect(0, 0, b.GetWidth(), b.GetHeight()));
}

TRect BoundsOfColor(const TBitmap& b, TColor c, const TRect& Within) {
  const TColor want = b.QuantizeColor(c);
  return BoundsOf(b, [want](TColor p) { return p == want; }, Within);
}

TRect BoundsOfColor(const TBitmap& b, TColor c) { return BoundsOfColor(b, c, Rect(0, 0, b.GetWidth(), b.GetHeight())); }

TRect InkBounds(const TBitmap& b, TColor background) {
  const TColor bg = b.QuantizeColor(background);
  return BoundsOf(b, [bg](TColor p) { return p != bg; });
}

int CountIf(const TBitmap& b, const TPixelTest& pred, const TRect& Within) {
  const TRect area = Within.Intersect(Rect(0, 0, b.GetWidth(), b.GetHeight()));
  int n = 0;
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    for (int32_t x = area.Left; x < area.Right; ++x) n += pred(Px(b, x, y)) ? 1 : 0;
  return n;
}

int CountIf(const TBitmap& b, const TPixelTest& pred) { return CountIf(b, pred, Rect(0, 0, b.GetWidth(), b.GetHeight())); }

int CountColor(const TBitmap& b, TColor c, const TRect& Within) {
  const TColor want = b.QuantizeColor(c);
  return CountIf(b, [want](TColor p) { return p == want; }, Within);
}

int CountColor(const TBitmap& b, TColor c) { return CountColor(b, c, Rect(0, 0, b.GetWidth(), b.GetHeight())); }

// Unlike the rectangle helpers this does not clip, so x must be a column of the bitmap.
int CountInColumn(const TBitmap& b, int32_t x, TColor c) {
  const TColor want = b.QuantizeColor(c);
  int n = 0;
  for (int32_t y = 0; y < b.GetHeight(); ++y) n += Px(b, x, y) == want ? 1 : 0;
  return n;
}

// Here y must be a valid row, for the same reason.
int CountInRow(const TBitmap& b, int32_t y, TColor c) {
  const TColor want = b.QuantizeColor(c);
  int n = 0;
  for (int32_t x = 0; x < b.GetWidth(); ++x) n += Px(b, x, y) == want ? 1 : 0;
  return n;
}

bool HasColor(const TBitmap& b, TColor c) {
  const TColor want = b.QuantizeColor(c);
  for (int32_t y = 0; y < b.GetHeight(); ++y)
    for (int32_t x = 0; x < b.GetWidth(); ++x)
      if (Px(b, x, y) == want) return true;
  return false;
}

int DifferingPixels(const TBitmap& a, const TBitmap& b) {
  const int32_t w = std::min(a.GetWidth(), b.GetWidth());
  const int32_t h = std::min(a.GetHeight(), b.GetHeight());
  // Counts the area outside the overlap first: 4x3 against 3x5 overlaps in 3x3, so 12 + 15 - 18 =
  // 9 positions differ before any pixel is compared.
  int n = a.GetWidth() * a.GetHeight() + b.GetWidth() * b.GetHeight() - 2 * w * h;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) n += Word(a, x, y) != Word(b, x, y) ? 1 : 0;
  return n;
}

// Takes the largest channel gap, not the sum: gaps of 6, 8 and 2 give 8.
int ChannelDifference(TColor a, TColor b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

int DifferingPixels(const TBitmap& a, const TBitmap& b, const TRect& Within) {
  const TRect area = Within.Intersect(Rect(0, 0, std::min(a.GetWidth(), b.GetWidth()), std::min(a.GetHeight(), b.GetHeight())));
  int n = 0;
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    for (int32_t x = area.Left; x < area.Right; ++x) n += Word(a, x, y) != Word(b, x, y) ? 1 : 0;
  return n;
}

std::vector<uint32_t> Pixels(const TBitmap& b) {
  std::vector<uint32_t> v;
  // One buffer of a full row's width serves every ReadLine call; its content is copied out before
  // the next row overwrites it.
  std::vector<uint32_t> row(size_t(b.GetWidth()));
  for (int32_t y = 0; y < b.GetHeight(); ++y) {
    b.ReadLine(y, row.data());
    v.insert(v.end(), row.begin(), row.end());
  }
  return v;
}

std::vector<std::string> Picture(const TBitmap& b, const TPixelTest& pred) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < b.GetHeight(); ++y) {
    std::string s;
    for (int32_t x = 0; x < b.GetWidth(); ++x) s += pred(Px(b, x, y)) ? '#' : '.';
    rows.push_back(s);
  }
  return rows;
}

} // namespace vek::test
