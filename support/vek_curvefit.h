#pragma once
// Least-squares line and parabola through entered (x, y) pairs, and statistics of the pairs.
#include <cstdint>
#include <utility>
#include <vector>

namespace vek {

/// Collects (x, y) pairs and fits curves through them.
class TCurveFit {
public:
  /// Forgets all pairs (the object starts empty as well).
  void Init();
  /// Adds one pair.
  void EnterStatValue(double x, double y);
  /// Number of pairs entered.
  int32_t GetNumData() const { return static_cast<int32_t>(Data_.size()); }

  /// Least-squares line y = k * x + d; q receives the root-mean-square residual. With a
  /// single pair, or all x equal, the best line is horizontal through the mean of y
  /// (k = 0, d = mean y) and the result is false; with no pairs everything is 0 and false.
  bool CalcLinFit(double& k, double& d, double& q) const;
  /// Least-squares parabola y = k0 + k1 * x + k2 * x^2; q receives the root-mean-square
  /// residual. With fewer than three distinct x values the parabola is not determined: the
  /// result is false, k2 is 0 and k0, k1 are the line of CalcLinFit; with no pairs everything
  /// is 0.
  bool CalcParabolFit(double& k0, double& k1, double& k2, double& q) const;
  /// Statistics of the pairs: n the number of pairs; the means and sample standard deviations
  /// (divisor n - 1; 0 for fewer than two pairs) of x and y; r the correlation coefficient of
  /// x and y (0 when either does not vary); DiffRms, the sixth real output, the root mean
  /// square of the differences x - y (the spread of the pairs about the line y = x: 0 when
  /// every y equals its x); DiffMean the mean of x - y. An empty set gives 0 everywhere.
  void CalcStatistics(int32_t& n, double& MeanX, double& MeanY, double& StdDevX, double& StdDevY,
                      double& r, double& DiffRms, double& DiffMean) const;

private:
  std::vector<std::pair<double, double>> Data_;
};

} // namespace vek
