#pragma once
// Geometry value types of the graphics layer. Rectangles are half-open: a TRect covers the
// pixels Left..Right-1 and Top..Bottom-1, exactly what FillRect and Rectangle paint.
#include <algorithm>
#include <cstdint>

namespace vek {

/// A point in pixel coordinates (x to the right, y downward).
struct TPoint {
  int32_t X = 0; ///< horizontal coordinate
  int32_t Y = 0; ///< vertical coordinate
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

/// A width and height.
struct TSize {
  int32_t cx = 0; ///< width
  int32_t cy = 0; ///< height
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

/// A rectangle Left..Right-1 x Top..Bottom-1 (right and bottom edges are exclusive).
struct TRect {
  int32_t Left = 0;   ///< first column inside
  int32_t Top = 0;    ///< first row inside
  int32_t Right = 0;  ///< first column outside
  int32_t Bottom = 0; ///< first row outside

  /// Right - Left (negative when the rectangle is inverted).
  constexpr int32_t Width() const { return Right - Left; }
  /// Bottom - Top (negative when the rectangle is inverted).
  constexpr int32_t Height() const { return Bottom - Top; }
  /// True when no pixel lies inside (width or height <= 0).
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  /// True when the pixel p lies inside (right and bottom edges excluded).
  constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  /// The common part of both rectangles; an empty result is (0,0,0,0).
  constexpr TRect Intersect(const TRect& o) const {
    TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
  }
  /// The rectangle moved by (dx, dy).
  constexpr TRect Offset(int32_t dx, int32_t dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  /// The rectangle grown by dx on the left and right and dy on the top and bottom (shrunk when negative).
  constexpr TRect Inflate(int32_t dx, int32_t dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
  /// The top-left corner.
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  /// The bottom-right corner (exclusive).
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

/// TPoint{x, y}.
constexpr TPoint Point(int32_t x, int32_t y) { return {x, y}; }
/// TRect{left, top, right, bottom}.
constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }
/// The rectangle at (left, top) with the given width and height.
constexpr TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, left + width, top + height};
}
/// True when p lies inside r (right and bottom edges excluded).
constexpr bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }
/// True when no pixel lies inside r.
constexpr bool IsRectEmpty(const TRect& r) { return r.IsEmpty(); }
/// Stores the common part of a and b in dest; returns false (dest = 0,0,0,0) when they do not meet.
inline bool IntersectRect(TRect& dest, const TRect& a, const TRect& b) {
  dest = a.Intersect(b);
  return !dest.IsEmpty();
}
/// Stores the smallest rectangle holding a and b in dest (an empty one is ignored); false when both are empty.
inline bool UnionRect(TRect& dest, const TRect& a, const TRect& b) {
  if (a.IsEmpty()) { dest = b.IsEmpty() ? TRect{} : b; return !b.IsEmpty(); }
  if (b.IsEmpty()) { dest = a; return true; }
  dest = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
  return true;
}
/// Grows r by dx left and right and by dy top and bottom (shrinks when negative).
inline void InflateRect(TRect& r, int32_t dx, int32_t dy) { r = r.Inflate(dx, dy); }
/// Moves r by (dx, dy).
inline void OffsetRect(TRect& r, int32_t dx, int32_t dy) { r = r.Offset(dx, dy); }

} // namespace vek
