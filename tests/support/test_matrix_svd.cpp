/*
 * Checks the matrix and vector types, then the singular value decomposition and the least-squares
 * solver built on them, with Eigen as the independent reference. Random systems come from fixed
 * seeds, are copied into Eigen, and are then solved on both sides. Cells here are addressed as
 * (column, row) from 1 while Eigen uses (row, column) from 0, so comparisons swap and shift the
 * indices. The copy for Eigen is taken before the solver runs, which keeps the reference
 * independent of what the solver does to its arguments.
 */
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <random>

#include "support/vek_base.h"
#include "support/vek_math.h"

namespace vek {
namespace {

// The generator is passed by reference, so successive calls continue one sequence. Reordering the
// shapes or the fill loops changes the values each test sees.
TMatrix RandomMatrix(int cols, int rows, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-10.0, 10.0);
  TMatrix m(cols, rows);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) m.SetVal(c, r, u(rng));
  return m;
}

Eigen::MatrixXd ToEigen(const TMatrix& m) {
  Eigen::MatrixXd e(m.GetNrOfRows(), m.GetNrOfColumns());
  for (int r = 0; r < m.GetNrOfRows(); ++r)
    for (int c = 0; c < m.GetNrOfColumns(); ++c) e(r, c) = m.GetVal(c + 1, r + 1);
  return e;
}

TEST(Matrix, ResizeKeepsOverlapAndOutOfRangeIsNeutral) {
  TMatrix m(2, 3);
  m.SetVal(1, 1, 1.5);
  m.SetVal(2, 3, 7.0);
  // Column 0, column 3 of 2 and row 4 of 3 lie outside; these writes must be dropped without
  // touching a neighbouring cell.
  m.SetVal(0, 1, 9.0);
  m.SetVal(3, 1, 9.0);
  m.SetVal(1, 4, 9.0);
  EXPECT_EQ(m.GetVal(0, 1), 0.0);
  EXPECT_EQ(m.GetVal(1, 4), 0.0);
  m.Resize(3, 2); // column 3 new, row 3 gone
  EXPECT_EQ(m.GetNrOfColumns(), 3);
  EXPECT_EQ(m.GetNrOfRows(), 2);
  EXPECT_EQ(m.GetVal(1, 1), 1.5);
  EXPECT_EQ(m.GetVal(3, 2), 0.0);
  m.Resize(2, 3);
  EXPECT_EQ(m.GetVal(2, 3), 0.0); // the lost row does not come back
  TMatrix c;
  c.Clone(m);
  // Filling the source after Clone shows that c owns its cells: it must still read 1.5.
  m.Fill(4.0);
  EXPECT_EQ(c.GetVal(1, 1), 1.5);
  EXPECT_EQ(m.GetVal(2, 3), 4.0);
}

TEST(Matrix, ImpossibleResizeRaisesAndKeepsTheMatrix) {
  TMatrix m(2, 2);
  m.SetVal(2, 2, 3.0);
  // 100000 x 100000 is 10^10 cells, beyond a 32-bit count, although each dimension fits.
  EXPECT_THROW(m.Resize(100000, 100000), EVEKError);
  EXPECT_EQ(m.GetNrOfColumns(), 2);
  EXPECT_EQ(m.GetVal(2, 2), 3.0);
  TVector v(3);
  v.SetVal(3, 1.0);
  v.SetVal(4, 1.0);
  EXPECT_EQ(v.GetVal(4), 0.0);
  EXPECT_THROW(v.SetVecSize(INT32_MAX), EVEKError);
  EXPECT_EQ(v.GetVecSize(), 3);
}

// Decomposition against Eigen on shapes that exercise tall, square, wide and one-column cases.
TEST(SVD, MatchesEigenAndReconstructs) {
  std::mt19937 rng(7);
  // Pairs are (columns, rows): {12, 200} is tall, {5, 1} is a single row with five unknowns.
  const std::pair<int, int> shapes[] = {{12, 200}, {12, 12}, {6, 50}, {1, 5}, {5, 1}, {8, 3}};
  for (auto [cols, rows] : shapes) {
    SCOPED_TRACE(testing::Message() << cols << " x " << rows);
    TMatrix a = RandomMatrix(cols, rows, rng);
    const Eigen::MatrixXd ea = ToEigen(a);
    // SVDecompose overwrites its first argument with U, so it works on a clone.
    TMatrix u;
    u.Clone(a);
    TVector w;
    TMatrix v;
    // The counter is shared by the whole process, so only the difference counts: 12 columns must
    // add 48, with 200 rows or with 12.
    const int64_t before = ProcStat.load();
    ASSERT_TRUE(SVDecompose(u, w, v));
    EXPECT_EQ(ProcStat.load() - before, 4 * cols); // one bump per pass of each outer loop

    std::vector<double> ours(w.Data(), w.Data() + cols);
    // Eigen lists singular values in descending order, w promises no order. Sorting a copy keeps w
    // aligned with the columns of u and v for the reconstruction below.
    std::sort(ours.rbegin(), ours.rend());
    Eigen::JacobiSVD<Eigen::MatrixXd> ref(ea);
    const auto& sv = ref.singularValues();
    const double scale = sv(0);
    for (int i = 0; i < cols; ++i) {
      // Eigen returns min(rows, columns) values. For 5 columns and 1 row that is one, and the
      // other four of ours must be near zero.
      const double expected = i < sv.size() ? sv(i) : 0.0;
      EXPECT_NEAR(ours[static_cast<size_t>(i)], expected, 1e-12 * scale);
    }
    // U diag(W) V^T gives A back; V is orthogonal.
    const Eigen::MatrixXd U = ToEigen(u);
    const Eigen::MatrixXd V = ToEigen(v);
    Eigen::VectorXd W(cols);
    for (int i = 0; i < cols; ++i) W(i) = w.GetVal(i + 1);
    const Eigen::MatrixXd back = U * W.asDiagonal() * V.transpose();
    EXPECT_LT((back.topRows(rows) - ea).norm(), 1e-12 * ea.norm());
    EXPECT_LT((V.transpose() * V - Eigen::MatrixXd::Identity(cols, cols)).norm(), 1e-12);
  }
}

TEST(LeastSquares, FullRankMatchesEigen) {
  std::mt19937 rng(11);
  for (int rows : {12, 50, 200}) {
    TMatrix a = RandomMatrix(12, rows, rng);
    TVector b(rows);
    for (int i = 1; i <= rows; ++i) b.SetVal(i, std::sin(i * 0.7) * 5.0);
    const Eigen::MatrixXd ea = ToEigen(a);
    const Eigen::VectorXd eb = Eigen::Map<const Eigen::VectorXd>(b.Data(), rows);
    const Eigen::VectorXd ex = ea.colPivHouseholderQr().solve(eb);
    TVector x;
    // Starts as true so that the false expected below proves the solver wrote it.
    bool edited = true;
    ASSERT_TRUE(SolveLeastSquaresSVD(a, b, x, &edited));
    EXPECT_FALSE(edited);
    ASSERT_EQ(x.GetVecSize(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(x.GetVal(i + 1), ex(i), 1e-10 * (1.0 + ex.norm()));
  }
}

// A duplicated column and a zero column make the system rank-deficient: the solve must zero
// the negligible singular values, say so, and return the minimum-norm solution.
TEST(LeastSquares, RankDeficientGivesMinimumNormSolution) {
  std::mt19937 rng(3);
  TMatrix a = RandomMatrix(6, 40, rng);
  for (int r = 1; r <= 40; ++r) {
    a.SetVal(4, r, a.GetVal(2, r));
    a.SetVal(6, r, 0.0);
  }
  TVector b(40);
  for (int i = 1; i <= 40; ++i) b.SetVal(i, 0.3 * i - 4.0);
  const Eigen::MatrixXd ea = ToEigen(a);
  const Eigen::VectorXd eb = Eigen::Map<const Eigen::VectorXd>(b.Data(), 40);
  // This decomposition yields the minimum-norm solution when the rank is short; the pivoted QR
  // used above would give a different, equally good fit.
  const Eigen::VectorXd ex = ea.completeOrthogonalDecomposition().solve(eb);
  TVector x;
  bool edited = false;
  ASSERT_TRUE(SolveLeastSquaresSVD(a, b, x, &edited));
  EXPECT_TRUE(edited);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(x.GetVal(i + 1), ex(i), 1e-10);
  EXPECT_NEAR(x.GetVal(2), x.GetVal(4), 1e-12); // the weight is split evenly
  EXPECT_EQ(x.GetVal(6), 0.0);
}

TEST(LeastSquares, UnderdeterminedAndExactSystems) {
  // One equation x1 + 2 x2 = 5: the minimum-norm solution is (1, 2).
  TMatrix a(2, 1);
  // By hand: the row times its transpose is 1 + 4 = 5, so x = (1, 2) * 5 / 5.
  a.SetVal(1, 1, 1.0);
  a.SetVal(2, 1, 2.0);
  TVector b(1);
  b.SetVal(1, 5.0);
  TVector x;
  ASSERT_TRUE(SolveLeastSquaresSVD(a, b, x));
  EXPECT_NEAR(x.GetVal(1), 1.0, 1e-14);
  EXPECT_NEAR(x.GetVal(2), 2.0, 1e-14);
  // The zero matrix: every singular value is zero, the solution is zero.
  TMatrix z(3, 4);
  TVector bz(4);
  bz.Fill(1.0);
  ASSERT_TRUE(SolveLeastSquaresSVD(z, bz, x));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(x.GetVal(i), 0.0);
}

TEST(LeastSquares, RefusesBadInputAndLeavesTheSolution) {
  TVector x(2);
  x.SetVal(1, 42.0);
  TMatrix a(2, 3);
  a.Fill(1.0);
  TVector b(2); // wrong length
  EXPECT_FALSE(SolveLeastSquaresSVD(a, b, x));
  TMatrix empty;
  TVector none;
  EXPECT_FALSE(SolveLeastSquaresSVD(empty, none, x));
  TMatrix bad(2, 3);
  bad.SetVal(1, 2, std::numeric_limits<double>::quiet_NaN());
  // The right length for three rows, which leaves the NaN as the only reason to refuse.
  TVector b3(3);
  EXPECT_FALSE(SolveLeastSquaresSVD(bad, b3, x));
  TMatrix inf(2, 3);
  inf.SetVal(2, 2, std::numeric_limits<double>::infinity());
  TVector w;
  TMatrix v;
  EXPECT_FALSE(SVDecompose(inf, w, v));
  EXPECT_EQ(x.GetVal(1), 42.0);
}

} // namespace
} // namespace vek
