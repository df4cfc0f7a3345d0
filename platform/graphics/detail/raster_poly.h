#pragma once
// Internal: scan conversion of polygons (included by raster.h).
#include <cmath>
#include <vector>

namespace vek::detail {

/// The first pixel whose centre (i + 0.5) is at or after v, kept in a safe integer range.
inline int32_t CeilCentre(double v) {
  double c = std::ceil(v - 0.5);
  return int32_t(std::clamp(c, -1.0e9, 1.0e9));
}

template <class SpanFn>
void ScanPolygon(const PolyPoint* pts, size_t n, bool winding, int32_t clipTop, int32_t clipBottom, SpanFn&& span) {
  if (n < 3) return;
  struct Edge {
    double x0, y0, x1, y1, slope;
    int dir;
  };
  std::vector<Edge> edges;
  edges.reserve(n);
  double minY = pts[0].Y, maxY = pts[0].Y;
  for (size_t i = 0; i < n; ++i) {
    PolyPoint a = pts[i], b = pts[(i + 1) % n];
    minY = std::min(minY, a.Y);
    maxY = std::max(maxY, a.Y);
    if (a.Y == b.Y) continue;
    int dir = 1;
    if (a.Y > b.Y) { std::swap(a, b); dir = -1; }
    edges.push_back({a.X, a.Y, b.X, b.Y, (b.X - a.X) / (b.Y - a.Y), dir});
  }
  // Rows whose centre y + 0.5 lies in [minY, maxY).
  int32_t y0 = std::max<int32_t>(clipTop, CeilCentre(minY));
  int32_t y1 = std::min<int32_t>(clipBottom, CeilCentre(maxY));
  struct Cross {
    double x;
    int dir;
  };
  std::vector<Cross> xs;
  for (int32_t y = y0; y < y1; ++y) {
    double cy = y + 0.5;
    xs.clear();
    for (const Edge& e : edges)
      if (cy >= e.y0 && cy < e.y1) xs.push_back({e.x0 + (cy - e.y0) * e.slope, e.dir});
    std::sort(xs.begin(), xs.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
    int count = 0;
    double start = 0;
    for (const Cross& c : xs) {
      bool was = winding ? count != 0 : (count & 1) != 0;
      count += winding ? c.dir : 1;
      bool now = winding ? count != 0 : (count & 1) != 0;
      if (!was && now) {
        start = c.x;
      } else if (was && !now) {
        // Pixels whose centre x + 0.5 lies in [start, c.x).
        int32_t a = CeilCentre(start);
        int32_t b = CeilCentre(c.x);
        if (a < b) span(y, a, b);
      }
    }
  }
}

} // namespace vek::detail
