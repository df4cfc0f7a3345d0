#pragma once
// Internal: scan conversion of polygons (included by raster.h).
#include <cmath>
#include <vector>

namespace vek::detail {

/// The first pixel whose centre (i + 0.5) is at or after v, kept in a safe integer range.
inline int32_t CeilCentre(double v) {
  double t = std::clamp(v - 0.5, -1.0e9, 1.0e9);
  int32_t i = int32_t(t);  // truncation; std::ceil is a library call without SSE4.1
  return i < t ? i + 1 : i;
}

template <class SpanFn>
void ScanPolygon(const PolyPoint* pts, size_t n, bool winding, int32_t clipTop, int32_t clipBottom, SpanFn&& span) {
  if (n < 3) return;
  // Edge positions are fixed point with 24 fractional bits, offset by half a pixel, so that
  // "first pixel whose centre is at or right of x" is a shift: ceil(x - 0.5).
  constexpr int kFrac = 24;
  constexpr double kOne = double(int64_t(1) << kFrac);
  constexpr int64_t kMask = (int64_t(1) << kFrac) - 1;
  struct Edge {
    int64_t x, slope;    // x - 0.5 at the current row centre, change per row
    int32_t yTop, yEnd;  // rows yTop..yEnd-1 cross this edge
    int32_t dir;
  };
  auto fixedOf = [&](double v) { return int64_t(std::clamp(v, -1.0e9, 1.0e9) * kOne); };
  std::vector<Edge> edges;
  edges.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    PolyPoint a = pts[i], b = pts[(i + 1) % n];
    if (a.Y == b.Y) continue;
    int32_t dir = 1;
    if (a.Y > b.Y) { std::swap(a, b); dir = -1; }
    // Rows whose centre y + 0.5 lies in [a.Y, b.Y).
    int32_t yTop = std::max(CeilCentre(a.Y), clipTop), yEnd = std::min(CeilCentre(b.Y), clipBottom);
    if (yTop >= yEnd) continue;
    double slope = (b.X - a.X) / (b.Y - a.Y);
    double x0 = a.X + (yTop + 0.5 - a.Y) * slope - 0.5;
    edges.push_back({fixedOf(x0), int64_t(std::clamp(slope, -2.0e9, 2.0e9) * kOne), yTop, yEnd, dir});
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.yTop < q.yTop; });
  struct Cross {
    int64_t x;
    int32_t dir;
  };
  std::vector<Edge*> active;
  std::vector<Cross> xs;
  active.reserve(n);
  xs.reserve(n);
  auto ceilPixel = [&](int64_t x) { return int32_t((x + kMask) >> kFrac); };
  size_t next = 0;
  int32_t y = edges[0].yTop;
  while (next < edges.size() || !active.empty()) {
    if (active.empty() && next < edges.size()) y = std::max(y, edges[next].yTop);
    while (next < edges.size() && edges[next].yTop <= y) active.push_back(&edges[next++]);
    xs.clear();
    for (size_t k = 0; k < active.size();) {
      Edge* e = active[k];
      if (e->yEnd <= y) {
        active[k] = active.back();
        active.pop_back();
        continue;
      }
      xs.push_back({e->x, e->dir});
      e->x += e->slope;
      ++k;
    }
    // Insertion sort: a handful of crossings, mostly in order from the previous row.
    for (size_t i = 1; i < xs.size(); ++i)
      for (size_t j = i; j > 0 && xs[j].x < xs[j - 1].x; --j) std::swap(xs[j], xs[j - 1]);
    if (winding) {
      int32_t count = 0;
      int64_t start = 0;
      for (const Cross& c : xs) {
        int32_t before = count;
        count += c.dir;
        if (before == 0 && count != 0) start = c.x;
        else if (before != 0 && count == 0) {
          int32_t a = ceilPixel(start), b = ceilPixel(c.x);
          if (a < b) span(y, a, b);
        }
      }
    } else {
      // Pixels whose centre x + 0.5 lies in [x(2k), x(2k+1)).
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        int32_t a = ceilPixel(xs[i].x), b = ceilPixel(xs[i + 1].x);
        if (a < b) span(y, a, b);
      }
    }
    ++y;
  }
}

} // namespace vek::detail
