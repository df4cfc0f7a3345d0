#pragma once
// Dense real matrices and vectors with 1-based indices, and the principal components of a
// data matrix.
//
// TMatrix is indexed (Col, Row) like a table: GetVal(2, 5) is column 2 of row 5. In data
// matrices the columns are the variables and the rows the objects (observations), so a set of
// N atoms with x, y, z is a TMatrix of 3 columns and N rows.
#include <cstdint>
#include <vector>

namespace vek {

/// A vector of doubles with indices 1 .. size.
class TVector {
public:
  TVector() = default;
  /// A vector of N zeros.
  explicit TVector(int32_t N) { SetVecSize(N); }
  /// Changes the size; elements 1 .. min(old, new) are kept, new ones are 0. A negative size
  /// counts as 0; EVEKError when the memory cannot be had (the vector is then unchanged).
  void SetVecSize(int32_t N);
  /// Number of elements.
  int32_t GetVecSize() const { return static_cast<int32_t>(Data_.size()); }
  /// Element i; 0.0 outside 1 .. size.
  double GetVal(int32_t i) const;
  /// Stores element i; nothing outside 1 .. size.
  void SetVal(int32_t i, double v);
  /// Every element := v.
  void Fill(double v);
  /// Contiguous elements (element i at Data()[i - 1]).
  double* Data() { return Data_.data(); }
  /// Contiguous elements, read only.
  const double* Data() const { return Data_.data(); }

private:
  std::vector<double> Data_;
};

/// Kinds of dispersion matrix that CalcPrincComp diagonalises.
enum TPrincCompScaling : int32_t {
  pcsCrossProducts = 0, ///< mean cross products about the origin (uncentred), divided by N
  pcsCovariance = 1,    ///< covariance: centred, divided by N - 1
  pcsCorrelation = 2,   ///< correlation: centred and scaled to unit variance
};

/// A matrix of doubles with columns 1 .. NrOfColumns and rows 1 .. NrOfRows.
class TMatrix {
public:
  TMatrix() = default;
  /// A matrix of Cols columns and Rows rows, all 0.
  TMatrix(int32_t Cols, int32_t Rows) { Resize(Cols, Rows); }

  // Size and contents
  /// Changes the size; the overlapping part keeps its values, new cells are 0. Negative sizes
  /// count as 0. EVEKError when the memory cannot be had (the matrix is then unchanged).
  void Resize(int32_t Cols, int32_t Rows);
  /// Number of columns.
  int32_t GetNrOfColumns() const { return Cols_; }
  /// Number of rows.
  int32_t GetNrOfRows() const { return Rows_; }
  /// Cell (Col, Row); 0.0 outside the matrix.
  double GetVal(int32_t Col, int32_t Row) const;
  /// Stores cell (Col, Row); nothing outside the matrix.
  void SetVal(int32_t Col, int32_t Row, double v);
  /// Every cell := v.
  void Fill(double v);
  /// Makes this matrix an exact copy of Other (size and cells; not the eigen results).
  void Clone(const TMatrix& Other);
  /// Row-major cells: (Col, Row) at Data()[(Row - 1) * NrOfColumns + Col - 1].
  double* Data() { return Data_.data(); }
  /// Row-major cells, read only.
  const double* Data() const { return Data_.data(); }

  // Principal components (results of CalcPrincComp on this matrix)
  /// Component k of eigenvector i (both 1 .. number of variables of the last successful
  /// CalcPrincComp); eigenvectors have length 1 and come in order of decreasing eigenvalue.
  /// 0.0 out of range or before a successful CalcPrincComp.
  double GetEigenResult(int32_t i, int32_t k) const;
  /// Eigenvalue i of the last successful CalcPrincComp (decreasing); 0.0 out of range.
  double GetEigenValue(int32_t i) const;
  /// Number of variables of the last successful CalcPrincComp, 0 before.
  int32_t GetNrOfEigenVectors() const { return EigenDim_; }

private:
  friend bool CalcPrincComp(TMatrix& Mat, int32_t FirstVar, int32_t LastVar, int32_t FirstObj,
                            int32_t LastObj, int32_t Scaling);
  int32_t Cols_ = 0;
  int32_t Rows_ = 0;
  std::vector<double> Data_;
  int32_t EigenDim_ = 0;
  std::vector<double> EigenVec_; // EigenDim_ x EigenDim_, vector i in row i
  std::vector<double> EigenVal_;
};

/// Principal components of the variables FirstVar .. LastVar (columns of Mat) over the objects
/// FirstObj .. LastObj (rows of Mat): the eigenvectors and eigenvalues of their dispersion
/// matrix (Scaling, a TPrincCompScaling; 1 is the covariance). For 3 variables over N objects
/// the call is CalcPrincComp(M, 1, 3, 1, N, 1) with M of 3 columns and N rows. The results are
/// kept in Mat (GetEigenResult, GetEigenValue); the cells are not changed. False, with the
/// previous results dropped, when the ranges do not lie inside Mat, fewer than two objects are
/// given, Scaling is unknown or a value is not finite.
bool CalcPrincComp(TMatrix& Mat, int32_t FirstVar, int32_t LastVar, int32_t FirstObj, int32_t LastObj,
                   int32_t Scaling);

} // namespace vek
