// TGeoMap: composition of the picture (background, map image through the magnification
// cache, graticule and calibration marks, landmarks, overlay, highlight, frame) and the
// landmark symbols.
#include <cmath>
#include <numbers>
#include <vector>

#include "geo/vek_geomap.h"
#include "geo/vek_geomap_internal.h"
#include "support/vek_canvas.h"
#include "support/vek_curvefit.h"
#include "support/vek_numeric.h"

namespace vek {

using geomap_detail::SafeRound;

void TGeoMap::Paint() {
  const int32_t W = GetWidth(), H = GetHeight();
  // Suppressed, nothing is composed; the surface is shared with the form, so the picture
  // composed last is shown again instead of whatever lies behind the control.
  if (!suppressPaint_) ConstructInternalMapImg();
  BitBlt(GetCanvas(), 0, 0, W, H, work_->GetCanvas(), 0, 0, cmSrcCopy);
}

void TGeoMap::ConstructInternalMapImg() {
  const int32_t W = GetWidth(), H = GetHeight();
  if (work_->GetHeight() < H || work_->GetWidth() < W)
    work_->SetSize(std::max(work_->GetWidth(), W), std::max(work_->GetHeight(), H));
  Compose(work_->GetCanvas(), TView{W, H, magnification_, topLeft_}, true, true, true);
}

TPoint TGeoMap::ToControl(const TView& V, double X, double Y) const {
  return TPoint{SafeRound((X - V.TL.X) * V.M), SafeRound((Y - V.TL.Y) * V.M)};
}

TPoint TGeoMap::MapImageToCanvas(const TPoint& P) const {
  return composing_ ? ToControl(*composing_, P.X, P.Y) : MapImageToControl(P);
}

namespace {
// DrawFrame with every ring U pixels thick: the inner ring of a two-ring style first, from
// the inside out, then the outer one from the outside in, so each call overwrites only what
// belongs to its own ring.
void DrawThickFrame(TCanvas& C, TFrameStyle Style, int32_t W, int32_t H, int32_t U) {
  auto frame = [&](int32_t i) {
    DrawFrame(C, Style, i, i, W - 1 - i, H - 1 - i, clWhite, TColor(0xC0C0C0), TColor(0x808080), clBlack,
              clBlack);
  };
  if (U > 1 && Style != fsSingle)
    for (int32_t i = 2 * U - 2; i >= U - 1; --i) frame(i);
  for (int32_t i = 0; i < U; ++i) frame(i);
}
}  // namespace

void TGeoMap::Compose(TCanvas& c, TView V, bool Landmarks, bool Frame, bool UseCache) {
  TCanvasStateSaver saved(c);
  V.S = double(c.GetPixelsPerInch()) / TFont::PixelsPerInch;
  V.U = std::max(1, SafeRound(V.S));
  const TView* outer = composing_;
  composing_ = &V;
  struct TRestore {
    const TView*& Slot;
    const TView* Old;
    ~TRestore() { Slot = Old; }
  } restore{composing_, outer};
  // Within a clip the caller set (a part of a print), never beyond the view.
  c.SetClipRect(c.GetClipRect().Intersect(TRect{0, 0, V.W, V.H}));
  c.GetPen().SetStyle(psSolid);
  c.GetPen().SetMode(pmCopy);
  c.GetPen().SetWidth(V.U);
  c.SetCopyMode(cmSrcCopy);
  const bool empty = (GetComponentState() & csDesigning) || mapImgName_.empty();
  if (empty) {
    c.GetPen().SetColor(colorBackGnd_);
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(colorBackGnd_);
    c.FillRect(TRect{0, 0, V.W, V.H});
    c.SetFont(GetFont());
    c.GetFont().SetColor(colorFrame_);
    c.TextOut(SafeRound(10 * V.S), SafeRound(10 * V.S), emptyMsg_);
  } else if (GetVisible() || !UseCache) {
    c.GetPen().SetColor(colorBackGnd_);
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(colorBackGnd_);
    // Where the map covers the whole view the background would only be overwritten.
    if (!DrawMapImage(c, V, UseCache, true)) {
      c.FillRect(TRect{0, 0, V.W, V.H});
      DrawMapImage(c, V, UseCache, false);
    }
    if (showGraticule_ != sgNone) DrawGraticule(c, V);
    if (Landmarks) DrawLandMarks(c, V);
    if (OnDataRendered) OnDataRendered(this, c);
    if (Landmarks) DrawHighLight(c, V);
  }
  if (Frame) DrawThickFrame(c, frameStyle_, V.W, V.H, V.U);
}

bool TGeoMap::DrawMapImage(TCanvas& c, const TView& V, bool UseCache, bool OnlyIfCovering) {
  if (mapBitmap_->Empty()) return false;
  const double M = V.M;
  if (UseCache && (cacheMag_ != M || cacheSmooth_ != antiAlias_) && M < cacheMagLimit_) {
    int32_t cw = std::max(1, SafeRound(mapWidth_ * M)), ch = std::max(1, SafeRound(mapHeight_ * M));
    cache_->SetSize(cw, ch);
    TCanvas& cc = cache_->GetCanvas();
    cc.SetStretchMode(antiAlias_ ? smHalftone : smNearest);
    cc.SetCopyMode(cmSrcCopy);
    cc.StretchDraw(TRect{0, 0, cw, ch}, *mapBitmap_);
    cacheMag_ = M;
    cacheSmooth_ = antiAlias_;
    ++cacheBuilds_;
  }
  if (UseCache && cacheMag_ == M) {
    // A plain copy of the cached, already scaled map; outside the cache the background stays.
    const int32_t sx = SafeRound(V.TL.X * M), sy = SafeRound(V.TL.Y * M);
    if (OnlyIfCovering && !(sx >= 0 && sy >= 0 && int64_t(sx) + V.W <= cache_->GetWidth() &&
                            int64_t(sy) + V.H <= cache_->GetHeight()))
      return false;
    BitBlt(c, 0, 0, V.W, V.H, cache_->GetCanvas(), sx, sy, cmSrcCopy);
    return true;
  }
  int32_t sw = SafeRound(V.W / M + V.TL.X) - V.TL.X, sh = SafeRound(V.H / M + V.TL.Y) - V.TL.Y;
  int32_t dw = V.W, dh = V.H;
  if (M > 1) {
    // Zoomed in, the view spans a fractional number of map pixels: stretching a rounded count
    // onto the whole control would shift the picture by up to half a map pixel (M / 2 control
    // pixels) against the graticule and the landmarks, and a view narrower than half a map
    // pixel would round to none and show no map at all. So take every map pixel the view
    // touches at exactly M control pixels each; the clip cuts off the overhang.
    sw = std::max(1, int32_t(std::ceil(V.W / M)));
    sh = std::max(1, int32_t(std::ceil(V.H / M)));
    dw = SafeRound(sw * M);
    dh = SafeRound(sh * M);
  }
  if (sw <= 0 || sh <= 0) return false;
  if (OnlyIfCovering && !(V.TL.X >= 0 && V.TL.Y >= 0 && int64_t(V.TL.X) + sw <= mapWidth_ &&
                          int64_t(V.TL.Y) + sh <= mapHeight_))
    return false;
  c.SetStretchMode(antiAlias_ ? smHalftone : smNearest);
  StretchBlt(c, 0, 0, dw, dh, mapBitmap_->GetCanvas(), V.TL.X, V.TL.Y, sw, sh, cmSrcCopy);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Graticule and calibration marks

void TGeoMap::DrawCalibMark(TCanvas& C, TPoint P, double S) {
  const int32_t x = P.X, y = P.Y;
  const int32_t r8 = SafeRound(8 * S), r9 = SafeRound(9 * S), r10 = SafeRound(10 * S);
  auto diamond = [&](int32_t r) {
    C.MoveTo(x - r, y);
    C.LineTo(x, y - r);
    C.LineTo(x + r, y);
    C.LineTo(x, y + r);
    C.LineTo(x - r, y);
  };
  C.GetPen().SetColor(colorCalibPoints_);
  C.MoveTo(x - r8, y);
  C.LineTo(x + r8, y);
  C.MoveTo(x, y - r8);
  C.LineTo(x, y + r8);
  diamond(r8);
  C.GetPen().SetColor(clWhite);
  diamond(r9);
  C.GetPen().SetColor(colorCalibPoints_);
  diamond(r10);
}

void TGeoMap::DrawGraticule(TCanvas& C, const TView& V) {
  if (calib_->GetCalibModel() == cmParabolicIp)
    DrawParabolicGraticule(C, V);
  else
    DrawPointGraticule(C, V);
}

void TGeoMap::DrawParabolicGraticule(TCanvas& C, const TView& V) {
  const TCalibData& d = calib_->GetCalibData();
  const bool lines = showGraticule_ == sgLines || showGraticule_ == sgPointsAndLines;
  const bool marks = showGraticule_ == sgPoints || showGraticule_ == sgPointsAndLines;
  const int32_t n = std::clamp(d.NumGratLines, 0, MaxGratLines);
  TCurveFit fit;
  // One evaluation per visible map pixel down to a quarter of a control pixel; zoomed out
  // further, a vertex per quarter control pixel looks the same and stays bounded.
  const int64_t step = std::max<int64_t>(1, int64_t(0.25 / V.M));
  for (int32_t k = 1; k <= n; ++k) {
    const TGratLine& g = d.GratLines[k];
    const int32_t np = std::clamp(g.NumPoints, 0, MaxGratLinePoints);
    if (lines && np >= 3) {
      fit.Init();
      for (int32_t i = 1; i <= np; ++i) {
        if (g.Kind == gtlParallel)
          fit.EnterStatValue(g.Points[i].X, g.Points[i].Y);
        else
          fit.EnterStatValue(g.Points[i].Y, g.Points[i].X);
      }
      double k0 = 0, k1 = 0, k2 = 0, q = 0;
      fit.CalcParabolFit(k0, k1, k2, q);
      C.GetPen().SetColor(colorGraticule_);
      const bool par = g.Kind == gtlParallel;
      const int64_t from = par ? V.TL.X : V.TL.Y;
      const double to = from + (par ? V.W : V.H) / V.M;
      bool first = true;
      for (int64_t t = from;; t += step) {
        double u = double(t);
        double w = k0 + k1 * u + k2 * u * u;
        TPoint p = par ? ToControl(V, u, SafeRound(w)) : ToControl(V, SafeRound(w), u);
        if (first)
          C.MoveTo(p.X, p.Y);
        else
          C.LineTo(p.X, p.Y);
        first = false;
        if (!(u < to)) break;
      }
    }
    if (marks)
      for (int32_t i = 1; i <= np; ++i) DrawCalibMark(C, ToControl(V, g.Points[i].X, g.Points[i].Y), V.S);
  }
}

namespace {
// Spacing factor f (lines every 1 / f degrees) of a family; 0 when the family draws no lines.
double SpacingFactor(double GratLineDist, double Range) {
  if (GratLineDist > 0) return 1.0 / GratLineDist;
  double f = 1.0, r = std::abs(Range);
  if (!(r > 0)) return 0.0;  // all corners on one line of the family: nothing to space
  while (r < 1 && f < 1e12) {
    f *= 10;
    r *= 10;
  }
  return f;
}
}  // namespace

void TGeoMap::DrawPointGraticule(TCanvas& C, const TView& V) {
  const TCalibData& d = calib_->GetCalibData();
  const TCalibModel model = calib_->GetCalibModel();
  const int32_t nq = std::clamp(d.NumCalQuads, 0, MaxCalQuads);
  const bool lines = showGraticule_ == sgLines || showGraticule_ == sgPointsAndLines;
  const bool marks = showGraticule_ == sgPoints || showGraticule_ == sgPointsAndLines;
  if (lines && nq >= (model == cmBiquadraticPn ? 6 : 3)) {
    const TCoords& k = d.Corners;
    double south = std::min(k[gcoBottomLeft].Latitude, k[gcoBottomRight].Latitude);
    double north = std::max(k[gcoTopLeft].Latitude, k[gcoTopRight].Latitude);
    double west = std::min(k[gcoTopLeft].Longitude, k[gcoBottomLeft].Longitude);
    double east = std::max(k[gcoTopRight].Longitude, k[gcoBottomRight].Longitude);
    if (std::isfinite(south) && std::isfinite(north) && std::isfinite(west) && std::isfinite(east)) {
      south = std::clamp(south, -90.0, 90.0);
      north = std::clamp(north, -90.0, 90.0);
      west = std::clamp(west, -180.0, 180.0);
      east = std::clamp(east, -180.0, 180.0);
      C.GetPen().SetColor(colorGraticule_);
      // A polyline through positions; a vertex that does not convert breaks it.
      auto curve = [&](auto position, int32_t vertices) {
        bool pen = false;
        for (int32_t i = 0; i < vertices; ++i) {
          auto [lat, lon] = position(i);
          double x = 0, y = 0;
          if (!calib_->CalcPixelCoordsExact(lat, lon, x, y)) {
            pen = false;
            continue;
          }
          TPoint p = ToControl(V, x, y);
          if (pen)
            C.LineTo(p.X, p.Y);
          else
            C.MoveTo(p.X, p.Y);
          pen = true;
        }
      };
      if (double f = SpacingFactor(gratLineDist_, north - south); f > 0) {
        const double k0 = std::trunc(south * f);
        for (int32_t j = 0; j < MaxGratLinesPerFamily; ++j) {
          const double phi = (k0 + j) / f;
          if (!(phi < north)) break;
          curve([&](int32_t i) { return std::pair{phi, west + (east - west) * i / 100.0}; }, 101);
        }
      }
      if (double f = SpacingFactor(gratLineDist_, east - west); f > 0) {
        const double k0 = std::trunc(west * f);
        for (int32_t j = 0; j < MaxGratLinesPerFamily; ++j) {
          const double lam = (k0 + j) / f;
          if (!(lam < east)) break;
          if (model == cmConicConformal)
            curve([&](int32_t i) { return std::pair{i == 0 ? south : north, lam}; }, 2);
          else
            curve([&](int32_t i) { return std::pair{south + (north - south) * i / 100.0, lam}; }, 101);
        }
      }
    }
  }
  if (marks)
    for (int32_t i = 1; i <= nq; ++i) DrawCalibMark(C, ToControl(V, d.CalQuads[i].X, d.CalQuads[i].Y), V.S);
}

// ---------------------------------------------------------------------------------------------
// Landmarks

void TGeoMap::DrawLandMarks(TCanvas& C, const TView& V) {
  const TGeoMapLandMarks& lm = *landMarks_;
  const int32_t n = lm.GetNumLandMarks();
  C.GetPen().SetColor(0x00FF00);
  if (n <= 0) return;
  double p = 1.0;
  auto toMap = [&](int32_t x, int32_t y) {
    return TPoint{geomap_detail::Saturate(int64_t(SafeRound(x / V.M)) + V.TL.X),
                  geomap_detail::Saturate(int64_t(SafeRound(y / V.M)) + V.TL.Y)};
  };
  if (n > randSampleLimit_) {
    const TPoint corners[4] = {toMap(0, 0), toMap(0, V.H), toMap(V.W, V.H), toMap(V.W, 0)};
    TCoords view{};
    for (int32_t i = 0; i < 4; ++i) {
      bool valid = false;
      view[size_t(i)].Latitude = calib_->CalcLatitude(corners[i], valid);
      view[size_t(i)].Longitude = calib_->CalcLongitude(corners[i], valid);
    }
    int32_t inView = 0;
    for (int32_t i = 1; i <= n; ++i) {
      TLandMark m = lm.GetLandMarkData(i);
      if (lm.GetClassVisibility(m.LMClass) && PositionInMap(m.Latitude, m.Longitude, view)) ++inView;
    }
    if (inView > randSampleLimit_) p = double(randSampleLimit_) / inView;
  }
  for (int32_t i = 1; i <= n; ++i) {
    const TLandMark m = lm.GetLandMarkData(i);
    if (!lm.GetClassVisibility(m.LMClass)) continue;
    if (p < 1.0 && !BRandom(p)) continue;
    double x = 0, y = 0;
    if (!calib_->CalcPixelCoordsExact(m.Latitude, m.Longitude, x, y)) continue;
    TPoint P = ToControl(V, x, y);
    bool handled = false;
    if (OnDrawLandmark) OnDrawLandmark(this, handled, C, P, m);
    if (!handled && P.X > 0 && P.X < V.W && P.Y > 0 && P.Y < V.H)
      DrawLandMarkSymbolOnCanvas(C, P.X, P.Y, m.Element, m.ColorFG, m.ColorBG, m.Size, m.Direction, m.Length,
                                 m.Transparent);
  }
}

void TGeoMap::DrawHighLight(TCanvas& C, const TView& V) {
  const TGeoMapLandMarks& lm = *landMarks_;
  const int32_t h = lm.GetHighLM();
  if (h < 1 || h > lm.GetNumLandMarks()) return;
  const TLandMark m = lm.GetLandMarkData(h);
  if (!lm.GetClassVisibility(m.LMClass)) return;
  double x = 0, y = 0;
  if (!calib_->CalcPixelCoordsExact(m.Latitude, m.Longitude, x, y)) return;
  TPoint P = ToControl(V, x, y);
  bool handled = false;
  if (OnDrawLandmark) OnDrawLandmark(this, handled, C, P, m);
  if (!handled && P.X > 0 && P.X < V.W && P.Y > 0 && P.Y < V.H)
    DrawLandMarkSymbolOnCanvas(C, P.X, P.Y, m.Element, lm.GetHighLightColor1(), lm.GetHighLightColor2(), m.Size,
                               m.Direction, m.Length, lm.GetHighLightFlag());
}

// ---------------------------------------------------------------------------------------------
// Symbols

void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, int32_t X, int32_t Y, TLandMarkElement Element, TColor ColFG,
                                TColor ColBG, int32_t Size, int32_t Direction, int32_t Length, bool Transparent) {
  // Sizes are screen pixels; on a canvas of another resolution (a printer page) each is k
  // device pixels, as a font's points are, and lines are u device pixels wide. A line that
  // must cover its end pixel reaches e further (one pixel on the screen; a wider pen's round
  // ends cover it already).
  // The screen's own resolution skips the scaling: thousands of symbols are drawn per repaint.
  const bool screen = Canvas.GetPixelsPerInch() == TFont::PixelsPerInch;
  const double k = double(Canvas.GetPixelsPerInch()) / TFont::PixelsPerInch;
  auto px = [&](int32_t v) { return screen ? v : Round(v * k); };
  const int32_t s = px(std::clamp(Size, 0, MaxSymbolExtent)), L = px(std::clamp(Length, 0, MaxSymbolExtent));
  const int32_t u = screen ? 1 : std::max(1, Round(k)), e = u == 1 ? 1 : 0;
  const int32_t x = X, y = Y;
  const double a = double(Direction % 360) * std::numbers::pi / 180.0;
  TPen& pen = Canvas.GetPen();
  TBrush& brush = Canvas.GetBrush();
  struct TWidthBack {
    TPen& Pen;
    int32_t Width;
    ~TWidthBack() {
      if (Pen.GetWidth() != Width) Pen.SetWidth(Width);
    }
  } widthBack{pen, pen.GetWidth()};
  if (pen.GetWidth() != u) pen.SetWidth(u);
  auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Canvas.MoveTo(x1, y1);
    Canvas.LineTo(x2, y2);
  };
  auto at = [&](double d, double t) {
    return TPoint{Round(x + d * std::sin(t)), Round(y + (-d) * std::cos(t))};
  };
  auto path = [&](std::initializer_list<TPoint> pts) {
    bool first = true;
    for (const TPoint& p : pts) {
      if (first)
        Canvas.MoveTo(p.X, p.Y);
      else
        Canvas.LineTo(p.X, p.Y);
      first = false;
    }
  };
  auto squareOutline = [&] {
    path({{x - s, y - s}, {x - s, y + s}, {x + s, y + s}, {x + s, y - s}, {x - s, y - s}});
  };
  auto fg = [&] { pen.SetColor(ColFG); };
  auto fillWith = [&] {
    brush.SetColor(ColBG);
    brush.SetStyle(bsSolid);
  };
  const double deg120 = 2 * std::numbers::pi / 3, deg20 = std::numbers::pi / 9;
  switch (Element) {
    case lmCross:
      if (!Transparent) {
        pen.SetColor(ColBG);
        for (int32_t dx = -u; dx <= u; dx += u)
          for (int32_t dy = -u; dy <= u; dy += u) {
            line(x + dx, y + dy - s, x + dx, y + dy + s + e);
            line(x + dx - s, y + dy, x + dx + s + e, y + dy);
          }
      }
      fg();
      line(x, y - s, x, y + s + e);
      line(x - s, y, x + s + e, y);
      break;
    case lmSquare:
      if (Transparent) {
        fg();
        squareOutline();
      } else {
        pen.SetColor(ColBG);
        squareOutline();
        fg();
        fillWith();
        Canvas.Rectangle(x - s + u, y - s + u, x + s - u + 1, y + s - u + 1);
      }
      break;
    case lmTriangle: {
      fg();
      fillWith();
      TPoint p1 = at(s, a), p2 = at(s, a + deg120), p3 = at(s, a - deg120);
      if (!Transparent)
        Canvas.Polygon({p1, p2, p3});
      else
        path({p1, p2, p3, p1});
      break;
    }
    case lmCircle:
      fg();
      fillWith();
      if (Transparent) brush.SetStyle(bsClear);
      Canvas.Ellipse(x - s, y - s, x + s, y + s);
      break;
    case lmArrowFrom: {
      fg();
      fillWith();
      TPoint e = at(L, a);
      line(x, y, e.X, e.Y);
      TPoint b1{e.X - Round(s * std::sin(a + deg20)), e.Y + Round(s * std::cos(a + deg20))};
      TPoint b2{e.X - Round(s * std::sin(a - deg20)), e.Y + Round(s * std::cos(a - deg20))};
      if (!Transparent) {
        Canvas.Polygon({e, b1, b2});
      } else {
        line(e.X, e.Y, b1.X, b1.Y);
        line(e.X, e.Y, b2.X, b2.Y);
      }
      break;
    }
    case lmArrowTo: {
      fg();
      fillWith();
      TPoint e = at(L, a);
      line(e.X, e.Y, x, y);
      TPoint o{x, y};
      TPoint b1{x + Round(s * std::sin(a + deg20)), y - Round(s * std::cos(a + deg20))};
      TPoint b2{x + Round(s * std::sin(a - deg20)), y - Round(s * std::cos(a - deg20))};
      if (!Transparent) {
        Canvas.Polygon({o, b1, b2});
      } else {
        line(x, y, b1.X, b1.Y);
        line(x, y, b2.X, b2.Y);
      }
      break;
    }
    case lmCrossBox:
      if (Transparent) {
        fg();
        path({{x - s, y - s}, {x - s, y + s}, {x + s, y + s}, {x + s, y - s}, {x - s, y - s}, {x + s, y + s}});
        line(x - s, y + s, x + s, y - s);
      } else {
        pen.SetColor(ColBG);
        squareOutline();
        fg();
        fillWith();
        Canvas.Rectangle(x - s + u, y - s + u, x + s - u + 1, y + s - u + 1);
        // Corner to corner of the inner outline; a wider pen's round end covers its end
        // point, which would otherwise lie on the outer outline.
        line(x - s + u, y + s - u, x + s - u + e, y - s + u - e);
        line(x + s - u, y + s - u, x - s + u - e, y - s + u - e);
      }
      break;
    case lmSpade:
      fg();
      fillWith();
      if (!Transparent)
        Canvas.Polygon({{x + s, y}, {x, y + s}, {x - s, y}, {x, y - s}});
      else
        path({{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}, {x, y - s}});
      break;
    case lmUserDef:
      break;
    default:
      fg();
      line(x - px(4), y, x + px(4) + e, y);
      line(x, y - px(4), x, y + px(4) + e);
      break;
  }
}

}  // namespace vek
