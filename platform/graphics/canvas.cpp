// TCanvas: state, clipping, lines and shapes.
//
// Index: [state] construction, origin and clip - [lines] Bresenham, patterns, wide lines -
// [shapes] rectangles, row-interval shapes (ellipse, rounded rectangle), masks (arc, pie,
// chord), polygons - [pixels].
#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/graphics/detail/raster.h"

namespace vek {

using detail::Painter;

// [state] ------------------------------------------------------------------------------

TCanvas::TCanvas() = default;
TCanvas::TCanvas(TBitmap* target) : target_(target) {}
TCanvas::~TCanvas() = default;

void TCanvas::SetPixelsPerInch(int32_t Ppi) { pixelsPerInch_ = std::clamp(Ppi, 1, 4800); }

TCanvasStateSaver::TCanvasStateSaver(TCanvas& Canvas)
    : canvas_(Canvas), copyMode_(Canvas.copyMode_), stretchMode_(Canvas.stretchMode_),
      polyFillMode_(Canvas.polyFillMode_), penPos_(Canvas.penPos_), origin_(Canvas.origin_), limit_(Canvas.limit_),
      hasLimit_(Canvas.hasLimit_), clip_(Canvas.clip_), hasClip_(Canvas.hasClip_) {
  pen_.Assign(Canvas.pen_);
  brush_.Assign(Canvas.brush_);
  font_.Assign(Canvas.font_);
}

TCanvasStateSaver::~TCanvasStateSaver() { Restore(); }

void TCanvasStateSaver::Restore() {
  canvas_.pen_.Assign(pen_);
  canvas_.brush_.Assign(brush_);
  canvas_.font_.Assign(font_);
  canvas_.copyMode_ = copyMode_;
  canvas_.stretchMode_ = stretchMode_;
  canvas_.polyFillMode_ = polyFillMode_;
  canvas_.penPos_ = penPos_;
  canvas_.origin_ = origin_;
  canvas_.limit_ = limit_;
  canvas_.hasLimit_ = hasLimit_;
  canvas_.clip_ = clip_;
  canvas_.hasClip_ = hasClip_;
}

void TCanvas::SetTarget(TBitmap* target) {
  target_ = target;
  origin_ = {};
  hasLimit_ = false;
  hasClip_ = false;
}

void TCanvas::SetOrigin(int32_t x, int32_t y) { origin_ = {x, y}; }

TRect TCanvas::GetClipLimit() const {
  if (hasLimit_) return limit_;
  return target_ ? TRect{0, 0, target_->GetWidth(), target_->GetHeight()} : TRect{};
}

void TCanvas::SetClipLimit(const TRect& r) {
  limit_ = r;
  hasLimit_ = true;
}

void TCanvas::ClearClipLimit() { hasLimit_ = false; }

TRect TCanvas::GetClipRect() const {
  TRect d = CanvasAccess::DeviceClip(*this);
  return d.IsEmpty() ? TRect{} : d.Offset(-origin_.X, -origin_.Y);
}

void TCanvas::SetClipRect(const TRect& r) {
  clip_ = r;
  hasClip_ = true;
}

void TCanvas::ClearClipRect() { hasClip_ = false; }

TSize TCanvas::GetSize() const {
  if (!target_) return {};
  TRect r = hasLimit_ ? limit_ : TRect{0, 0, target_->GetWidth(), target_->GetHeight()};
  return {r.Width(), r.Height()};
}

// [lines] ------------------------------------------------------------------------------

namespace {

struct DashPattern {
  const uint8_t* runs;
  int count;
  uint32_t period;
};

DashPattern PatternOf(TPenStyle s) {
  static const uint8_t dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6}, dashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (s) {
    case psDash: return {dash, 2, 24};
    case psDot: return {dot, 2, 6};
    case psDashDot: return {dashDot, 4, 24};
    case psDashDotDot: return {dashDotDot, 6, 24};
    default: return {nullptr, 0, 0};
  }
}

bool PatternOn(const DashPattern& p, uint32_t phase) {
  uint32_t t = phase % p.period;
  for (int i = 0; i < p.count; ++i) {
    if (t < p.runs[i]) return (i & 1) == 0;
    t -= p.runs[i];
  }
  return false;
}

__extension__ typedef __int128 Int128;

// Pixels of a one-pixel line from (x0, y0) towards (x1, y1), the end excluded; plot(x, y, step).
// Only the steps whose major coordinate lies inside clip are visited (the minor coordinate
// of the first one comes from the closed form of the error term), so a line from far outside
// costs no more than its visible part. Ties step the minor axis only when moving backwards
// along the major axis, which makes a line and its reverse cover mirrored pixel sets.
template <class Plot>
int64_t Bresenham(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const TRect& clip, Plot&& plot) {
  int64_t dx = std::abs(int64_t(x1) - x0), dy = std::abs(int64_t(y1) - y0);
  int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  bool xMajor = dx >= dy;
  int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int32_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
  int32_t sm = xMajor ? sx : sy, sn = xMajor ? sy : sx;
  int64_t lo = xMajor ? clip.Left : clip.Top, hi = xMajor ? clip.Right : clip.Bottom;  // [lo, hi)
  // Steps i in [0, major) with m0 + sm * i in [lo, hi).
  int64_t iLo, iHi;
  if (sm > 0) { iLo = lo - m0; iHi = hi - m0; }
  else { iLo = m0 - (hi - 1); iHi = m0 - lo + 1; }
  iLo = std::max<int64_t>(iLo, 0);
  iHi = std::min<int64_t>(iHi, major);
  if (iLo >= iHi) return major;
  bool tieUp = sm < 0;
  Int128 num = Int128(2) * minor * iLo + major - (tieUp ? 0 : 1);
  int64_t k = major ? int64_t(num / (Int128(2) * major)) : 0;
  int64_t err = int64_t(Int128(2) * minor * (iLo + 1) - major - Int128(2) * major * k);
  int64_t m = m0 + sm * iLo, n = n0 + sn * k;
  for (int64_t i = iLo; i < iHi; ++i) {
    if (xMajor) plot(int32_t(m), int32_t(n), i);
    else plot(int32_t(n), int32_t(m), i);
    if (err > 0 || (err == 0 && tieUp)) { n += sn; err -= 2 * major; }
    err += 2 * minor;
    m += sm;
  }
  return major;
}

// The x interval of pixel centres on row centre cy within radius r of segment a-b (a capsule);
// returns false when the row misses it.
bool CapsuleRow(double ax, double ay, double bx, double by, double r, double cy, double& lo, double& hi) {
  lo = 1e300;
  hi = -1e300;
  auto disc = [&](double px, double py) {
    double dy = cy - py;
    if (dy * dy > r * r) return;
    double dx = std::sqrt(r * r - dy * dy);
    lo = std::min(lo, px - dx);
    hi = std::max(hi, px + dx);
  };
  disc(ax, ay);
  disc(bx, by);
  double vx = bx - ax, vy = by - ay, len = std::hypot(vx, vy);
  if (len > 0) {
    double nx = -vy / len * r, ny = vx / len * r;
    double qx[4] = {ax + nx, bx + nx, bx - nx, ax - nx}, qy[4] = {ay + ny, by + ny, by - ny, ay - ny};
    for (int i = 0; i < 4; ++i) {
      int j = (i + 1) % 4;
      double y0 = qy[i], y1 = qy[j];
      if ((cy < std::min(y0, y1)) || (cy > std::max(y0, y1))) continue;
      double x = y0 == y1 ? qx[i] : qx[i] + (cy - y0) * (qx[j] - qx[i]) / (y1 - y0);
      if (y0 == y1) {
        lo = std::min({lo, qx[i], qx[j]});
        hi = std::max({hi, qx[i], qx[j]});
      } else {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
  }
  return lo <= hi;
}

// Paints a line of width > 1 as a capsule around the segment (round ends), each pixel once.
void WideLine(Painter& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width) {
  double r = width / 2.0;
  double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
  int32_t top = std::max(p.Clip().Top, detail::CeilCentre(std::min(ay, by) - r));
  int32_t bottom = std::min(p.Clip().Bottom, detail::CeilCentre(std::max(ay, by) + r));
  for (int32_t y = top; y < bottom; ++y) {
    double lo, hi;
    if (!CapsuleRow(ax, ay, bx, by, r, y + 0.5, lo, hi)) continue;
    p.Span(y, detail::CeilCentre(lo), detail::CeilCentre(hi));
  }
}

uint8_t PenRop(const TPen& pen) { return static_cast<uint8_t>(pen.GetMode()); }

} // namespace

void TCanvas::MoveTo(int32_t x, int32_t y) {
  penPos_ = {x, y};
  dashPhase_ = 0;
}

// Draws one line in device coordinates with the canvas pen (end excluded for width 1).
static void DrawLineDevice(TCanvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  TBitmap* bmp = CanvasAccess::Target(c);
  const TPen& pen = c.GetPen();
  if (!bmp || pen.GetStyle() == psClear) return;
  TRect clip = CanvasAccess::DeviceClip(c);
  if (clip.IsEmpty()) return;
  Painter p(*bmp, clip, pen.GetColor(), PenRop(pen));
  if (pen.GetWidth() > 1) {
    WideLine(p, x0, y0, x1, y1, pen.GetWidth());
    return;
  }
  DashPattern dash = PatternOf(pen.GetStyle());
  if (!dash.runs) {
    if (y0 == y1) {  // horizontal: one span
      if (x1 >= x0) p.Span(y0, x0, x1);
      else p.Span(y0, int32_t(std::min<int64_t>(int64_t(x1) + 1, INT32_MAX)), int32_t(std::min<int64_t>(int64_t(x0) + 1, INT32_MAX)));
      return;
    }
    int64_t minX = std::min(x0, x1), maxX = std::max(x0, x1), minY = std::min(y0, y1), maxY = std::max(y0, y1);
    if (minX >= clip.Left && maxX < clip.Right && minY >= clip.Top && maxY < clip.Bottom) {
      if (uint32_t* words = p.PlainWords()) {  // the common line: surface, stride and colour in registers
        const size_t stride = p.Stride();
        const uint32_t color = p.ColorWord();
        Bresenham(x0, y0, x1, y1, clip,
                  [=](int32_t x, int32_t y, int64_t) { words[size_t(y) * stride + size_t(x)] = color; });
        return;
      }
      Bresenham(x0, y0, x1, y1, clip, [&](int32_t x, int32_t y, int64_t) { p.PixelUnclipped(x, y); });
    } else if (maxX >= clip.Left && minX < clip.Right && maxY >= clip.Top && minY < clip.Bottom) {
      Bresenham(x0, y0, x1, y1, clip, [&](int32_t x, int32_t y, int64_t) { p.Pixel(x, y); });
    }
    return;
  }
  // Patterned line: gaps take the brush colour when the background is opaque.
  const TBrush& brush = c.GetBrush();
  bool opaque = brush.GetStyle() != bsClear;
  Painter gap(*bmp, clip, brush.GetColor(), 4);
  uint32_t& phase = CanvasAccess::DashPhase(c);
  uint32_t start = phase;
  int64_t steps = Bresenham(x0, y0, x1, y1, clip, [&](int32_t x, int32_t y, int64_t i) {
    if (PatternOn(dash, start + uint32_t(i % dash.period))) p.Pixel(x, y);
    else if (opaque) gap.Pixel(x, y);
  });
  phase = uint32_t((start + uint64_t(steps)) % dash.period);
}

void TCanvas::LineTo(int32_t x, int32_t y) {
  DrawLineDevice(*this, penPos_.X + origin_.X, penPos_.Y + origin_.Y, x + origin_.X, y + origin_.Y);
  penPos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (points.empty()) return;
  TPoint saved = penPos_;
  uint32_t savedPhase = dashPhase_;
  dashPhase_ = 0;
  for (size_t i = 1; i < points.size(); ++i)
    DrawLineDevice(*this, points[i - 1].X + origin_.X, points[i - 1].Y + origin_.Y, points[i].X + origin_.X,
                   points[i].Y + origin_.Y);
  penPos_ = saved;
  dashPhase_ = savedPhase;
}

// [shapes] -----------------------------------------------------------------------------

namespace {

struct Box {
  int32_t l, t, r, b;
};

// Shapes beyond +-2^29 pixels are clamped there: far outside any surface, and the box
// arithmetic (widths, pen growth) stays inside 32 bits.
constexpr int32_t kShapeLimit = 1 << 29;
int32_t Clamp(int32_t v) { return std::clamp(v, -kShapeLimit, kShapeLimit); }

Box Normalize(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  x1 = Clamp(x1); x2 = Clamp(x2); y1 = Clamp(y1); y2 = Clamp(y2);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void FillBox(Painter& p, int32_t l, int32_t t, int32_t r, int32_t b) { p.Block(l, t, r, b); }

// Painters for the outline (pen) and the inside (brush) of a closed shape; either may be absent.
struct ShapeTools {
  TBitmap* bmp = nullptr;
  TRect clip;
  bool pen = false, brush = false;
  int32_t width = 1;
  bool insideFrame = false;
  bool patterned = false;
};

ShapeTools Tools(const TCanvas& c) {
  ShapeTools t;
  t.bmp = CanvasAccess::Target(c);
  if (!t.bmp) return t;
  t.clip = CanvasAccess::DeviceClip(c);
  if (t.clip.IsEmpty()) { t.bmp = nullptr; return t; }
  t.pen = c.GetPen().GetStyle() != psClear;
  t.brush = c.GetBrush().GetStyle() != bsClear;
  t.width = std::min(c.GetPen().GetWidth(), 1 << 16);
  t.insideFrame = c.GetPen().GetStyle() == psInsideFrame;
  t.patterned = t.width == 1 && PatternOf(c.GetPen().GetStyle()).runs != nullptr;
  return t;
}

Painter PenPainter(const TCanvas& c, const ShapeTools& t) {
  return Painter(*t.bmp, t.clip, c.GetPen().GetColor(), PenRop(c.GetPen()));
}
Painter BrushPainter(const TCanvas& c, const ShapeTools& t) {
  TBrushStyle s = c.GetBrush().GetStyle();
  return Painter(*t.bmp, t.clip, c.GetBrush().GetColor(), 4, s == bsClear ? bsSolid : s);
}

// Row-interval shape: rows t..b-1, row y covering lo[y-t]..hi[y-t] (inclusive; lo > hi = empty).
struct Rows {
  int32_t top = 0;
  std::vector<int32_t> lo, hi;
  bool Has(size_t i) const { return i < lo.size() && lo[i] <= hi[i]; }
};

// The last pixel whose centre (i + 0.5) is at or before v.
int32_t FloorCentre(double v) { return int32_t(std::clamp(std::floor(v - 0.5), -1.0e9, 1.0e9)); }

// Rows of the ellipse inscribed in box (pixel (i, j) is inside when its centre is).
// Only rows y0..y1-1 are computed (the clip rows plus one on each side for the outline rule).
Rows EllipseRows(Box bx, int32_t y0, int32_t y1) {
  Rows rows;
  int32_t first = std::max(bx.t, y0), last = std::min(bx.b, y1);
  rows.top = first;
  int32_t h = last - first;
  if (h <= 0 || bx.r <= bx.l) return rows;
  rows.lo.resize(size_t(h));
  rows.hi.resize(size_t(h));
  double a = (double(bx.r) - bx.l) / 2.0, b = (double(bx.b) - bx.t) / 2.0;
  double cx = (double(bx.l) + bx.r) / 2.0, cy = (double(bx.t) + bx.b) / 2.0;
  for (int32_t j = 0; j < h; ++j) {
    double dy = (first + j + 0.5 - cy) / b;
    double q = 1.0 - dy * dy;
    if (q < 0) { rows.lo[size_t(j)] = 1; rows.hi[size_t(j)] = 0; continue; }
    // At least the middle pixel(s) of every row, so that thin ellipses still touch all four
    // sides of their box.
    double hw = std::max(a * std::sqrt(q), std::min(a, 0.5)) + 1e-9;
    int32_t lo = std::max(bx.l, detail::CeilCentre(cx - hw));
    int32_t hi = std::min(bx.r - 1, FloorCentre(cx + hw));
    rows.lo[size_t(j)] = lo;
    rows.hi[size_t(j)] = hi;
  }
  return rows;
}

// Rows of a rectangle with corners rounded by an ellipse of cw x ch.
Rows RoundRectRows(Box bx, int32_t cw, int32_t ch, int32_t y0, int32_t y1) {
  Rows rows;
  int32_t first = std::max(bx.t, y0), last = std::min(bx.b, y1);
  rows.top = first;
  int32_t h = last - first;
  if (h <= 0 || bx.r <= bx.l) return rows;
  cw = std::min(std::abs(cw), bx.r - bx.l);
  ch = std::min(std::abs(ch), bx.b - bx.t);
  double rx = cw / 2.0, ry = ch / 2.0;
  rows.lo.resize(size_t(h));
  rows.hi.resize(size_t(h));
  for (int32_t j = 0; j < h; ++j) {
    double py = first + j + 0.5, inset = 0;
    double d = 0;
    if (ry > 0 && py < bx.t + ry) d = (bx.t + ry - py) / ry;
    else if (ry > 0 && py > bx.b - ry) d = (py - (bx.b - ry)) / ry;
    if (d > 0) inset = rx * (1 - std::sqrt(std::max(0.0, 1 - d * d)));
    rows.lo[size_t(j)] = std::max(bx.l, detail::CeilCentre(bx.l + inset - 1e-9));
    rows.hi[size_t(j)] = std::min(bx.r - 1, FloorCentre(bx.r - inset + 1e-9));
  }
  return rows;
}

// Paints a row-interval shape: a one-pixel outline (pixels with a 4-neighbour outside) with
// the pen, the rest with the brush.
void PaintRows(const Rows& rows, Painter* pen, Painter* brush) {
  size_t n = rows.lo.size();
  for (size_t i = 0; i < n; ++i) {
    if (!rows.Has(i)) continue;
    int32_t y = rows.top + int32_t(i);
    int32_t lo = rows.lo[i], hi = rows.hi[i];
    if (!pen) {
      if (brush) brush->Span(y, lo, hi + 1);
      continue;
    }
    int32_t ilo = lo + 1, ihi = hi - 1;
    if (i == 0 || !rows.Has(i - 1) || i + 1 >= n || !rows.Has(i + 1)) {
      ilo = 1;
      ihi = 0;
    } else {
      ilo = std::max({ilo, rows.lo[i - 1], rows.lo[i + 1]});
      ihi = std::min({ihi, rows.hi[i - 1], rows.hi[i + 1]});
    }
    if (ilo > ihi) {
      pen->Span(y, lo, hi + 1);
      continue;
    }
    pen->Span(y, lo, ilo);
    pen->Span(y, ihi + 1, hi + 1);
    if (brush) brush->Span(y, ilo, ihi + 1);
  }
}

// A wide outline: outer shape minus the inner one with the pen, the inner with the brush.
void PaintBand(const Rows& outer, const Rows& inner, Painter* pen, Painter* brush) {
  for (size_t i = 0; i < outer.lo.size(); ++i) {
    if (!outer.Has(i)) continue;
    int32_t y = outer.top + int32_t(i);
    int64_t k = int64_t(y) - inner.top;
    bool hasInner = k >= 0 && inner.Has(size_t(k));
    if (!hasInner) {
      if (pen) pen->Span(y, outer.lo[i], outer.hi[i] + 1);
      continue;
    }
    int32_t ilo = inner.lo[size_t(k)], ihi = inner.hi[size_t(k)];
    if (pen) {
      pen->Span(y, outer.lo[i], ilo);
      pen->Span(y, ihi + 1, outer.hi[i] + 1);
    }
    if (brush) brush->Span(y, ilo, ihi + 1);
  }
}

// Draws a row-interval shape family (ellipse or rounded rectangle) with the canvas tools.
template <class RowsOf>
void DrawRowShape(TCanvas& c, Box bx, RowsOf&& rowsOf) {
  ShapeTools t = Tools(c);
  if (!t.bmp || bx.r <= bx.l || bx.b <= bx.t) return;
  Painter penP = t.pen ? PenPainter(c, t) : Painter(*t.bmp, t.clip, 0, 2);
  Painter brushP = t.brush ? BrushPainter(c, t) : Painter(*t.bmp, t.clip, 0, 2);
  Painter* pen = t.pen ? &penP : nullptr;
  Painter* brush = t.brush ? &brushP : nullptr;
  int32_t y0 = t.clip.Top - 1, y1 = t.clip.Bottom + 1;
  if (!pen || t.width <= 1) {
    PaintRows(rowsOf(bx, y0, y1), pen, brush);
    return;
  }
  int32_t grow = t.insideFrame ? 0 : (t.width - 1) / 2;
  Box outer{bx.l - grow, bx.t - grow, bx.r + grow, bx.b + grow};
  Box inner{outer.l + t.width, outer.t + t.width, outer.r - t.width, outer.b - t.width};
  Rows in = (inner.r > inner.l && inner.b > inner.t) ? rowsOf(inner, y0, y1) : Rows{};
  PaintBand(rowsOf(outer, y0, y1), in, pen, brush);
}

} // namespace

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  ShapeTools t = Tools(*this);
  Box bx = Normalize(x1 + origin_.X, y1 + origin_.Y, x2 + origin_.X, y2 + origin_.Y);
  if (!t.bmp || bx.r <= bx.l || bx.b <= bx.t) return;
  if (!t.pen) {
    if (t.brush) {
      Painter b = BrushPainter(*this, t);
      FillBox(b, bx.l, bx.t, bx.r, bx.b);
    }
    return;
  }
  int32_t grow = t.insideFrame ? 0 : (t.width - 1) / 2;
  Box o{bx.l - grow, bx.t - grow, bx.r + grow, bx.b + grow};
  int32_t w = t.width;
  if (t.brush) {
    Painter b = BrushPainter(*this, t);
    FillBox(b, o.l + w, o.t + w, o.r - w, o.b - w);
  }
  if (t.patterned) {
    // A dashed frame runs once around, pattern continuing across the corners.
    TPoint saved = penPos_;
    dashPhase_ = 0;
    int32_t r = bx.r - 1, b = bx.b - 1;
    DrawLineDevice(*this, bx.l, bx.t, r, bx.t);
    DrawLineDevice(*this, r, bx.t, r, b);
    DrawLineDevice(*this, r, b, bx.l, b);
    DrawLineDevice(*this, bx.l, b, bx.l, bx.t);
    if (r == bx.l || b == bx.t) Painter(*t.bmp, t.clip, pen_.GetColor(), PenRop(pen_)).Pixel(r, b);
    penPos_ = saved;
    return;
  }
  Painter p = PenPainter(*this, t);
  if (o.r - o.l <= 2 * w || o.b - o.t <= 2 * w) {
    FillBox(p, o.l, o.t, o.r, o.b);
    return;
  }
  FillBox(p, o.l, o.t, o.r, o.t + w);
  FillBox(p, o.l, o.b - w, o.r, o.b);
  for (int32_t y = std::max(o.t + w, t.clip.Top); y < std::min(o.b - w, t.clip.Bottom); ++y) {
    p.Span(y, o.l, o.l + w);
    p.Span(y, o.r - w, o.r);
  }
}

void TCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h) {
  Box bx = Normalize(x1 + origin_.X, y1 + origin_.Y, x2 + origin_.X, y2 + origin_.Y);
  DrawRowShape(*this, bx, [&](Box b, int32_t y0, int32_t y1) { return RoundRectRows(b, w, h, y0, y1); });
}

void TCanvas::FillRect(const TRect& r) {
  ShapeTools t = Tools(*this);
  if (!t.bmp || !t.brush) return;
  Box bx = Normalize(r.Left + origin_.X, r.Top + origin_.Y, r.Right + origin_.X, r.Bottom + origin_.Y);
  Painter b = BrushPainter(*this, t);
  FillBox(b, bx.l, bx.t, bx.r, bx.b);
}

void TCanvas::FrameRect(const TRect& r) {
  ShapeTools t = Tools(*this);
  if (!t.bmp || !t.brush) return;
  Box bx = Normalize(r.Left + origin_.X, r.Top + origin_.Y, r.Right + origin_.X, r.Bottom + origin_.Y);
  if (bx.r <= bx.l || bx.b <= bx.t) return;
  Painter b = BrushPainter(*this, t);
  FillBox(b, bx.l, bx.t, bx.r, bx.t + 1);
  if (bx.b - 1 > bx.t) FillBox(b, bx.l, bx.b - 1, bx.r, bx.b);
  for (int32_t y = bx.t + 1; y < bx.b - 1; ++y) {
    b.Pixel(bx.l, y);
    if (bx.r - 1 > bx.l) b.Pixel(bx.r - 1, y);
  }
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (!target_) return;
  TRect clip = CanvasAccess::DeviceClip(*this);
  Box bx = Normalize(r.Left + origin_.X, r.Top + origin_.Y, r.Right + origin_.X, r.Bottom + origin_.Y);
  if (clip.IsEmpty() || bx.r <= bx.l || bx.b <= bx.t) return;
  Painter p(*target_, clip, clWhite, pmXor);
  // Every other pixel along the frame, each pixel once, so a second call restores the picture.
  for (int32_t x = bx.l; x < bx.r; ++x) {
    if (((x - bx.l) & 1) == 0) p.Pixel(x, bx.t);
    if (bx.b - 1 > bx.t && ((x - bx.l + bx.b - 1 - bx.t) & 1) == 0) p.Pixel(x, bx.b - 1);
  }
  for (int32_t y = bx.t + 1; y < bx.b - 1; ++y) {
    if (((y - bx.t) & 1) == 0) p.Pixel(bx.l, y);
    if (bx.r - 1 > bx.l && ((y - bx.t + bx.r - 1 - bx.l) & 1) == 0) p.Pixel(bx.r - 1, y);
  }
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Box bx = Normalize(x1 + origin_.X, y1 + origin_.Y, x2 + origin_.X, y2 + origin_.Y);
  DrawRowShape(*this, bx, [](Box b, int32_t y0, int32_t y1) { return EllipseRows(b, y0, y1); });
}

namespace {

enum ArcKind { akArc, akPie, akChord };

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Arc, pie and chord, row by row. The region (the pie's sector, the chord's segment, the whole
// ellipse for an arc) is kept as runs per row; its outline is the part of the region within
// `depth` 4-steps (Manhattan distance) of a pixel outside it, which is what peeling the region
// `depth` times one 4-neighbour layer gives. The region is known beyond the clip as far as the
// outline reaches, so a clip cuts the picture without changing a pixel. Only the runs and
// their neighbourhood are visited, so a thin arc costs its length, not its bounding box.
void DrawArcShape(TCanvas& c, ArcKind kind, Box bx, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
  ShapeTools t = Tools(c);
  if (!t.bmp || bx.r <= bx.l || bx.b <= bx.t) return;
  if (kind == akArc && !t.pen) return;
  int32_t w = t.pen ? t.width : 0;
  int32_t grow = (t.insideFrame || w <= 1) ? 0 : (w - 1) / 2;
  Box o{bx.l - grow, bx.t - grow, bx.r + grow, bx.b + grow};
  // Limit the work to the clip rectangle (plus a margin for the neighbour test).
  int32_t ml = std::max(o.l, t.clip.Left - 1), mt = std::max(o.t, t.clip.Top - 1);
  int32_t mr = std::min(o.r, t.clip.Right + 1), mb = std::min(o.b, t.clip.Bottom + 1);
  if (mr <= ml || mb <= mt) return;
  double cx = (bx.l + bx.r) / 2.0, cy = (bx.t + bx.b) / 2.0;
  // Directions in mathematical orientation (y up), so counter-clockwise on the screen is positive.
  double sx = x3 + 0.5 - cx, sy = -(y3 + 0.5 - cy), ex = x4 + 0.5 - cx, ey = -(y4 + 0.5 - cy);
  if (sx == 0 && sy == 0) sx = 1;
  if (ex == 0 && ey == 0) ex = 1;
  bool full = Cross(sx, sy, ex, ey) == 0 && sx * ex + sy * ey > 0;
  bool small = Cross(sx, sy, ex, ey) >= 0;
  auto inSweep = [&](double vx, double vy) {
    if (full) return true;
    double a = Cross(sx, sy, vx, vy), b = Cross(vx, vy, ex, ey);
    return small ? (a >= 0 && b >= 0) : (a >= 0 || b >= 0);
  };
  // Chord end points on the ellipse.
  double ra = (bx.r - bx.l) / 2.0, rb = (bx.b - bx.t) / 2.0;
  auto onEllipse = [&](double vx, double vy, double& px, double& py) {
    double k = 1.0 / std::sqrt((vx / ra) * (vx / ra) + (vy / rb) * (vy / rb));
    px = vx * k;
    py = vy * k;
  };
  double ax, ay, bxp, byp;
  onEllipse(sx, sy, ax, ay);
  onEllipse(ex, ey, bxp, byp);
  int32_t depth = std::max(w, 1);
  // The outline of a pixel depends on the region up to `depth` pixels away, so the region is
  // worked out that far around the window (rows and columns beyond the box's own margin hold
  // no region pixel and add nothing nearer).
  int32_t et = std::max(mt - depth, o.t - 1), eb = std::min(mb + depth, o.b + 1);
  int32_t el = std::max(ml - depth, o.l - 1), er = std::min(mr + depth, o.r + 1);
  Rows outerRows = EllipseRows(o, et, eb);
  Rows innerRows;
  if (kind == akArc && w > 1) {
    Box in{o.l + w, o.t + w, o.r - w, o.b - w};
    if (in.r > in.l && in.b > in.t) innerRows = EllipseRows(in, mt, mb);
  }
  // The ellipse's pixels of row y within [l, r), as one half-open run (empty when a >= b).
  auto ellipseRun = [&](int32_t y, int32_t l, int32_t r) -> std::pair<int32_t, int32_t> {
    int64_t k = int64_t(y) - outerRows.top;
    if (y < o.t || y >= o.b || k < 0 || !outerRows.Has(size_t(k))) return {0, 0};
    return {std::max(outerRows.lo[size_t(k)], std::max(l, o.l)),
            std::min(outerRows.hi[size_t(k)] + 1, std::min(r, o.r))};
  };
  using Run = std::pair<int32_t, int32_t>;
  using RunList = std::vector<Run>;
  // Runs of consecutive rows in one list: row k's runs are runs[start[k]] .. runs[start[k + 1] - 1].
  struct RowRuns {
    int32_t top = 0;
    std::vector<size_t> start;
    RunList runs;
    std::span<const Run> Row(int32_t y) const {
      size_t k = size_t(y - top);
      return {runs.data() + start[k], start[k + 1] - start[k]};
    }
  };
  // Each region test is a monotone function of x along a row (one linear form, rounded
  // monotonically), so its pixels in [a, b) form one run found by bisection.
  auto trueRun = [](int32_t a, int32_t b, auto pred) -> Run {
    if (a >= b) return {a, a};
    bool first = pred(a), last = pred(b - 1);
    if (first == last) return first ? Run{a, b} : Run{a, a};
    int32_t lo = a, hi = b - 1;  // pred(lo) == first, pred(hi) == last
    while (hi - lo > 1) {
      int32_t m = lo + (hi - lo) / 2;
      (pred(m) == first ? lo : hi) = m;
    }
    return first ? Run{a, hi} : Run{hi, b};
  };
  RowRuns region;
  region.top = et;
  region.start.reserve(size_t(eb - et) + 1);
  for (int32_t y = et; y < eb; ++y) {
    region.start.push_back(region.runs.size());
    auto [a, b] = ellipseRun(y, el, er);
    if (a >= b) continue;
    double vy = -(y + 0.5 - cy);
    auto vxOf = [&](int32_t x) { return x + 0.5 - cx; };
    auto push = [&](Run r) { if (r.first < r.second) region.runs.push_back(r); };
    if (kind == akArc || full) {
      push({a, b});
    } else if (kind == akChord) {
      push(trueRun(a, b, [&](int32_t x) { return Cross(bxp - ax, byp - ay, vxOf(x) - ax, vy - ay) <= 0; }));
    } else {
      Run ra = trueRun(a, b, [&](int32_t x) { return Cross(sx, sy, vxOf(x), vy) >= 0; });
      Run rb = trueRun(a, b, [&](int32_t x) { return Cross(vxOf(x), vy, ex, ey) >= 0; });
      if (ra.first >= ra.second) ra = {b, b};
      if (rb.first >= rb.second) rb = {b, b};
      if (small) {
        push({std::max(ra.first, rb.first), std::min(ra.second, rb.second)});
      } else {
        if (ra.first > rb.first) std::swap(ra, rb);
        if (ra.second >= rb.first) push({ra.first, std::max(ra.second, rb.second)});
        else { push(ra); push(rb); }
      }
    }
  }
  region.start.push_back(region.runs.size());
  // The pixels outside the region near the window: the gaps of each row.
  RowRuns zeros;
  zeros.top = et;
  zeros.start.reserve(size_t(eb - et) + 1);
  RunList& z = zeros.runs;
  for (int32_t y = et; y < eb; ++y) {
    zeros.start.push_back(z.size());
    int32_t x = el;
    for (const Run& r : region.Row(y)) {
      if (r.first > x) z.push_back({x, r.first});
      x = r.second;
    }
    if (x < er) z.push_back({x, er});
  }
  zeros.start.push_back(z.size());
  Painter penP = t.pen ? PenPainter(c, t) : Painter(*t.bmp, t.clip, 0, 2);
  Painter brushP = t.brush ? BrushPainter(c, t) : Painter(*t.bmp, t.clip, 0, 2);
  RunList blocked, merged, edge, inner;
  for (int32_t y = mt; y < mb; ++y) {
    std::span<const Run> rl = region.Row(y);
    if (rl.empty()) continue;
    // Every pixel within `depth` of an outside pixel: the gaps of the nearby rows, widened.
    blocked.clear();
    for (int32_t dy = std::max(-depth, et - y); dy <= std::min(depth, eb - 1 - y); ++dy) {
      int32_t k = depth - std::abs(dy);
      for (const Run& g : zeros.Row(y + dy)) blocked.push_back({g.first - k, g.second + k});
    }
    std::sort(blocked.begin(), blocked.end());
    merged.clear();
    for (const Run& b : blocked) {
      if (!merged.empty() && b.first <= merged.back().second) merged.back().second = std::max(merged.back().second, b.second);
      else merged.push_back(b);
    }
    // Split the region's runs into outline (within reach of a gap) and inside.
    edge.clear();
    inner.clear();
    size_t j = 0;
    for (const Run& r : rl) {
      while (j < merged.size() && merged[j].second <= r.first) ++j;
      int32_t x = r.first;
      for (size_t m = j; m < merged.size() && merged[m].first < r.second; ++m) {
        int32_t bs = std::max(merged[m].first, x), be = std::min(merged[m].second, r.second);
        if (bs > x) inner.push_back({x, bs});
        if (be > bs) edge.push_back({bs, be});
        x = std::max(x, be);
      }
      if (x < r.second) inner.push_back({x, r.second});
    }
    if (kind == akArc) {
      // Only the outline inside the sweep and outside the pen's inner ellipse.
      int64_t k = int64_t(y) - innerRows.top;
      bool hasInner = w > 1 && k >= 0 && innerRows.Has(size_t(k));
      for (const Run& e : edge)
        for (int32_t x = e.first; x < e.second;) {
          auto keep = [&](int32_t px) {
            if (hasInner && px >= innerRows.lo[size_t(k)] && px <= innerRows.hi[size_t(k)]) return false;
            return inSweep(px + 0.5 - cx, -(y + 0.5 - cy));
          };
          if (!keep(x)) { ++x; continue; }
          int32_t s = x;
          while (x < e.second && keep(x)) ++x;
          penP.Span(y, s, x);
        }
      continue;
    }
    for (const Run& e : edge) {
      if (t.pen) penP.Span(y, e.first, e.second);
      else if (t.brush) brushP.Span(y, e.first, e.second);  // no pen: region filled
    }
    if (t.brush)
      for (const Run& i : inner) brushP.Span(y, i.first, i.second);
  }
}

} // namespace

void TCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
  DrawArcShape(*this, akArc, Normalize(x1 + origin_.X, y1 + origin_.Y, x2 + origin_.X, y2 + origin_.Y),
               x3 + origin_.X, y3 + origin_.Y, x4 + origin_.X, y4 + origin_.Y);
}

void TCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
  DrawArcShape(*this, akPie, Normalize(x1 + origin_.X, y1 + origin_.Y, x2 + origin_.X, y2 + origin_.Y),
               x3 + origin_.X, y3 + origin_.Y, x4 + origin_.X, y4 + origin_.Y);
}

void TCanvas::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
  DrawArcShape(*this, akChord, Normalize(x1 + origin_.X, y1 + origin_.Y, x2 + origin_.X, y2 + origin_.Y),
               x3 + origin_.X, y3 + origin_.Y, x4 + origin_.X, y4 + origin_.Y);
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  ShapeTools t = Tools(*this);
  if (!t.bmp || points.empty()) return;
  if (t.brush && points.size() >= 3) {
    std::vector<detail::PolyPoint> pts;
    pts.reserve(points.size());
    for (TPoint p : points) pts.push_back({p.X + origin_.X + 0.5, p.Y + origin_.Y + 0.5});
    Painter b = BrushPainter(*this, t);
    detail::ScanPolygon(pts.data(), pts.size(), polyFillMode_ == pfmWinding, t.clip.Top, t.clip.Bottom,
                        [&](int32_t y, int32_t x0, int32_t x1) { b.Span(y, x0, x1); });
  }
  if (!t.pen) return;
  TPoint saved = penPos_;
  uint32_t savedPhase = dashPhase_;
  dashPhase_ = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    TPoint a = points[i], b = points[(i + 1) % points.size()];
    DrawLineDevice(*this, a.X + origin_.X, a.Y + origin_.Y, b.X + origin_.X, b.Y + origin_.Y);
  }
  if (points.size() == 1) Painter(*t.bmp, t.clip, pen_.GetColor(), PenRop(pen_)).Pixel(points[0].X + origin_.X, points[0].Y + origin_.Y);
  penPos_ = saved;
  dashPhase_ = savedPhase;
}

// [pixels] -----------------------------------------------------------------------------

TColor TCanvas::GetPixels(int32_t x, int32_t y) const {
  TRect clip = CanvasAccess::DeviceClip(*this);
  TPoint d{x + origin_.X, y + origin_.Y};
  if (!clip.Contains(d)) return clNone;
  if (target_->IsIndexed())
    return detail::PixelToColor(detail::BitmapAccess::GetQuantizer(*target_).FromNative(target_->IndexLine(d.Y)[d.X]));
  return detail::PixelToColor(target_->ScanLine(d.Y)[d.X]);
}

void TCanvas::SetPixels(int32_t x, int32_t y, TColor c) {
  if (!target_) return;
  TRect clip = CanvasAccess::DeviceClip(*this);
  Painter(*target_, clip, c, 4).Pixel(x + origin_.X, y + origin_.Y);
}

void TCanvas::FloodFill(int32_t x, int32_t y, TColor c, TFillStyle style) {
  ShapeTools t = Tools(*this);
  if (!t.bmp || !t.brush) return;
  const TRect clip = t.clip;
  const int32_t sx = x + origin_.X, sy = y + origin_.Y;
  if (!clip.Contains(TPoint{sx, sy})) return;
  const uint32_t key = detail::ColorToPixel(target_->QuantizeColor(c));
  const uint32_t* px = detail::BitmapAccess::Data(*target_);
  const uint8_t* ix = detail::BitmapAccess::Indices(*target_);
  const detail::Quantizer& q = detail::BitmapAccess::GetQuantizer(*target_);
  const size_t stride = size_t(target_->GetWidth());
  const int32_t cw = clip.Width();
  auto member = [&](int32_t px0, int32_t py0) {
    const size_t at = size_t(py0) * stride + size_t(px0);
    // A palette pixel is compared by its colour: two entries of one colour are one surface.
    bool same = ((ix ? q.FromNative(ix[at]) : px[at]) & 0xFFFFFF) == key;
    return style == fsSurface ? same : !same;
  };
  if (!member(sx, sy)) return;
  // Scan-line fill: the area is collected first and painted afterwards, so a brush of the
  // area's own colour (or a hatch) cannot feed back into the search.
  std::vector<uint8_t> seen(size_t(cw) * size_t(clip.Height()), 0);
  auto visited = [&](int32_t px0, int32_t py0) -> uint8_t& {
    return seen[size_t(py0 - clip.Top) * size_t(cw) + size_t(px0 - clip.Left)];
  };
  struct Span { int32_t y, l, r; };
  std::vector<Span> spans;
  std::vector<TPoint> seeds{TPoint{sx, sy}};
  while (!seeds.empty()) {
    TPoint p = seeds.back();
    seeds.pop_back();
    if (visited(p.X, p.Y) || !member(p.X, p.Y)) continue;
    int32_t l = p.X, r = p.X;
    while (l > clip.Left && !visited(l - 1, p.Y) && member(l - 1, p.Y)) --l;
    while (r + 1 < clip.Right && !visited(r + 1, p.Y) && member(r + 1, p.Y)) ++r;
    for (int32_t i = l; i <= r; ++i) visited(i, p.Y) = 1;
    spans.push_back({p.Y, l, r + 1});
    for (int32_t ny : {p.Y - 1, p.Y + 1}) {
      if (ny < clip.Top || ny >= clip.Bottom) continue;
      bool run = false;
      for (int32_t i = l; i <= r; ++i) {
        bool open = !visited(i, ny) && member(i, ny);
        if (open && !run) seeds.push_back(TPoint{i, ny});
        run = open;
      }
    }
  }
  Painter b = BrushPainter(*this, t);
  for (const Span& s : spans) b.Span(s.y, s.l, s.r);
}

} // namespace vek
