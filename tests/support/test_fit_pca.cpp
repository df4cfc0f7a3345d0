#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>

#include "support/vek_math.h"

namespace vek {
namespace {

TEST(CurveFit, LineAndParabolaAreRecoveredAtPixelScale) {
  TCurveFit f;
  for (int i = 0; i < 8; ++i) {
    const double x = 2500.0 + 37.0 * i; // pixel coordinates: raw sums of squares would lose digits
    f.EnterStatValue(x, 0.25 - 3.0e-3 * x + 1.5e-6 * x * x);
  }
  double k0, k1, k2, q;
  ASSERT_TRUE(f.CalcParabolFit(k0, k1, k2, q));
  EXPECT_NEAR(k0, 0.25, 1e-7);
  EXPECT_NEAR(k1, -3.0e-3, 1e-10);
  EXPECT_NEAR(k2, 1.5e-6, 1e-13);
  EXPECT_LT(q, 1e-9);

  f.Init();
  f.EnterStatValue(1.0, 3.0);
  f.EnterStatValue(2.0, 5.0);
  f.EnterStatValue(4.0, 9.5);
  double k, d;
  ASSERT_TRUE(f.CalcLinFit(k, d, q));
  // Hand-computed: mean x 7/3, mean y 35/6, Sxx 14/3, Sxy 61/6 -> k = 61/28, d = 3/4.
  EXPECT_NEAR(k, 61.0 / 28.0, 1e-14);
  EXPECT_NEAR(d, 0.75, 1e-13);
  EXPECT_GT(q, 0.0);
}

TEST(CurveFit, UndeterminedFitsAreFlaggedAndStayFinite) {
  TCurveFit f;
  double k, d, q, k0, k1, k2;
  EXPECT_FALSE(f.CalcLinFit(k, d, q));
  EXPECT_EQ(k, 0.0);
  EXPECT_EQ(d, 0.0);
  EXPECT_FALSE(f.CalcParabolFit(k0, k1, k2, q));
  f.EnterStatValue(5.0, 1.0);
  f.EnterStatValue(5.0, 3.0); // all x equal: the horizontal line through the mean
  EXPECT_FALSE(f.CalcLinFit(k, d, q));
  EXPECT_EQ(k, 0.0);
  EXPECT_EQ(d, 2.0);
  f.EnterStatValue(7.0, 5.0); // two distinct x: a line, no parabola
  EXPECT_FALSE(f.CalcParabolFit(k0, k1, k2, q));
  EXPECT_EQ(k2, 0.0);
  EXPECT_NEAR(k1, 1.5, 1e-14);
}

TEST(CurveFit, StatisticsOfPairs) {
  TCurveFit f;
  int32_t n = -1;
  double mx, my, sx, sy, r, rms, dm;
  f.CalcStatistics(n, mx, my, sx, sy, r, rms, dm);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(rms, 0.0);
  // Pairs (x, computed x) as a calibration quality check sees them.
  f.EnterStatValue(1.0, 2.0);
  f.EnterStatValue(2.0, 2.0);
  f.EnterStatValue(3.0, 5.0);
  f.EnterStatValue(4.0, 3.0);
  f.CalcStatistics(n, mx, my, sx, sy, r, rms, dm);
  EXPECT_EQ(n, 4);
  EXPECT_DOUBLE_EQ(mx, 2.5);
  EXPECT_DOUBLE_EQ(my, 3.0);
  EXPECT_DOUBLE_EQ(sx, std::sqrt(5.0 / 3.0));
  EXPECT_DOUBLE_EQ(sy, std::sqrt(2.0));
  EXPECT_NEAR(r, 3.0 / std::sqrt(5.0 * 6.0), 1e-15);
  EXPECT_DOUBLE_EQ(rms, std::sqrt((1.0 + 0.0 + 4.0 + 1.0) / 4.0)); // differences -1, 0, -2, 1
  EXPECT_DOUBLE_EQ(dm, -0.5);
  f.Init();
  for (double x : {1.0, 5.0, 9.0}) f.EnterStatValue(x, x);
  f.CalcStatistics(n, mx, my, sx, sy, r, rms, dm);
  EXPECT_EQ(rms, 0.0); // a perfect calibration
}

// The chemistry caller's reading: 3 columns (axes) x N rows (atoms), CalcPrincComp(M, 1, 3, 1,
// N, 1), new coordinate i of atom j = sum over k of M(k, j) * GetEigenResult(i, k).
TEST(PrincComp, AtomsAlongADiagonalRotateOntoTheFirstAxis) {
  const int n = 5;
  TMatrix m(3, n);
  for (int j = 1; j <= n; ++j) {
    m.SetVal(1, j, 2.0 * j + (j % 2 ? 0.1 : -0.1));
    m.SetVal(2, j, 2.0 * j - (j % 2 ? 0.1 : -0.1));
    m.SetVal(3, j, 0.0);
  }
  ASSERT_TRUE(CalcPrincComp(m, 1, 3, 1, n, 1));
  EXPECT_NEAR(m.GetEigenResult(1, 1), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(m.GetEigenResult(1, 2), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(m.GetEigenResult(1, 3), 0.0, 1e-12);
  EXPECT_GE(m.GetEigenValue(1), m.GetEigenValue(2));
  EXPECT_GE(m.GetEigenValue(2), m.GetEigenValue(3));
  for (int j = 1; j <= n; ++j) {
    double second = 0.0;
    for (int k = 1; k <= 3; ++k) second += m.GetVal(k, j) * m.GetEigenResult(2, k);
    EXPECT_NEAR(std::fabs(second), 0.1 * std::sqrt(2.0), 1e-12); // only the small wobble is left
  }
  EXPECT_EQ(m.GetEigenResult(4, 1), 0.0);
  EXPECT_EQ(m.GetVal(1, 1), 2.1); // the data are not touched
}

TEST(PrincComp, MatchesEigenSolverOnRandomCloud) {
  std::mt19937 rng(5);
  std::normal_distribution<double> g(0.0, 1.0);
  const int n = 60;
  TMatrix m(4, n + 2); // variables 2..4 over objects 2..n+1: the ranges must be honoured
  Eigen::MatrixXd pts(n, 3);
  for (int j = 0; j < n; ++j) {
    const double a = g(rng), b = g(rng), c = g(rng);
    pts(j, 0) = 3.0 * a + 1.0;
    pts(j, 1) = a + 0.5 * b - 2.0;
    pts(j, 2) = 0.2 * c + 0.1 * a;
    for (int k = 0; k < 3; ++k) m.SetVal(k + 2, j + 2, pts(j, k));
  }
  m.SetVal(2, 1, 1e6); // outside the object range
  ASSERT_TRUE(CalcPrincComp(m, 2, 4, 2, n + 1, pcsCovariance));
  const Eigen::MatrixXd centred = pts.rowwise() - pts.colwise().mean();
  const Eigen::Matrix3d cov = centred.transpose() * centred / (n - 1);
  Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> es(cov);
  for (int i = 1; i <= 3; ++i) {
    const int ei = 3 - i; // Eigen orders increasing
    EXPECT_NEAR(m.GetEigenValue(i), es.eigenvalues()(ei), 1e-10);
    double dot = 0.0, norm = 0.0;
    for (int k = 1; k <= 3; ++k) {
      dot += m.GetEigenResult(i, k) * es.eigenvectors()(k - 1, ei);
      norm += m.GetEigenResult(i, k) * m.GetEigenResult(i, k);
    }
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-10);
    EXPECT_NEAR(norm, 1.0, 1e-12);
  }
}

TEST(PrincComp, RefusesBadRanges) {
  TMatrix m(3, 4);
  m.Fill(1.0);
  ASSERT_TRUE(CalcPrincComp(m, 1, 3, 1, 4, 1));
  EXPECT_FALSE(CalcPrincComp(m, 1, 3, 1, 1, 1)); // one object has no dispersion
  EXPECT_EQ(m.GetNrOfEigenVectors(), 0);         // stale results are dropped
  EXPECT_FALSE(CalcPrincComp(m, 1, 4, 1, 4, 1));
  EXPECT_FALSE(CalcPrincComp(m, 0, 3, 1, 4, 1));
  EXPECT_FALSE(CalcPrincComp(m, 1, 3, 1, 5, 1));
  EXPECT_FALSE(CalcPrincComp(m, 1, 3, 1, 4, 7));
  EXPECT_TRUE(CalcPrincComp(m, 1, 3, 1, 4, pcsCorrelation)); // constant data stay finite
  EXPECT_TRUE(std::isfinite(m.GetEigenResult(1, 1)));
}

} // namespace
} // namespace vek
