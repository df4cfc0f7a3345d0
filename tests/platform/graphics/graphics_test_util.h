#pragma once
// Helpers of the graphics tests: pixel queries on bitmaps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

namespace vek::test {

/// The colour at (x, y) as the bitmap stores it.
inline TColor Px(const TBitmap& b, int32_t x, int32_t y) {
  uint32_t p = b.ScanLine(y)[x];
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

/// A white bitmap of the given size and format.
inline void Blank(TBitmap& b, int32_t w, int32_t h, TPixelFormat f = pf24bit, TColor bg = clWhite) {
  b.SetPixelFormat(f);
  b.SetSize(w, h);
  b.GetCanvas().GetBrush().SetColor(bg);
  b.GetCanvas().FillRect(Rect(0, 0, w, h));
}

/// The smallest rectangle holding every pixel for which pred holds (empty when none).
inline TRect BoundsOf(const TBitmap& b, const std::function<bool(TColor)>& pred) {
  TRect r{b.GetWidth(), b.GetHeight(), -1, -1};
  for (int32_t y = 0; y < b.GetHeight(); ++y)
    for (int32_t x = 0; x < b.GetWidth(); ++x)
      if (pred(Px(b, x, y))) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.Right < 0 ? TRect{} : r;
}

/// Number of pixels for which pred holds.
inline int CountIf(const TBitmap& b, const std::function<bool(TColor)>& pred) {
  int n = 0;
  for (int32_t y = 0; y < b.GetHeight(); ++y)
    for (int32_t x = 0; x < b.GetWidth(); ++x) n += pred(Px(b, x, y)) ? 1 : 0;
  return n;
}

/// All pixel words of a bitmap, row by row.
inline std::vector<uint32_t> Pixels(const TBitmap& b) {
  std::vector<uint32_t> v;
  for (int32_t y = 0; y < b.GetHeight(); ++y) v.insert(v.end(), b.ScanLine(y), b.ScanLine(y) + b.GetWidth());
  return v;
}

/// Rows as text ('#' where pred holds, '.' elsewhere), for readable shape expectations.
inline std::vector<std::string> Picture(const TBitmap& b, const std::function<bool(TColor)>& pred) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < b.GetHeight(); ++y) {
    std::string s;
    for (int32_t x = 0; x < b.GetWidth(); ++x) s += pred(Px(b, x, y)) ? '#' : '.';
    rows.push_back(s);
  }
  return rows;
}

} // namespace vek::test
