#include <cmath>

#include "support/vek_curvefit.h"
#include "support/vek_svd.h"

namespace vek {

void TCurveFit::Init() { Data_.clear(); }

void TCurveFit::EnterStatValue(double x, double y) { Data_.emplace_back(x, y); }

bool TCurveFit::CalcLinFit(double& k, double& d, double& q) const {
  k = d = q = 0.0;
  const size_t n = Data_.size();
  if (n == 0) return false;
  double mx = 0.0, my = 0.0;
  for (const auto& [x, y] : Data_) {
    mx += x;
    my += y;
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  // Centred sums: pixel coordinates in the thousands would lose digits in raw sums of squares.
  double sxx = 0.0, sxy = 0.0;
  for (const auto& [x, y] : Data_) {
    sxx += (x - mx) * (x - mx);
    sxy += (x - mx) * (y - my);
  }
  const bool determined = sxx > 0.0;
  k = determined ? sxy / sxx : 0.0;
  d = my - k * mx;
  double rss = 0.0;
  for (const auto& [x, y] : Data_) rss += (y - k * x - d) * (y - k * x - d);
  q = std::sqrt(rss / static_cast<double>(n));
  return determined;
}

bool TCurveFit::CalcParabolFit(double& k0, double& k1, double& k2, double& q) const {
  k0 = k1 = k2 = q = 0.0;
  const int32_t n = GetNumData();
  if (n == 0) return false;
  // Fit in t = (x - c) / s, which keeps the design matrix well conditioned, then expand.
  double lo = Data_[0].first, hi = lo, c = 0.0;
  for (const auto& p : Data_) {
    lo = std::fmin(lo, p.first);
    hi = std::fmax(hi, p.first);
    c += p.first;
  }
  c /= n;
  bool third = false; // a third distinct x value determines the parabola
  for (const auto& p : Data_)
    if (p.first != lo && p.first != hi) third = true;
  if (!third) {
    CalcLinFit(k1, k0, q);
    return false;
  }
  const double s = (hi - lo) / 2.0;
  TMatrix a(3, n);
  TVector b(n);
  for (int32_t i = 0; i < n; ++i) {
    const double t = (Data_[static_cast<size_t>(i)].first - c) / s;
    a.SetVal(1, i + 1, 1.0);
    a.SetVal(2, i + 1, t);
    a.SetVal(3, i + 1, t * t);
    b.SetVal(i + 1, Data_[static_cast<size_t>(i)].second);
  }
  TVector sol;
  bool edited = false;
  if (!SolveLeastSquaresSVD(a, b, sol, &edited)) return false;
  const double a0 = sol.GetVal(1), a1 = sol.GetVal(2), a2 = sol.GetVal(3);
  k2 = a2 / (s * s);
  k1 = a1 / s - 2.0 * a2 * c / (s * s);
  k0 = a0 - a1 * c / s + a2 * c * c / (s * s);
  double rss = 0.0;
  for (const auto& [x, y] : Data_) {
    const double r = y - (k0 + k1 * x + k2 * x * x);
    rss += r * r;
  }
  q = std::sqrt(rss / n);
  return !edited;
}

void TCurveFit::CalcStatistics(int32_t& n, double& MeanX, double& MeanY, double& StdDevX, double& StdDevY,
                               double& r, double& DiffRms, double& DiffMean) const {
  n = GetNumData();
  MeanX = MeanY = StdDevX = StdDevY = r = DiffRms = DiffMean = 0.0;
  if (n == 0) return;
  for (const auto& [x, y] : Data_) {
    MeanX += x;
    MeanY += y;
    DiffMean += x - y;
    DiffRms += (x - y) * (x - y);
  }
  MeanX /= n;
  MeanY /= n;
  DiffMean /= n;
  DiffRms = std::sqrt(DiffRms / n);
  if (n < 2) return;
  double sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (const auto& [x, y] : Data_) {
    sxx += (x - MeanX) * (x - MeanX);
    syy += (y - MeanY) * (y - MeanY);
    sxy += (x - MeanX) * (y - MeanY);
  }
  StdDevX = std::sqrt(sxx / (n - 1));
  StdDevY = std::sqrt(syy / (n - 1));
  if (sxx > 0.0 && syy > 0.0) r = sxy / std::sqrt(sxx * syy);
}

} // namespace vek
