#pragma once
// Pixel queries the tests share: the colour at a point, bounds and counts of the pixels that
// match, the ink on a background, and text pictures of a shape. Colours are compared as the
// bitmap stores them (RGB, quantised to its pixel format); helpers that take a colour
// quantise it the same way, so clBtnFace or clRed match what a pf8bit bitmap holds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color.h"
#include "platform/graphics/types.h"

namespace vek::test {

/// A test on one pixel colour.
using TPixelTest = std::function<bool(TColor)>;

/// The colour at (x, y) as the bitmap stores it (RGB as a TColor).
TColor Px(const TBitmap& b, int32_t x, int32_t y);

/// Makes b a Width x Height bitmap of the format f filled with bg.
void Blank(TBitmap& b, int32_t w, int32_t h, TPixelFormat f = pf24bit, TColor bg = clWhite);

/// The smallest rectangle (exclusive right and bottom) holding every pixel for which pred
/// holds; an empty TRect{} when none does.
TRect BoundsOf(const TBitmap& b, const TPixelTest& pred);
/// The same within the rectangle Within only (cut to the bitmap).
TRect BoundsOf(const TBitmap& b, const TPixelTest& pred, const TRect& Within);
/// The bounds of the pixels of colour c.
TRect BoundsOfColor(const TBitmap& b, TColor c);
/// The bounds of the pixels of colour c within Within.
TRect BoundsOfColor(const TBitmap& b, TColor c, const TRect& Within);
/// The bounds of the ink: every pixel that differs from the background colour.
TRect InkBounds(const TBitmap& b, TColor background);

/// Number of pixels for which pred holds.
int CountIf(const TBitmap& b, const TPixelTest& pred);
/// Number of pixels within Within for which pred holds.
int CountIf(const TBitmap& b, const TPixelTest& pred, const TRect& Within);
/// Number of pixels of colour c.
int CountColor(const TBitmap& b, TColor c);
/// Number of pixels of colour c within Within.
int CountColor(const TBitmap& b, TColor c, const TRect& Within);
/// Number of pixels of colour c in column x.
int CountInColumn(const TBitmap& b, int32_t x, TColor c);
/// Number of pixels of colour c in row y.
int CountInRow(const TBitmap& b, int32_t y, TColor c);
/// True when at least one pixel has colour c.
bool HasColor(const TBitmap& b, TColor c);

/// Number of positions where a and b differ (pixels outside the smaller of two sizes count as differing).
int DifferingPixels(const TBitmap& a, const TBitmap& b);
/// The largest difference of one channel (red, green or blue) between two colours, 0..255.
int ChannelDifference(TColor a, TColor b);
/// Number of positions within Within (cut to both bitmaps) where a and b differ.
int DifferingPixels(const TBitmap& a, const TBitmap& b, const TRect& Within);

/// All pixel words of a bitmap, row by row.
std::vector<uint32_t> Pixels(const TBitmap& b);
/// Rows as text ('#' where pred holds, '.' elsewhere), for readable shape expectations.
std::vector<std::string> Picture(const TBitmap& b, const TPixelTest& pred);

} // namespace vek::test
