// SVD least squares of the support layer against Eigen's JacobiSVD and BDCSVD, on design
// matrices of 10, 50 and 200 observations x 12 unknowns (the first one underdetermined), all
// built from the same seeded numbers. Our solver destroys its input, so every iteration
// copies the matrix first and the copy is part of the measured time. Each peer is checked once
// to give our solution.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "support/vek_svd.h"

#ifdef VEK_HAVE_EIGEN
#include <Eigen/Dense>
#endif

namespace {

constexpr int kUnknowns = 12;

struct Problem {
  vek::TMatrix A;
  vek::TVector B;
};

Problem MakeProblem(int rows) {
  std::mt19937 rng(4711u + static_cast<unsigned>(rows));
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Problem p{vek::TMatrix(kUnknowns, rows), vek::TVector(rows)};
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kUnknowns; ++c) p.A.SetVal(c, r, u(rng));
    p.B.SetVal(r, u(rng));
  }
  return p;
}

void BM_Vek(benchmark::State& state, int rows) {
  const Problem p = MakeProblem(rows);
  vek::TMatrix work;
  vek::TVector x;
  for (auto _ : state) {
    work.Clone(p.A);
    const bool ok = vek::SolveLeastSquaresSVD(work, p.B, x);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(x.Data());
  }
}

#ifdef VEK_HAVE_EIGEN
Eigen::MatrixXd ToEigen(const vek::TMatrix& m) {
  Eigen::MatrixXd e(m.GetNrOfRows(), m.GetNrOfColumns());
  for (int r = 0; r < m.GetNrOfRows(); ++r)
    for (int c = 0; c < m.GetNrOfColumns(); ++c) e(r, c) = m.GetVal(c + 1, r + 1);
  return e;
}

template <class Svd>
void BM_Eigen(benchmark::State& state, int rows) {
  const Problem p = MakeProblem(rows);
  const Eigen::MatrixXd a = ToEigen(p.A);
  const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(p.B.Data(), rows);
  Eigen::VectorXd x;
  {
    // Both must give the same solution (the minimum-norm one where the system is
    // underdetermined), checked once.
    vek::TMatrix work;
    work.Clone(p.A);
    vek::TVector ours;
    const bool ok = vek::SolveLeastSquaresSVD(work, p.B, ours);
    Svd svd(a, Eigen::ComputeThinU | Eigen::ComputeThinV);
    x = svd.solve(b);
    double worst = 0;
    for (int i = 0; i < kUnknowns; ++i) worst = std::max(worst, std::fabs(ours.GetVal(i + 1) - x(i)));
    state.counters["max_diff"] = worst;
    if (!ok || !(worst <= 1e-9 * (1.0 + x.cwiseAbs().maxCoeff())))
      return state.SkipWithError("the solutions differ from ours");
  }
  for (auto _ : state) {
    Svd svd(a, Eigen::ComputeThinU | Eigen::ComputeThinV);
    x = svd.solve(b);
    benchmark::DoNotOptimize(x.data());
  }
}
#endif

const bool registered = [] {
  for (int rows : {10, 50, 200}) {
    const std::string n = std::to_string(rows);
    benchmark::RegisterBenchmark((n + "/vek").c_str(), BM_Vek, rows);
#ifdef VEK_HAVE_EIGEN
    benchmark::RegisterBenchmark((n + "/peer_eigen_jacobi").c_str(), BM_Eigen<Eigen::JacobiSVD<Eigen::MatrixXd>>, rows);
    benchmark::RegisterBenchmark((n + "/peer_eigen_bdc").c_str(), BM_Eigen<Eigen::BDCSVD<Eigen::MatrixXd>>, rows);
#endif
  }
  return true;
}();

} // namespace

BENCHMARK_MAIN();
