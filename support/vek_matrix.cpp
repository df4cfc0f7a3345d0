/*
 * Stores vectors and matrices as contiguous doubles behind 1-based, range-checked accessors, and
 * computes principal components of a block of matrix cells. CalcPrincComp builds a dispersion
 * matrix from the cells, JacobiEigen diagonalises it, and the sorted, normalised result goes into
 * the eigen fields of the same matrix, where GetEigenResult and GetEigenValue read it. Resizing,
 * filling or setting cells leaves those fields alone, so they describe the cells as they were at
 * the last CalcPrincComp call.
 */
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "support/vek_error.h"
#include "support/vek_matrix.h"

namespace vek {

namespace {

// Beyond this many cells an allocation is refused up front: a request of many gigabytes is a
// caller's mistake, and refusing it gives a clear EVEKError instead of the system's OOM handling.
constexpr int64_t kMaxCells = int64_t{1} << 27;

[[noreturn]] void NoMemory(const char* what) { throw EVEKError(std::string(what) + ": not enough memory"); }

} // namespace

// ---------------------------------------------------------------------------------------------
// TVector
// ---------------------------------------------------------------------------------------------

void TVector::SetVecSize(int32_t N) {
  if (N < 0) N = 0;
  // The limit is 2^27 elements, which is 1 GiB of doubles; a larger N is refused before any
  // allocation is tried.
  if (N > kMaxCells) NoMemory("TVector.SetVecSize");
  try {
    // A failed resize leaves the old elements in place, so the caller can go on using the vector
    // after the exception.
    Data_.resize(static_cast<size_t>(N), 0.0);
  } catch (const std::bad_alloc&) {
    NoMemory("TVector.SetVecSize");
  }
}

double TVector::GetVal(int32_t i) const {
  if (i < 1 || i > GetVecSize()) return 0.0;
  return Data_[static_cast<size_t>(i - 1)];
}

void TVector::SetVal(int32_t i, double v) {
  if (i < 1 || i > GetVecSize()) return;
  Data_[static_cast<size_t>(i - 1)] = v;
}

void TVector::Fill(double v) { std::fill(Data_.begin(), Data_.end(), v); }

// ---------------------------------------------------------------------------------------------
// TMatrix
// ---------------------------------------------------------------------------------------------

void TMatrix::Resize(int32_t Cols, int32_t Rows) {
  if (Cols < 0) Cols = 0;
  if (Rows < 0) Rows = 0;
  if (Cols == Cols_ && Rows == Rows_) return;
  // The product is formed in 64 bits: 65536 x 65536 is 2^32, which would overflow int32_t and
  // could slip under the limit.
  if (static_cast<int64_t>(Cols) * Rows > kMaxCells) NoMemory("TMatrix.Resize");
  // The new cells are built in a separate buffer, so a failed allocation leaves the cells and both
  // dimensions untouched.
  std::vector<double> fresh;
  try {
    fresh.assign(static_cast<size_t>(Cols) * static_cast<size_t>(Rows), 0.0);
  } catch (const std::bad_alloc&) {
    NoMemory("TMatrix.Resize");
  }
  const int32_t c = std::min(Cols, Cols_);
  const int32_t r = std::min(Rows, Rows_);
  // Rows are copied one by one because the row stride changes: going from 3 to 2 columns, the
  // second row moves from offset 3 to offset 2.
  for (int32_t row = 0; row < r; ++row)
    std::copy_n(Data_.begin() + static_cast<ptrdiff_t>(row) * Cols_, c,
                fresh.begin() + static_cast<ptrdiff_t>(row) * Cols);
  Data_.swap(fresh);
  Cols_ = Cols;
  Rows_ = Rows;
}

double TMatrix::GetVal(int32_t Col, int32_t Row) const {
  if (Col < 1 || Col > Cols_ || Row < 1 || Row > Rows_) return 0.0;
  // Row-major offset: with 3 columns, column 2 of row 5 is at 4 * 3 + 1 = 13. SetVal must use the
  // same formula.
  return Data_[static_cast<size_t>(Row - 1) * static_cast<size_t>(Cols_) + static_cast<size_t>(Col - 1)];
}

void TMatrix::SetVal(int32_t Col, int32_t Row, double v) {
  if (Col < 1 || Col > Cols_ || Row < 1 || Row > Rows_) return;
  Data_[static_cast<size_t>(Row - 1) * static_cast<size_t>(Cols_) + static_cast<size_t>(Col - 1)] = v;
}

void TMatrix::Fill(double v) { std::fill(Data_.begin(), Data_.end(), v); }

void TMatrix::Clone(const TMatrix& Other) {
  if (&Other == this) return;
  try {
    Data_ = Other.Data_;
  } catch (const std::bad_alloc&) {
    NoMemory("TMatrix.Clone");
  }
  // The dimensions follow after the cells have been copied, so a failed copy does not leave them
  // describing the other matrix.
  Cols_ = Other.Cols_;
  Rows_ = Other.Rows_;
}

double TMatrix::GetEigenResult(int32_t i, int32_t k) const {
  // EigenDim_ is 0 until a calculation succeeds, so this test also covers the case without
  // results.
  if (i < 1 || i > EigenDim_ || k < 1 || k > EigenDim_) return 0.0;
  return EigenVec_[static_cast<size_t>(i - 1) * static_cast<size_t>(EigenDim_) + static_cast<size_t>(k - 1)];
}

double TMatrix::GetEigenValue(int32_t i) const {
  if (i < 1 || i > EigenDim_) return 0.0;
  return EigenVal_[static_cast<size_t>(i - 1)];
}

// ---------------------------------------------------------------------------------------------
// Principal components
// ---------------------------------------------------------------------------------------------

namespace {

// Cyclic Jacobi rotations on the symmetric p x p matrix a (row-major); the columns of v become
// the eigenvectors, the diagonal of a the eigenvalues. Dispersion matrices are small (three
// variables for molecules), where Jacobi is exact to rounding and simple to trust.
bool JacobiEigen(std::vector<double>& a, std::vector<double>& v, int p) {
  auto A = [&](int r, int c) -> double& { return a[static_cast<size_t>(r * p + c)]; };
  auto V = [&](int r, int c) -> double& { return v[static_cast<size_t>(r * p + c)]; };
  v.assign(static_cast<size_t>(p * p), 0.0);
  for (int i = 0; i < p; ++i) V(i, i) = 1.0;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0, diag = 0.0;
    for (int r = 0; r < p; ++r) {
      diag += A(r, r) * A(r, r);
      for (int c = r + 1; c < p; ++c) off += A(r, c) * A(r, c);
    }
    // Both sums hold squares, so 1e-30 means off-diagonal elements about 1e-15 of the diagonal.
    // The test precedes the rotations, so a diagonal or 1 x 1 matrix returns at once with v as the
    // identity.
    if (off <= 1e-30 * diag || off == 0.0) return true;
    for (int r = 0; r < p - 1; ++r) {
      for (int c = r + 1; c < p; ++c) {
        const double arc = A(r, c);
        // A zero element needs no rotation, and theta below would divide by it.
        if (arc == 0.0) continue;
        // Rotation angle that annihilates a(r, c): t = tan(theta), the smaller root.
        const double theta = (A(c, c) - A(r, r)) / (2.0 * arc);
        // The smaller root keeps |t| at most 1, a turn of at most 45 degrees. For the matrix 2 1 /
        // 1 2, theta is 0, t is 1, and the two passes below leave 1 and 3 on the diagonal.
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double cs = 1.0 / std::sqrt(t * t + 1.0);
        const double sn = t * cs;
        for (int k = 0; k < p; ++k) { // columns r and c
          const double akr = A(k, r), akc = A(k, c);
          A(k, r) = cs * akr - sn * akc;
          A(k, c) = sn * akr + cs * akc;
        }
        // This pass works on the output of the column pass; together they form a similarity
        // transform, which keeps the matrix symmetric and its eigenvalues unchanged.
        for (int k = 0; k < p; ++k) { // rows r and c
          const double ark = A(r, k), ack = A(c, k);
          A(r, k) = cs * ark - sn * ack;
          A(c, k) = sn * ark + cs * ack;
        }
        // Rounding may leave a tiny remainder here; an exact zero keeps both triangles equal.
        A(r, c) = A(c, r) = 0.0;
        for (int k = 0; k < p; ++k) {
          const double vkr = V(k, r), vkc = V(k, c);
          V(k, r) = cs * vkr - sn * vkc;
          V(k, c) = sn * vkr + cs * vkc;
        }
      }
    }
  }
  return false;
}

} // namespace

bool CalcPrincComp(TMatrix& Mat, int32_t FirstVar, int32_t LastVar, int32_t FirstObj, int32_t LastObj,
                   int32_t Scaling) {
  // Old results are dropped before the arguments are checked, so every false return leaves the
  // matrix without eigen results.
  Mat.EigenDim_ = 0;
  Mat.EigenVec_.clear();
  Mat.EigenVal_.clear();
  if (FirstVar < 1 || LastVar > Mat.Cols_ || FirstVar > LastVar) return false;
  if (FirstObj < 1 || LastObj > Mat.Rows_ || LastObj - FirstObj < 1) return false;
  if (Scaling < pcsCrossProducts || Scaling > pcsCorrelation) return false;
  const int p = LastVar - FirstVar + 1;
  const int n = LastObj - FirstObj + 1;
  std::vector<double> mean(static_cast<size_t>(p), 0.0);
  for (int r = FirstObj; r <= LastObj; ++r)
    for (int k = 0; k < p; ++k) {
      const double x = Mat.GetVal(FirstVar + k, r);
      if (!std::isfinite(x)) return false;
      mean[static_cast<size_t>(k)] += x;
    }
  // With cross products the mean becomes 0, so the centring below subtracts nothing.
  for (auto& m : mean) m = (Scaling == pcsCrossProducts) ? 0.0 : m / n;
  std::vector<double> disp(static_cast<size_t>(p * p), 0.0);
  for (int r = FirstObj; r <= LastObj; ++r)
    for (int a = 0; a < p; ++a) {
      const double da = Mat.GetVal(FirstVar + a, r) - mean[static_cast<size_t>(a)];
      for (int b = a; b < p; ++b)
        disp[static_cast<size_t>(a * p + b)] += da * (Mat.GetVal(FirstVar + b, r) - mean[static_cast<size_t>(b)]);
    }
  const double divisor = (Scaling == pcsCrossProducts) ? n : n - 1;
  for (int a = 0; a < p; ++a)
    for (int b = a; b < p; ++b) {
      disp[static_cast<size_t>(a * p + b)] /= divisor;
      // The sums were gathered for b >= a; JacobiEigen reads both triangles, so the lower one is
      // mirrored here.
      disp[static_cast<size_t>(b * p + a)] = disp[static_cast<size_t>(a * p + b)];
    }
  if (Scaling == pcsCorrelation) {
    // The deviations are taken beforehand because the scaling loop overwrites the diagonal they
    // come from. With variances 4 and 9 and covariance 3, the correlation is 3 / (2 * 3) = 0.5.
    std::vector<double> sd(static_cast<size_t>(p));
    for (int a = 0; a < p; ++a) sd[static_cast<size_t>(a)] = std::sqrt(disp[static_cast<size_t>(a * p + a)]);
    for (int a = 0; a < p; ++a)
      for (int b = 0; b < p; ++b) {
        const double s = sd[static_cast<size_t>(a)] * sd[static_cast<size_t>(b)];
        // A constant variable has no correlation with anything; it keeps unit self-correlation.
        disp[static_cast<size_t>(a * p + b)] = (s > 0) ? disp[static_cast<size_t>(a * p + b)] / s : (a == b ? 1.0 : 0.0);
      }
  }
  std::vector<double> vec;
  if (!JacobiEigen(disp, vec, p)) return false;
  std::vector<int> order(static_cast<size_t>(p));
  for (int i = 0; i < p; ++i) order[static_cast<size_t>(i)] = i;
  // Indices are sorted instead of the matrix, so each eigenvalue stays paired with its column in
  // vec. Diagonal values 1 and 3 give the order 1, 0; equal values keep their column order.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    return disp[static_cast<size_t>(x * p + x)] > disp[static_cast<size_t>(y * p + y)];
  });
  Mat.EigenDim_ = p;
  Mat.EigenVec_.assign(static_cast<size_t>(p * p), 0.0);
  Mat.EigenVal_.assign(static_cast<size_t>(p), 0.0);
  for (int i = 0; i < p; ++i) {
    const int src = order[static_cast<size_t>(i)];
    Mat.EigenVal_[static_cast<size_t>(i)] = disp[static_cast<size_t>(src * p + src)];
    // A fixed sign makes the result reproducible: the largest component is positive.
    double norm = 0.0, big = 0.0;
    for (int k = 0; k < p; ++k) {
      const double c = vec[static_cast<size_t>(k * p + src)];
      norm += c * c;
      // The strict comparison lets the first of several equally large components decide the sign.
      if (std::fabs(c) > std::fabs(big)) big = c;
    }
    // Dividing by the length removes rounding drift built up over the rotations. The loop below
    // also transposes: column src of vec becomes row i of EigenVec_.
    const double f = (big < 0 ? -1.0 : 1.0) / std::sqrt(norm);
    for (int k = 0; k < p; ++k)
      Mat.EigenVec_[static_cast<size_t>(i * p + k)] = f * vec[static_cast<size_t>(k * p + src)];
  }
  return true;
}

} // namespace vek
