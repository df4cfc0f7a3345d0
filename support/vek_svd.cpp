// Golub-Reinsch singular value decomposition on a row-major buffer.
//
// The work is arranged so that the inner loops run along rows (contiguous memory): the
// left-hand Householder transformations update all columns at once row by row, and V is kept
// transposed so that the rotations of the QR iteration touch two contiguous rows. For the
// least-squares solve U is never formed: the left-hand transformations and rotations are
// applied to the right-hand side instead, which saves the m x n accumulation and the m-long
// rotations that dominate the cost for tall design matrices.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "support/vek_svd.h"
#include "support/vek_types.h"

namespace vek {

namespace {

constexpr int kMaxIterations = 30;

inline double WithSignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

struct SvdWork {
  int m = 0, n = 0;
  double* a = nullptr;           // m x n, row-major; becomes U (full mode) or scratch
  std::vector<double> w, e, vt;  // singular values, superdiagonal, V transposed (n x n)
  double* rhs = nullptr;         // length m: becomes U^T b (solve mode), else nullptr
};

inline double& At(SvdWork& s, int r, int c) { return s.a[static_cast<size_t>(r) * static_cast<size_t>(s.n) + static_cast<size_t>(c)]; }

// Core of the decomposition. formU: accumulate U into a; otherwise rhs must be given.
bool Decompose(SvdWork& s, bool formU) {
  const int m = s.m, n = s.n;
  s.w.assign(static_cast<size_t>(n), 0.0);
  s.e.assign(static_cast<size_t>(n), 0.0);
  s.vt.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
  std::vector<double> tmp(static_cast<size_t>(n), 0.0);
  auto VT = [&](int r, int c) -> double& { return s.vt[static_cast<size_t>(r) * static_cast<size_t>(n) + static_cast<size_t>(c)]; };

  // 1. Householder reduction to upper bidiagonal form: w on the diagonal, e above it
  //    (e[i] couples w[i-1] and w[i]). The Householder vectors stay in a.
  double g = 0.0, scale = 0.0, anorm = 0.0;
  for (int i = 0; i < n; ++i) {
    ++ProcStat;
    const int l = i + 1;
    s.e[static_cast<size_t>(i)] = scale * g;
    g = scale = 0.0;
    if (i < m) {
      for (int k = i; k < m; ++k) scale += std::fabs(At(s, k, i));
      if (scale != 0.0) {
        double ss = 0.0;
        for (int k = i; k < m; ++k) {
          At(s, k, i) /= scale;
          ss += At(s, k, i) * At(s, k, i);
        }
        const double f = At(s, i, i);
        g = -WithSignOf(std::sqrt(ss), f);
        const double h = f * g - ss;
        At(s, i, i) = f - g;
        // Reflect columns l..n-1: dot products of the vector with every column, gathered row
        // by row, then the rank-one update, also row by row.
        if (l < n) {
          std::fill(tmp.begin() + l, tmp.end(), 0.0);
          for (int k = i; k < m; ++k) {
            const double u = At(s, k, i);
            const double* row = &At(s, k, 0);
            for (int j = l; j < n; ++j) tmp[static_cast<size_t>(j)] += u * row[j];
          }
          for (int j = l; j < n; ++j) tmp[static_cast<size_t>(j)] /= h;
          for (int k = i; k < m; ++k) {
            const double u = At(s, k, i);
            double* row = &At(s, k, 0);
            for (int j = l; j < n; ++j) row[j] += tmp[static_cast<size_t>(j)] * u;
          }
        }
        for (int k = i; k < m; ++k) At(s, k, i) *= scale;
      }
    }
    s.w[static_cast<size_t>(i)] = scale * g;
    g = scale = 0.0;
    if (i < m && l < n) {
      double* rowi = &At(s, i, 0);
      for (int k = l; k < n; ++k) scale += std::fabs(rowi[k]);
      if (scale != 0.0) {
        double ss = 0.0;
        for (int k = l; k < n; ++k) {
          rowi[k] /= scale;
          ss += rowi[k] * rowi[k];
        }
        const double f = rowi[l];
        g = -WithSignOf(std::sqrt(ss), f);
        const double h = f * g - ss;
        rowi[l] = f - g;
        for (int k = l; k < n; ++k) tmp[static_cast<size_t>(k)] = rowi[k] / h;
        for (int j = l; j < m; ++j) {
          double* rowj = &At(s, j, 0);
          double d = 0.0;
          for (int k = l; k < n; ++k) d += rowj[k] * rowi[k];
          for (int k = l; k < n; ++k) rowj[k] += d * tmp[static_cast<size_t>(k)];
        }
        for (int k = l; k < n; ++k) rowi[k] *= scale;
      }
    }
    anorm = std::max(anorm, std::fabs(s.w[static_cast<size_t>(i)]) + std::fabs(s.e[static_cast<size_t>(i)]));
  }
  if (!std::isfinite(anorm)) return false;

  // 2. Accumulation of the right-hand transformations into V (kept as V^T).
  {
    int l = n;
    for (int i = n - 1; i >= 0; --i) {
      ++ProcStat;
      if (i < n - 1) {
        const double* rowi = &At(s, i, 0);
        if (g != 0.0) {
          // Double division avoids a possible underflow of rowi[l] * g.
          for (int j = l; j < n; ++j) VT(i, j) = (rowi[j] / rowi[l]) / g;
          for (int j = l; j < n; ++j) {
            double d = 0.0;
            for (int k = l; k < n; ++k) d += rowi[k] * VT(j, k);
            for (int k = l; k < n; ++k) VT(j, k) += d * VT(i, k);
          }
        }
        for (int j = l; j < n; ++j) VT(i, j) = VT(j, i) = 0.0;
      }
      VT(i, i) = 1.0;
      g = s.e[static_cast<size_t>(i)];
      l = i;
    }
  }

  // 3. Accumulation of the left-hand transformations: into U, or onto the right-hand side.
  const int p = std::min(m, n);
  if (formU) {
    for (int i = p - 1; i >= 0; --i) {
      ++ProcStat;
      const int l = i + 1;
      g = s.w[static_cast<size_t>(i)];
      double* rowi = &At(s, i, 0);
      for (int j = l; j < n; ++j) rowi[j] = 0.0;
      if (g != 0.0) {
        g = 1.0 / g;
        if (l < n) {
          std::fill(tmp.begin() + l, tmp.end(), 0.0);
          for (int k = l; k < m; ++k) {
            const double u = At(s, k, i);
            const double* row = &At(s, k, 0);
            for (int j = l; j < n; ++j) tmp[static_cast<size_t>(j)] += u * row[j];
          }
          for (int j = l; j < n; ++j) tmp[static_cast<size_t>(j)] = (tmp[static_cast<size_t>(j)] / rowi[i]) * g;
          for (int k = i; k < m; ++k) {
            const double u = At(s, k, i);
            double* row = &At(s, k, 0);
            for (int j = l; j < n; ++j) row[j] += tmp[static_cast<size_t>(j)] * u;
          }
        }
        for (int j = i; j < m; ++j) At(s, j, i) *= g;
      } else {
        for (int j = i; j < m; ++j) At(s, j, i) = 0.0;
      }
      At(s, i, i) += 1.0;
    }
  } else {
    // U^T b = H_{p-1} ... H_0 b; each H_i = I + u u^T / h with u the stored (scaled) column
    // and h = u_i * w_i / scale^2, which is u_i * w_i in the stored scaling.
    for (int i = 0; i < p; ++i) {
      ++ProcStat;
      const double wi = s.w[static_cast<size_t>(i)];
      const double ui = At(s, i, i);
      if (wi == 0.0 || ui == 0.0) continue;
      double d = 0.0;
      for (int k = i; k < m; ++k) d += At(s, k, i) * s.rhs[k];
      const double f = d / (ui * wi);
      for (int k = i; k < m; ++k) s.rhs[k] += f * At(s, k, i);
    }
  }

  // 4. Diagonalisation of the bidiagonal form: QR iteration with a Wilkinson-type shift from
  //    the trailing 2 x 2 block; negligible superdiagonal elements split the problem.
  const double eps = std::numeric_limits<double>::epsilon();
  auto negligible = [&](double x) { return std::fabs(x) <= eps * anorm; };
  auto rotateU = [&](int c1, int c2, double c, double sn) {
    if (formU) {
      for (int r = 0; r < m; ++r) {
        double* row = &At(s, r, 0);
        const double y = row[c1], z = row[c2];
        row[c1] = y * c + z * sn;
        row[c2] = z * c - y * sn;
      }
    } else {
      const double y = s.rhs[c1], z = s.rhs[c2];
      s.rhs[c1] = y * c + z * sn;
      s.rhs[c2] = z * c - y * sn;
    }
  };
  double* w = s.w.data();
  double* e = s.e.data();
  for (int k = n - 1; k >= 0; --k) {
    ++ProcStat;
    for (int its = 1;; ++its) {
      bool cancel = true;
      int l = k;
      for (; l >= 0; --l) {
        if (l == 0 || negligible(e[l])) {
          cancel = false;
          break;
        }
        if (negligible(w[l - 1])) break;
      }
      if (cancel) {
        // w[l-1] is negligible: chase e[l] out of the matrix with rotations from the left.
        const int nm = l - 1;
        double c = 0.0, sn = 1.0;
        for (int i = l; i <= k; ++i) {
          const double f = sn * e[i];
          e[i] = c * e[i];
          if (negligible(f)) break;
          const double gg = w[i];
          double h = std::hypot(f, gg);
          w[i] = h;
          h = 1.0 / h;
          c = gg * h;
          sn = -f * h;
          rotateU(nm, i, c, sn);
        }
      }
      double z = w[k];
      if (l == k) { // converged: make the singular value non-negative
        if (z < 0.0) {
          w[k] = -z;
          for (int j = 0; j < n; ++j) VT(k, j) = -VT(k, j);
        }
        break;
      }
      if (its >= kMaxIterations) return false;
      // Shift from the bottom 2 x 2 minor.
      double x = w[l];
      const int nm = k - 1;
      double y = w[nm];
      double gg = e[nm];
      double h = e[k];
      double f = ((y - z) * (y + z) + (gg - h) * (gg + h)) / (2.0 * h * y);
      gg = std::hypot(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + WithSignOf(gg, f))) - h)) / x;
      // One implicit QR sweep over l..k.
      double c = 1.0, sn = 1.0;
      for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        gg = e[i];
        y = w[i];
        h = sn * gg;
        gg = c * gg;
        z = std::hypot(f, h);
        e[j] = z;
        c = f / z;
        sn = h / z;
        f = x * c + gg * sn;
        gg = gg * c - x * sn;
        h = y * sn;
        y *= c;
        double* vj = &VT(j, 0);
        double* vi = &VT(i, 0);
        for (int jj = 0; jj < n; ++jj) {
          const double xv = vj[jj], zv = vi[jj];
          vj[jj] = xv * c + zv * sn;
          vi[jj] = zv * c - xv * sn;
        }
        z = std::hypot(f, h);
        w[j] = z;
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          sn = h * z;
        }
        f = c * gg + sn * y;
        x = c * y - sn * gg;
        rotateU(j, i, c, sn);
      }
      e[l] = 0.0;
      e[k] = f;
      w[k] = x;
    }
  }
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(w[i])) return false;
  return true;
}

bool AllFinite(const TMatrix& A) {
  const double* d = A.Data();
  const size_t count = static_cast<size_t>(A.GetNrOfColumns()) * static_cast<size_t>(A.GetNrOfRows());
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(d[i])) return false;
  return true;
}

} // namespace

bool SVDecompose(TMatrix& A, TVector& W, TMatrix& V) {
  const int n = A.GetNrOfColumns();
  const int m = A.GetNrOfRows();
  if (n < 1 || m < 1 || !AllFinite(A)) return false;
  // Fewer rows than columns: zero rows added below give the missing (zero) singular values.
  if (m < n) A.Resize(n, n);
  SvdWork s;
  s.m = A.GetNrOfRows();
  s.n = n;
  s.a = A.Data();
  if (!Decompose(s, true)) return false;
  W.SetVecSize(n);
  V.Resize(n, n);
  for (int i = 0; i < n; ++i) {
    W.SetVal(i + 1, s.w[static_cast<size_t>(i)]);
    for (int j = 0; j < n; ++j) V.SetVal(j + 1, i + 1, s.vt[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)]);
  }
  return true;
}

bool SolveLeastSquaresSVD(TMatrix& A, const TVector& B, TVector& X, bool* Edited) {
  const int n = A.GetNrOfColumns();
  const int m = A.GetNrOfRows();
  if (Edited) *Edited = false;
  if (n < 1 || m < 1 || B.GetVecSize() != m || !AllFinite(A)) return false;
  std::vector<double> rhs(B.Data(), B.Data() + m);
  for (double b : rhs)
    if (!std::isfinite(b)) return false;
  if (m < n) {
    A.Resize(n, n);
    rhs.resize(static_cast<size_t>(n), 0.0);
  }
  SvdWork s;
  s.m = A.GetNrOfRows();
  s.n = n;
  s.a = A.Data();
  s.rhs = rhs.data();
  if (!Decompose(s, false)) return false;
  double wmax = 0.0;
  for (double wi : s.w) wmax = std::max(wmax, wi);
  const double thresh = SVDRelativeThreshold * wmax;
  bool edited = false;
  std::vector<double> coef(static_cast<size_t>(n), 0.0);
  for (int j = 0; j < n; ++j) {
    double& wj = s.w[static_cast<size_t>(j)];
    if (wj < thresh) { // an exact zero counts too: the system is rank-deficient
      wj = 0.0;
      edited = true;
    }
    if (wj != 0.0) coef[static_cast<size_t>(j)] = rhs[static_cast<size_t>(j)] / wj;
  }
  X.SetVecSize(n);
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += s.vt[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)] * coef[static_cast<size_t>(j)];
    X.SetVal(i + 1, sum);
  }
  if (Edited) *Edited = edited;
  return true;
}

} // namespace vek
