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

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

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

bool FitLine(const double* xs, const double* ys, size_t n, TLineFit& fit,
             std::vector<double>* residuals = nullptr, double residualScale = 1.0) {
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
    if (residuals) residuals->push_back(r * residualScale);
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

void TGeoMapCalibration::ResetGratMat() {
  gratMat_.Resize(5, 1);
  gratMat_.Fill(0.0);
  SyncGratRows();
}

void TGeoMapCalibration::SyncGratRows() {
  gratRows_.clear();
  gratParallels_ = gratMeridians_ = 0;
  for (int32_t k = 1; k <= gratMat_.GetNrOfRows(); ++k) {
    const double kind = gratMat_.GetVal(1, k);
    const TGratRow row{kind == 1.0 ? 1 : kind == 0.0 ? 0 : -1, gratMat_.GetVal(2, k),
                       gratMat_.GetVal(3, k), gratMat_.GetVal(4, k), gratMat_.GetVal(5, k)};
    gratParallels_ += row.Kind == 1;
    gratMeridians_ += row.Kind == 0;
    gratRows_.push_back(row);
  }
}

bool TGeoMapCalibration::RecalcGratMat() {
  const int32_t lines = GratLineCount();
  int32_t parallels = 0, meridians = 0;
  if (lines > 0) {
    gratMat_.Resize(5, lines);
    gratMat_.Fill(0.0);
  }
  for (int32_t k = 1; k <= lines; ++k) {
    const TGratLine& line = calibData_.GratLines[k];
    const bool parallel = line.Kind == gtlParallel;
    const int32_t n = GratPointCount(k);
    gratMat_.SetVal(1, k, parallel ? 1.0 : 0.0);
    gratMat_.SetVal(2, k, line.Value);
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
    // Points without three distinct abscissae get the curve fit's fallback, the straight line
    // or constant through them: for a line of fewer than three points because the
    // nearest-curve searches still consider its row (it does not count as usable); for a line
    // of three or more (a point clicked twice) because that line is a sound curve, and such a
    // line counts like any other.
    double k0 = 0.0, k1 = 0.0, k2 = 0.0, q = 0.0;
    fit.CalcParabolFit(k0, k1, k2, q);
    const bool finite = std::isfinite(k0) && std::isfinite(k1) && std::isfinite(k2);
    if (n >= 3 && finite) ++(parallel ? parallels : meridians);
    if (!finite) k0 = k1 = k2 = 0.0;
    gratMat_.SetVal(3, k, k0);
    gratMat_.SetVal(4, k, k1);
    gratMat_.SetVal(5, k, k2);
  }
  if (parallels >= 2 && meridians >= 2) {
    SyncGratRows();
    return true;
  }
  ResetGratMat();
  return false;
}

// Latitude (Latitude true) or longitude of a pixel under cmParabolicIp.
bool TGeoMapCalibration::ParabolicLatLong(bool Latitude, int32_t x, int32_t y,
                                          double& Result) const {
  if (gratParallels_ < 2 || gratMeridians_ < 2) return false;
  // Along a parallel the abscissa is x and the ordinate y; along a meridian the reverse.
  const double along = Latitude ? x : y;
  const double across = Latitude ? y : x;
  const int32_t kind = Latitude ? 1 : 0;
  auto curve = [along](const TGratRow& r) { return r.K0 + r.K1 * along + r.K2 * along * along; };
  TTwoNearest near;
  for (size_t k = 0; k < gratRows_.size(); ++k)
    if (gratRows_[k].Kind == kind) near.Offer(std::abs(across - curve(gratRows_[k])), int32_t(k) + 1);
  if (!near.Found()) return false;
  const TGratRow& r1 = gratRows_[near.BestIndex - 1];
  const TGratRow& r2 = gratRows_[near.SecondIndex - 1];
  const double c1 = curve(r1), c2 = curve(r2);
  // Where the two nearest curves meet (to rounding) the interpolation has no value.
  if (std::abs(c1 - c2) <= 1e-9 * std::max({1.0, std::abs(c1), std::abs(c2)})) return false;
  const double r = (r1.Value - r2.Value) * (across - c2) / (c1 - c2) + r2.Value;
  if (!std::isfinite(r)) return false;
  Result = r;
  return true;
}

TGeoMapCalibration::TPixelOutcome TGeoMapCalibration::ParabolicPixel(double Lat, double Long,
                                                                     double& x,
                                                                     double& y) const {
  if (gratRows_.size() < 4) return TPixelOutcome::Invalid;
  TTwoNearest par, mer;
  for (size_t k = 0; k < gratRows_.size(); ++k) {
    const TGratRow& r = gratRows_[k];
    if (r.Kind == 1) par.Offer(std::abs(Lat - r.Value), int32_t(k) + 1);
    if (r.Kind == 0) mer.Offer(std::abs(Long - r.Value), int32_t(k) + 1);
  }
  if (!par.Found() || !mer.Found()) return TPixelOutcome::Invalid;
  // A virtual curve through the wanted value, interpolated coefficient by coefficient between
  // the two nearest lines of the family.
  auto virtualCurve = [&](const TTwoNearest& nn, double want, double (&c)[3]) {
    const TGratRow& a = gratRows_[nn.BestIndex - 1];
    const TGratRow& b = gratRows_[nn.SecondIndex - 1];
    if (a.Value == b.Value) return false;
    const double f = (want - b.Value) / (a.Value - b.Value);
    c[0] = (a.K0 - b.K0) * f + b.K0;
    c[1] = (a.K1 - b.K1) * f + b.K1;
    c[2] = (a.K2 - b.K2) * f + b.K2;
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
  biquad_ = TBiquadCoeffs{};
  const int32_t n = CalQuadCount();
  if (n < 1) return;
  // Fewer points than the six terms cannot fix them all: the surplus terms would take whatever
  // the minimum-norm solution gives (errors of hundreds of pixels with four or five points).
  // So three points fit the affine terms 1, u, v and four or five the bilinear 1, u, v, u·v;
  // six and more fit all six.
  std::vector<int> terms = {1, 2, 3, 4, 5, 6};
  if (n == 3) terms = {1, 2, 3};
  else if (n == 4 || n == 5) terms = {1, 2, 3, 5};
  const int32_t k = int32_t(terms.size());
  TMatrix design(k, n);
  TVector lat(n), lon(n), px(n), py(n);
  for (int32_t i = 1; i <= n; ++i) {
    const TCalQuad& q = calibData_.CalQuads[i];
    lat.SetVal(i, q.Latitude);
    lon.SetVal(i, q.Longitude);
    px.SetVal(i, q.X);
    py.SetVal(i, q.Y);
  }
  // Variables are centred and scaled before the rows are formed, u' = (u − mu) / su, and the
  // coefficients are expanded back afterwards: the same least-squares polynomial, but raw pixel
  // squares of 1e6 .. 1e9 beside the column of ones cost the solve up to seven digits (a known
  // polynomial over 60 000 pixels came back to 3e-7 instead of 1e-12).
  double mu = 0.0, mv = 0.0, su = 1.0, sv = 1.0;
  auto fillRows = [&](bool fromPixels) {
    auto uOf = [&](const TCalQuad& q) { return fromPixels ? double(q.X) : q.Latitude; };
    auto vOf = [&](const TCalQuad& q) { return fromPixels ? double(q.Y) : q.Longitude; };
    mu = mv = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
      mu += uOf(calibData_.CalQuads[i]) / n;
      mv += vOf(calibData_.CalQuads[i]) / n;
    }
    double du = 0.0, dv = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
      du = std::max(du, std::abs(uOf(calibData_.CalQuads[i]) - mu));
      dv = std::max(dv, std::abs(vOf(calibData_.CalQuads[i]) - mv));
    }
    su = du > 0.0 ? du : 1.0;
    sv = dv > 0.0 ? dv : 1.0;
    for (int32_t i = 1; i <= n; ++i) {
      const TCalQuad& q = calibData_.CalQuads[i];
      // Products in double: X·Y of two 32-bit pixel values overflows 32 bits.
      const double u = (uOf(q) - mu) / su, v = (vOf(q) - mv) / sv;
      const double value[7] = {0.0, 1.0, u, v, u * u, u * v, v * v};
      for (int32_t j = 1; j <= k; ++j) design.SetVal(j, i, value[terms[size_t(j - 1)]]);
    }
  };
  // The solver destroys its matrix, so each solve gets a fresh copy of the design.
  auto solve = [&](const TVector& rhs, RangeArray<double, 1, 6>& out) {
    TMatrix a;
    a.Clone(design);
    TVector sol;
    if (!SolveLeastSquaresSVD(a, rhs, sol)) return;
    double full[7] = {};
    for (int32_t j = 1; j <= k; ++j) full[terms[size_t(j - 1)]] = sol.GetVal(j);
    const double a1 = full[1], a2 = full[2], a3 = full[3];
    const double a4 = full[4], a5 = full[5], a6 = full[6];
    // u' = p·u + q, v' = r·v + t.
    const double p = 1.0 / su, q = -mu / su, r = 1.0 / sv, t = -mv / sv;
    RangeArray<double, 1, 6> c{};
    c[1] = a1 + a2 * q + a3 * t + a4 * q * q + a5 * q * t + a6 * t * t;
    c[2] = a2 * p + 2.0 * a4 * p * q + a5 * p * t;
    c[3] = a3 * r + a5 * q * r + 2.0 * a6 * r * t;
    c[4] = a4 * p * p;
    c[5] = a5 * p * r;
    c[6] = a6 * r * r;
    for (int j = 1; j <= 6; ++j)
      if (!std::isfinite(c[j])) return;
    out = c;
  };
  fillRows(true);
  solve(lat, biquad_.Latitude);
  solve(lon, biquad_.Longitude);
  fillRows(false);
  solve(px, biquad_.PixelX);
  solve(py, biquad_.PixelY);
}

// ---------------------------------------------------------------------------------------------
// Miller cylindrical

void TGeoMapCalibration::CalcMillerCylCalibration() {
  const int32_t n = CalQuadCount();
  if (n < 3) return;
  std::vector<double> lam, xs, ord, ys;
  for (int32_t i = 1; i <= n; ++i) {
    const TCalQuad& q = calibData_.CalQuads[i];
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
  miller_ = m;
}

// ---------------------------------------------------------------------------------------------
// Conic conformal

namespace {

// The conic fit for one candidate apex: the two straight lines (latitude over distance,
// longitude over angle) and their error eLat² + eLong², both sums divided by the number of
// all points. Points on the apex row have no angle and are left out of the longitude line.
class TConicFitter {
public:
  explicit TConicFitter(const TCalibData& Data, int32_t N) {
    for (int32_t k = 1; k <= N; ++k) {
      const TCalQuad& q = Data.CalQuads[k];
      X_.push_back(q.X);
      Y_.push_back(q.Y);
      Lat_.push_back(q.Latitude);
      Lon_.push_back(q.Longitude);
      CentreX_ += q.X / static_cast<double>(N);
      CentreY_ += q.Y / static_cast<double>(N);
    }
    R_.resize(X_.size());
  }

  size_t Count() const { return X_.size(); }
  double CentreX() const { return CentreX_; }
  double CentreY() const { return CentreY_; }

  // False when the candidate cannot tell the points apart (all at one distance, or fewer than
  // two distinct angles). Residuals, when asked for, are scaled so that their squares sum to
  // the error.
  bool Fit(double ax, double ay, double& Error, TConicParams* Params = nullptr,
           std::vector<double>* Residuals = nullptr) {
    const size_t n = X_.size();
    A_.clear();
    AngleLon_.clear();
    for (size_t k = 0; k < n; ++k) {
      const double dx = X_[k] - ax, dy = Y_[k] - ay;
      R_[k] = std::sqrt(dx * dx + dy * dy);
      if (dy != 0.0) {
        A_.push_back(std::atan(dx / dy));
        AngleLon_.push_back(Lon_[k]);
      }
    }
    const double scale = 1.0 / std::sqrt(static_cast<double>(n));
    if (Residuals) Residuals->clear();
    TLineFit latFit, lonFit;
    if (!FitLine(R_.data(), Lat_.data(), n, latFit, Residuals, scale)) return false;
    if (!FitLine(A_.data(), AngleLon_.data(), A_.size(), lonFit, Residuals, scale)) return false;
    Error = latFit.SumSqResid / n + lonFit.SumSqResid / n;
    if (!std::isfinite(Error)) return false;
    if (Params)
      *Params = TConicParams{ax, ay, latFit.Slope, latFit.Intercept, lonFit.Slope, lonFit.Intercept, 1};
    return true;
  }

private:
  std::vector<double> X_, Y_, Lat_, Lon_, R_, A_, AngleLon_;
  double CentreX_ = 0.0, CentreY_ = 0.0;
};

// Levenberg-Marquardt on the apex alone (the four line parameters follow from it), with a
// forward-difference Jacobian. It only ever moves to a strictly smaller error.
void RefineApex(TConicFitter& Fitter, double& ax, double& ay, double& Error) {
  std::vector<double> r0, rx, ry, rt;
  double e0 = 0.0;
  if (!Fitter.Fit(ax, ay, e0, nullptr, &r0)) return;
  double lambda = 1e-3;
  for (int iteration = 0; iteration < 100; ++iteration) {
    const double reach = std::max(1.0, std::hypot(ax - Fitter.CentreX(), ay - Fitter.CentreY()));
    const double h = 1e-6 * reach;
    double ex = 0.0, ey = 0.0;
    if (!Fitter.Fit(ax + h, ay, ex, nullptr, &rx) || !Fitter.Fit(ax, ay + h, ey, nullptr, &ry)) break;
    if (rx.size() != r0.size() || ry.size() != r0.size()) break;  // a point crossed the apex row
    double a11 = 0.0, a12 = 0.0, a22 = 0.0, g1 = 0.0, g2 = 0.0;
    for (size_t i = 0; i < r0.size(); ++i) {
      const double j1 = (rx[i] - r0[i]) / h, j2 = (ry[i] - r0[i]) / h;
      a11 += j1 * j1;
      a12 += j1 * j2;
      a22 += j2 * j2;
      g1 += j1 * r0[i];
      g2 += j2 * r0[i];
    }
    // Raise the damping until a step lowers the error; give up after twenty tries.
    bool moved = false, converged = false;
    for (int attempt = 0; attempt < 20 && !moved; ++attempt) {
      const double b11 = a11 * (1.0 + lambda), b22 = a22 * (1.0 + lambda);
      const double det = b11 * b22 - a12 * a12;
      double et = 0.0;
      if (det > 0.0 && std::isfinite(det)) {
        const double d1 = -(b22 * g1 - a12 * g2) / det, d2 = -(b11 * g2 - a12 * g1) / det;
        if (Fitter.Fit(ax + d1, ay + d2, et, nullptr, &rt) && rt.size() == r0.size() && et < e0) {
          converged = std::hypot(d1, d2) < 1e-9 * reach || e0 - et <= 1e-15 * e0;
          ax += d1;
          ay += d2;
          e0 = et;
          r0.swap(rt);
          lambda = std::max(lambda / 10.0, 1e-12);
          moved = true;
          continue;
        }
      }
      lambda *= 10.0;
    }
    if (!moved || converged) break;
  }
  Error = e0;
}

}  // namespace

void TGeoMapCalibration::CalcConicCalibration() {
  const int32_t n = CalQuadCount();
  if (n < 3) return;
  TConicFitter fitter(calibData_, n);
  // The grid search: candidates (cx + i·step, cy + j·step), i then j from −2 to 2, step from
  // 1 000 000 halved down to 1; a candidate replaces the best only when strictly better, and
  // the best error carries over from pass to pass.
  int64_t cx = mapWidth_ / 2, cy = mapHeight_ / 2;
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
        double error = 0.0;
        TConicParams p;
        if (!fitter.Fit(ax, ay, error, &p)) continue;
        if (error < best) {
          best = error;
          found = true;
          kept = p;
          nextX = cx + i * step;
          nextY = cy + j * step;
        }
      }
    }
    cx = nextX;
    cy = nextY;
    step /= 2;
  }
  // The grid search alone follows a valley of the error only where the valley runs along the
  // grid; for most apices off the image's middle column it stops thousands of pixels from the
  // true apex. So the apex is then refined from two starts, the grid's result and the apex of
  // the circles of equal latitude (x² + y² = 2·ax·x + 2·ay·y + A·lat² + B·lat + C, linear in
  // its unknowns); a refined apex is taken only when its error is strictly smaller.
  std::vector<std::pair<double, double>> starts;
  if (found) starts.emplace_back(kept.ApexX, kept.ApexY);
  if (n >= 5) {
    TMatrix design(5, n);
    TVector rhs(n), sol;
    for (int32_t k = 1; k <= n; ++k) {
      const TCalQuad& q = calibData_.CalQuads[k];
      const double x = q.X, y = q.Y;
      design.SetVal(1, k, 2.0 * x);
      design.SetVal(2, k, 2.0 * y);
      design.SetVal(3, k, q.Latitude * q.Latitude);
      design.SetVal(4, k, q.Latitude);
      design.SetVal(5, k, 1.0);
      rhs.SetVal(k, x * x + y * y);
    }
    if (SolveLeastSquaresSVD(design, rhs, sol) && std::isfinite(sol.GetVal(1)) &&
        std::isfinite(sol.GetVal(2)))
      starts.emplace_back(sol.GetVal(1), sol.GetVal(2));
  }
  for (const auto& [sx, sy] : starts) {
    double ax = sx, ay = sy, error = 1e300;
    RefineApex(fitter, ax, ay, error);
    TConicParams p;
    double check = 0.0;
    if (error < best && fitter.Fit(ax, ay, check, &p)) {
      best = check;
      kept = p;
      found = true;
    }
  }
  if (!found) {
    // No candidate gave a defined fit: leave nothing that converts.
    conic_ = TConicParams{};
    return;
  }
  // The map lies on the side of the apex where its points are on average.
  double side = 0.0;
  for (int32_t k = 1; k <= n; ++k) side += calibData_.CalQuads[k].Y - kept.ApexY;
  kept.Side = side < 0.0 ? -1 : 1;
  conic_ = kept;
}

// ---------------------------------------------------------------------------------------------
// Conversions

double TGeoMapCalibration::CalcLatitude(int32_t x, int32_t y, bool& Valid) const {
  double lat = 0.0;
  const double fx = x, fy = y;
  switch (calibModel_) {
    case cmParabolicIp:
      Valid = ParabolicLatLong(true, x, y, lat);
      break;
    case cmBiquadraticPn:
      lat = Quadratic(biquad_.Latitude, fx, fy);
      Valid = true;
      break;
    case cmConicConformal: {
      const double dx = fx - conic_.ApexX, dy = fy - conic_.ApexY;
      lat = std::sqrt(dx * dx + dy * dy) * conic_.LatScale + conic_.LatOffset;
      Valid = conic_.LatScale != 0.0;
      break;
    }
    case cmMillerCylindrical:
      Valid = miller_.LatScale != 0.0;
      if (Valid)
        lat = MillerLatFactor *
              (std::atan(std::exp((fy - miller_.LatOffset) / miller_.LatScale)) - Pi / 4.0);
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
  switch (calibModel_) {
    case cmParabolicIp:
      Valid = ParabolicLatLong(false, x, y, lon);
      break;
    case cmBiquadraticPn:
      lon = Quadratic(biquad_.Longitude, fx, fy);
      Valid = true;
      break;
    case cmConicConformal: {
      // The plain arctangent of the ratio; on the apex row it has no value.
      const double dx = fx - conic_.ApexX, dy = fy - conic_.ApexY;
      Valid = conic_.LongScale != 0.0 && dy != 0.0;
      if (Valid) lon = std::atan(dx / dy) * conic_.LongScale + conic_.LongOffset;
      break;
    }
    case cmMillerCylindrical:
      Valid = miller_.LongScale != 0.0;
      if (Valid) lon = ((fx - miller_.LongOffset) / miller_.LongScale) / Pi * 180.0;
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
  switch (calibModel_) {
    case cmParabolicIp: {
      TPixelOutcome o = ParabolicPixel(Lat, Long, px, py);
      if (o == TPixelOutcome::Invalid) return o;
      if (!FitsPixel(px) || !FitsPixel(py)) return TPixelOutcome::Invalid;
      x = px;
      y = py;
      return o;
    }
    case cmBiquadraticPn:
      px = Quadratic(biquad_.PixelX, Lat, Long);
      py = Quadratic(biquad_.PixelY, Lat, Long);
      break;
    case cmMillerCylindrical: {
      if (miller_.LatScale == 0.0 || miller_.LongScale == 0.0) return TPixelOutcome::Invalid;
      px = Long * DegToRad * miller_.LongScale + miller_.LongOffset;
      py = MillerOrdinate(Lat) * miller_.LatScale + miller_.LatOffset;
      break;
    }
    case cmConicConformal: {
      const TConicParams& c = conic_;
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
