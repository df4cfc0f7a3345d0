// The four calibration models: their fits and their conversions in both directions.
//
// Sections: helpers; graticule fit table and parabolic interpolation; biquadratic polynomial;
// Miller cylindrical; conic conformal; dispatch of the conversions.
//
// Every conversion checks its result: a value that is not finite, or a pixel that does not fit
// a 32-bit integer, is reported invalid instead of being rounded (which would raise) or passed
// on as garbage. Divisions that the models can meet with a zero divisor (two coinciding nearest
// curves, a pixel on the apex row, an uncalibrated zero scale) are invalid as well.
#include "geo/vek_geomap_calib.h"

#include <cmath>
#include <numbers>

#include "platform/rtl/numbers.h"
#include "support/vek_curvefit.h"
#include "support/vek_svd.h"

namespace vek {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double DegToRad = Pi / 180.0;
// 2.5 · 180/π: the inverse of the Miller ordinate back to degrees.
constexpr double MillerLatFactor = 143.2394487827058;

// Largest magnitude a pixel coordinate may have before it is rounded to 32 bits.
bool FitsPixel(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }

// Least-squares straight line y = Slope·x + Intercept. Sums are taken about the means so that
// large abscissae (distances of a million pixels from a candidate apex) lose no precision.
// Fails when fewer than two distinct abscissae exist (the slope is undetermined).
struct TLineFit {
  double Slope = 0.0;
  double Intercept = 0.0;
  double SumSqResid = 0.0;  // Σ (y − Slope·x − Intercept)²
};

bool FitLine(const double* xs, const double* ys, size_t n, TLineFit& fit) {
  if (n < 2) return false;
  double lo = xs[0], hi = xs[0], mx = 0.0, my = 0.0;
  for (size_t i = 0; i < n; ++i) {
    lo = std::min(lo, xs[i]);
    hi = std::max(hi, xs[i]);
    mx += xs[i];
    my += ys[i];
  }
  if (!(lo < hi)) return false;  // also refuses NaN abscissae
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sxx = 0.0, sxy = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double dx = xs[i] - mx;
    sxx += dx * dx;
    sxy += dx * (ys[i] - my);
  }
  if (!(sxx > 0.0)) return false;
  fit.Slope = sxy / sxx;
  fit.Intercept = my - fit.Slope * mx;
  double ss = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double r = (ys[i] - my) - fit.Slope * (xs[i] - mx);
    ss += r * r;
  }
  fit.SumSqResid = ss;
  return std::isfinite(fit.Slope) && std::isfinite(fit.Intercept) && std::isfinite(ss);
}

double Quadratic(const RangeArray<double, 1, 6>& c, double u, double v) {
  return c[1] + c[2] * u + c[3] * v + c[4] * u * u + c[5] * u * v + c[6] * v * v;
}

// The Miller ordinate ln(tan(0.4·φ + π/4)); NaN outside |latitude| < 112.5 degrees, where the
// tangent's argument leaves (0, π/2).
double MillerOrdinate(double LatDeg) {
  if (!(std::abs(LatDeg) < 112.5)) return std::numeric_limits<double>::quiet_NaN();
  return std::log(std::tan(0.4 * LatDeg * DegToRad + Pi / 4.0));
}

// Best and second best by a distance, the earlier row winning ties.
struct TTwoNearest {
  double Best = 1e20, Second = 1e20;
  int32_t BestIndex = 0, SecondIndex = 0;
  void Offer(double d, int32_t index) {
    if (d < Best) {
      Second = Best;
      SecondIndex = BestIndex;
      Best = d;
      BestIndex = index;
    } else if (d < Second) {
      Second = d;
      SecondIndex = index;
    }
  }
  bool Found() const { return BestIndex != 0 && SecondIndex != 0; }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Graticule fit table and parabolic interpolation

bool TGeoMapCalibration::RecalcGratMat() {
  const int32_t lines = GratLineCount();
  int32_t parallels = 0, meridians = 0;
  if (lines > 0) {
    FGratMat.Resize(5, lines);
    FGratMat.Fill(0.0);
  }
  for (int32_t k = 1; k <= lines; ++k) {
    const TGratLine& line = FCalibData.GratLines[k];
    const bool parallel = line.Kind == gtlParallel;
    const int32_t n = GratPointCount(k);
    FGratMat.SetVal(1, k, parallel ? 1.0 : 0.0);
    FGratMat.SetVal(2, k, line.Value);
    // Parallels are y(x), meridians x(y): the abscissa is the coordinate along the line.
    TCurveFit fit;
    fit.Init();
    for (int32_t p = 1; p <= n; ++p) {
      const TPoint& pt = line.Points[p];
      if (parallel)
        fit.EnterStatValue(pt.X, pt.Y);
      else
        fit.EnterStatValue(pt.Y, pt.X);
    }
    // A line with fewer than three points (or three abscissae) gets the curve fit's fallback,
    // a straight line or a constant through its points, because the nearest-curve searches
    // still consider its row; it does not count as usable.
    double k0 = 0.0, k1 = 0.0, k2 = 0.0, q = 0.0;
    const bool determined = fit.CalcParabolFit(k0, k1, k2, q);
    if (n >= 3 && determined && std::isfinite(k0) && std::isfinite(k1) && std::isfinite(k2))
      ++(parallel ? parallels : meridians);
    if (!std::isfinite(k0) || !std::isfinite(k1) || !std::isfinite(k2)) k0 = k1 = k2 = 0.0;
    FGratMat.SetVal(3, k, k0);
    FGratMat.SetVal(4, k, k1);
    FGratMat.SetVal(5, k, k2);
  }
  if (parallels >= 2 && meridians >= 2) return true;
  FGratMat.Resize(5, 1);
  FGratMat.Fill(0.0);
  return false;
}

// Latitude (Latitude true) or longitude of a pixel under cmParabolicIp.
bool TGeoMapCalibration::ParabolicLatLong(bool Latitude, int32_t x, int32_t y,
                                          double& Result) const {
  const int32_t rows = FGratMat.GetNrOfRows();
  int32_t parallels = 0, meridians = 0;
  for (int32_t k = 1; k <= rows; ++k) {
    int32_t kind = Round(FGratMat.GetVal(1, k));
    if (kind == 1) ++parallels;
    if (kind == 0) ++meridians;
  }
  if (parallels < 2 || meridians < 2) return false;
  // Along a parallel the abscissa is x and the ordinate y; along a meridian the reverse.
  const double along = Latitude ? x : y;
  const double across = Latitude ? y : x;
  auto curve = [&](int32_t k) {
    return FGratMat.GetVal(3, k) + FGratMat.GetVal(4, k) * along +
           FGratMat.GetVal(5, k) * along * along;
  };
  TTwoNearest near;
  for (int32_t k = 1; k <= rows; ++k) {
    if (Round(FGratMat.GetVal(1, k)) != (Latitude ? 1 : 0)) continue;
    near.Offer(std::abs(across - curve(k)), k);
  }
  if (!near.Found()) return false;
  const double c1 = curve(near.BestIndex), c2 = curve(near.SecondIndex);
  if (c1 == c2) return false;  // the two nearest curves meet here
  const double v1 = FGratMat.GetVal(2, near.BestIndex), v2 = FGratMat.GetVal(2, near.SecondIndex);
  const double r = (v1 - v2) * (across - c2) / (c1 - c2) + v2;
  if (!std::isfinite(r)) return false;
  Result = r;
  return true;
}

TGeoMapCalibration::TPixelOutcome TGeoMapCalibration::ParabolicPixel(double Lat, double Long,
                                                                     double& x,
                                                                     double& y) const {
  const int32_t rows = FGratMat.GetNrOfRows();
  if (rows < 4) return TPixelOutcome::Invalid;
  TTwoNearest par, mer;
  for (int32_t k = 1; k <= rows; ++k) {
    const int32_t kind = Round(FGratMat.GetVal(1, k));
    const double value = FGratMat.GetVal(2, k);
    if (kind == 1) par.Offer(std::abs(Lat - value), k);
    if (kind == 0) mer.Offer(std::abs(Long - value), k);
  }
  if (!par.Found() || !mer.Found()) return TPixelOutcome::Invalid;
  // A virtual curve through the wanted value, interpolated coefficient by coefficient between
  // the two nearest lines of the family.
  auto virtualCurve = [&](const TTwoNearest& nn, double want, double (&c)[3]) {
    const double v1 = FGratMat.GetVal(2, nn.BestIndex), v2 = FGratMat.GetVal(2, nn.SecondIndex);
    if (v1 == v2) return false;
    for (int j = 0; j < 3; ++j) {
      const double k1 = FGratMat.GetVal(3 + j, nn.BestIndex);
      const double k2 = FGratMat.GetVal(3 + j, nn.SecondIndex);
      c[j] = (k1 - k2) * (want - v2) / (v1 - v2) + k2;
    }
    return true;
  };
  double p[3], m[3];
  if (!virtualCurve(par, Lat, p) || !virtualCurve(mer, Long, m)) return TPixelOutcome::Invalid;
  // Intersection by fixed-point iteration: fifteen steps from (500, 0), stopping only when
  // both coordinates have run beyond 50 000 pixels.
  double xi = 500.0, yi = 0.0;
  bool diverged = false;
  for (int step = 0; step < 15; ++step) {
    yi = p[0] + p[1] * xi + p[2] * xi * xi;
    xi = m[0] + m[1] * yi + m[2] * yi * yi;
    if (std::abs(xi) > 50000.0 && std::abs(yi) > 50000.0) {
      diverged = true;
      break;
    }
  }
  if (!std::isfinite(xi) || !std::isfinite(yi)) return TPixelOutcome::Invalid;
  x = xi;
  y = yi;
  return diverged ? TPixelOutcome::Diverged : TPixelOutcome::Valid;
}

// ---------------------------------------------------------------------------------------------
// Biquadratic polynomial

void TGeoMapCalibration::CalcBiquadraticCalibration() {
  FBiquad = TBiquadCoeffs{};
  const int32_t n = CalQuadCount();
  if (n < 1) return;
  TMatrix design;
  design.Resize(6, n);
  TVector lat, lon, px, py;
  lat.SetVecSize(n);
  lon.SetVecSize(n);
  px.SetVecSize(n);
  py.SetVecSize(n);
  auto fillRows = [&](bool fromPixels) {
    for (int32_t i = 1; i <= n; ++i) {
      const TCalQuad& q = FCalibData.CalQuads[i];
      // Products of pixel coordinates in double: X·Y of two 32-bit values overflows 32 bits.
      const double u = fromPixels ? q.X : q.Latitude;
      const double v = fromPixels ? q.Y : q.Longitude;
      design.SetVal(1, i, 1.0);
      design.SetVal(2, i, u);
      design.SetVal(3, i, v);
      design.SetVal(4, i, u * u);
      design.SetVal(5, i, u * v);
      design.SetVal(6, i, v * v);
    }
  };
  for (int32_t i = 1; i <= n; ++i) {
    const TCalQuad& q = FCalibData.CalQuads[i];
    lat.SetVal(i, q.Latitude);
    lon.SetVal(i, q.Longitude);
    px.SetVal(i, q.X);
    py.SetVal(i, q.Y);
  }
  // The solver destroys its matrix, so each solve gets a fresh copy of the design.
  auto solve = [&](const TVector& rhs, RangeArray<double, 1, 6>& out) {
    TMatrix a;
    a.Clone(design);
    TVector sol;
    if (!SolveLeastSquaresSVD(a, rhs, sol)) return;
    RangeArray<double, 1, 6> c{};
    for (int j = 1; j <= 6; ++j) {
      c[j] = sol.GetVal(j);
      if (!std::isfinite(c[j])) return;
    }
    out = c;
  };
  fillRows(true);
  solve(lat, FBiquad.Latitude);
  solve(lon, FBiquad.Longitude);
  fillRows(false);
  solve(px, FBiquad.PixelX);
  solve(py, FBiquad.PixelY);
}

// ---------------------------------------------------------------------------------------------
// Miller cylindrical

void TGeoMapCalibration::CalcMillerCylCalibration() {
  const int32_t n = CalQuadCount();
  if (n < 3) return;
  std::vector<double> lam, xs, ord, ys;
  for (int32_t i = 1; i <= n; ++i) {
    const TCalQuad& q = FCalibData.CalQuads[i];
    lam.push_back(q.Longitude * DegToRad);
    xs.push_back(q.X);
    const double u = MillerOrdinate(q.Latitude);
    if (std::isfinite(u)) {
      ord.push_back(u);
      ys.push_back(q.Y);
    }
  }
  // A point set without two distinct longitudes (or latitudes) leaves that direction
  // undetermined: its scale becomes 0, which makes the conversions invalid.
  TMillerParams m;
  auto line = [](const std::vector<double>& xs, const std::vector<double>& ys, double& scale,
                 double& offset) {
    TCurveFit fit;
    fit.Init();
    for (size_t i = 0; i < xs.size(); ++i) fit.EnterStatValue(xs[i], ys[i]);
    double k = 0.0, d = 0.0, q = 0.0;
    if (fit.CalcLinFit(k, d, q) && std::isfinite(k) && std::isfinite(d)) {
      scale = k;
      offset = d;
    }
  };
  line(lam, xs, m.LongScale, m.LongOffset);
  line(ord, ys, m.LatScale, m.LatOffset);
  FMiller = m;
}

// ---------------------------------------------------------------------------------------------
// Conic conformal

void TGeoMapCalibration::CalcConicCalibration() {
  const int32_t n = CalQuadCount();
  if (n < 3) return;
  std::vector<double> r(n), lat(n), a, lon;
  a.reserve(n);
  lon.reserve(n);
  for (int32_t i = 1; i <= n; ++i) lat[i - 1] = FCalibData.CalQuads[i].Latitude;
  int64_t cx = FMapWidth / 2, cy = FMapHeight / 2;
  int64_t step = 1000000;
  double best = 1e10;
  bool found = false;
  TConicParams kept;
  while (step > 0) {
    int64_t nextX = cx, nextY = cy;
    for (int i = -2; i <= 2; ++i) {
      for (int j = -2; j <= 2; ++j) {
        const double ax = static_cast<double>(cx + i * step);
        const double ay = static_cast<double>(cy + j * step);
        a.clear();
        lon.clear();
        for (int32_t k = 1; k <= n; ++k) {
          const TCalQuad& q = FCalibData.CalQuads[k];
          const double dx = q.X - ax, dy = q.Y - ay;
          r[k - 1] = std::sqrt(dx * dx + dy * dy);
          if (dy != 0.0) {
            a.push_back(std::atan(dx / dy));
            lon.push_back(q.Longitude);
          }
        }
        // A candidate from which the points cannot be told apart (all at one distance, or all
        // on one ray) has no defined fit and is passed over.
        TLineFit latFit, lonFit;
        if (!FitLine(r.data(), lat.data(), r.size(), latFit)) continue;
        if (!FitLine(a.data(), lon.data(), a.size(), lonFit)) continue;
        // error = eLat² + eLong², both divided by the number of all points.
        const double error = latFit.SumSqResid / n + lonFit.SumSqResid / n;
        if (error < best) {
          best = error;
          found = true;
          kept = TConicParams{ax, ay, latFit.Slope, latFit.Intercept, lonFit.Slope,
                              lonFit.Intercept, 1};
          nextX = cx + i * step;
          nextY = cy + j * step;
        }
      }
    }
    cx = nextX;
    cy = nextY;
    step /= 2;
  }
  if (!found) {
    // No candidate gave a defined fit: leave nothing that converts.
    FConic = TConicParams{};
    return;
  }
  // The map lies on the side of the apex where its points are on average.
  double side = 0.0;
  for (int32_t k = 1; k <= n; ++k) side += FCalibData.CalQuads[k].Y - kept.ApexY;
  kept.Side = side < 0.0 ? -1 : 1;
  FConic = kept;
}

// ---------------------------------------------------------------------------------------------
// Conversions

double TGeoMapCalibration::CalcLatitude(int32_t x, int32_t y, bool& Valid) const {
  double lat = 0.0;
  const double fx = x, fy = y;
  switch (FCalibModel) {
    case cmParabolicIp:
      Valid = ParabolicLatLong(true, x, y, lat);
      break;
    case cmBiquadraticPn:
      lat = Quadratic(FBiquad.Latitude, fx, fy);
      Valid = true;
      break;
    case cmConicConformal: {
      const double dx = fx - FConic.ApexX, dy = fy - FConic.ApexY;
      lat = std::sqrt(dx * dx + dy * dy) * FConic.LatScale + FConic.LatOffset;
      Valid = FConic.LatScale != 0.0;
      break;
    }
    case cmMillerCylindrical:
      Valid = FMiller.LatScale != 0.0;
      if (Valid)
        lat = MillerLatFactor *
              (std::atan(std::exp((fy - FMiller.LatOffset) / FMiller.LatScale)) - Pi / 4.0);
      break;
  }
  if (!Valid || !std::isfinite(lat)) {
    Valid = false;
    return 0.0;
  }
  return lat;
}

double TGeoMapCalibration::CalcLongitude(int32_t x, int32_t y, bool& Valid) const {
  double lon = 0.0;
  const double fx = x, fy = y;
  switch (FCalibModel) {
    case cmParabolicIp:
      Valid = ParabolicLatLong(false, x, y, lon);
      break;
    case cmBiquadraticPn:
      lon = Quadratic(FBiquad.Longitude, fx, fy);
      Valid = true;
      break;
    case cmConicConformal: {
      // The plain arctangent of the ratio; on the apex row it has no value.
      const double dx = fx - FConic.ApexX, dy = fy - FConic.ApexY;
      Valid = FConic.LongScale != 0.0 && dy != 0.0;
      if (Valid) lon = std::atan(dx / dy) * FConic.LongScale + FConic.LongOffset;
      break;
    }
    case cmMillerCylindrical:
      Valid = FMiller.LongScale != 0.0;
      if (Valid) lon = ((fx - FMiller.LongOffset) / FMiller.LongScale) / Pi * 180.0;
      break;
  }
  if (!Valid || !std::isfinite(lon)) {
    Valid = false;
    return 0.0;
  }
  return lon;
}

TGeoMapCalibration::TPixelOutcome TGeoMapCalibration::PixelOf(double Lat, double Long,
                                                              bool RoundedY, double& x,
                                                              double& y) const {
  double px = 0.0, py = 0.0;
  switch (FCalibModel) {
    case cmParabolicIp: {
      TPixelOutcome o = ParabolicPixel(Lat, Long, px, py);
      if (o == TPixelOutcome::Invalid) return o;
      if (!FitsPixel(px) || !FitsPixel(py)) return TPixelOutcome::Invalid;
      x = px;
      y = py;
      return o;
    }
    case cmBiquadraticPn:
      px = Quadratic(FBiquad.PixelX, Lat, Long);
      py = Quadratic(FBiquad.PixelY, Lat, Long);
      break;
    case cmMillerCylindrical: {
      if (FMiller.LatScale == 0.0 || FMiller.LongScale == 0.0) return TPixelOutcome::Invalid;
      px = Long * DegToRad * FMiller.LongScale + FMiller.LongOffset;
      py = MillerOrdinate(Lat) * FMiller.LatScale + FMiller.LatOffset;
      break;
    }
    case cmConicConformal: {
      const TConicParams& c = FConic;
      if (c.LatScale == 0.0 || c.LongScale == 0.0) return TPixelOutcome::Invalid;
      const double angle = (Long - c.LongOffset) / c.LongScale;
      const double dist = (Lat - c.LatOffset) / c.LatScale;
      // The forward conversion gives only distances >= 0 and angles inside (−π/2, π/2).
      if (!(dist >= 0.0) || !(std::abs(angle) < Pi / 2.0)) return TPixelOutcome::Invalid;
      const double t = std::tan(angle);
      const double d = dist / std::sqrt(1.0 + t * t);
      py = c.ApexY + c.Side * d;
      if (RoundedY) {
        if (!FitsPixel(py)) return TPixelOutcome::Invalid;
        py = Round(py);
      }
      px = t * (py - c.ApexY) + c.ApexX;
      break;
    }
  }
  if (!std::isfinite(px) || !std::isfinite(py) || !FitsPixel(px) || !FitsPixel(py))
    return TPixelOutcome::Invalid;
  x = px;
  y = py;
  return TPixelOutcome::Valid;
}

bool TGeoMapCalibration::CalcPixelCoords(double Lat, double Long, int32_t& x, int32_t& y) const {
  double px = 0.0, py = 0.0;
  TPixelOutcome o = PixelOf(Lat, Long, true, px, py);
  if (o == TPixelOutcome::Invalid) return false;
  x = Round(px);
  y = Round(py);
  return o == TPixelOutcome::Valid;
}

bool TGeoMapCalibration::CalcPixelCoordsExact(double Lat, double Long, double& x,
                                              double& y) const {
  double px = 0.0, py = 0.0;
  if (PixelOf(Lat, Long, false, px, py) != TPixelOutcome::Valid) return false;
  x = px;
  y = py;
  return true;
}

}  // namespace vek
