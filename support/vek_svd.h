#pragma once
// Singular value decomposition (Golub-Reinsch) and the least-squares solve built on it.
//
// The decomposition A = U * diag(W) * V^T of an m x n matrix follows Golub and Reinsch:
// Householder bidiagonalisation, accumulation of the right-hand and of the left-hand
// transformations, and diagonalisation of the bidiagonal form by implicitly shifted QR
// iteration with at most 30 iterations per singular value (more means failure). Each pass of
// each of these four outer loops bumps ProcStat once, so one decomposition adds
// 4 * NrOfColumns to it.
//
// Matrices follow TMatrix's (Col, Row) indexing: a design matrix of N observations and
// p unknowns has p columns and N rows.
#include "support/vek_matrix.h"

namespace vek {

/// Relative threshold below which the least-squares solve sets singular values to zero.
inline constexpr double SVDRelativeThreshold = 1e-14;

/// Decomposes A (n columns, m rows) into A = U diag(W) V^T. A is overwritten by U (n columns,
/// m rows, orthonormal columns, m >= n) or, for m < n, resized to n columns and n rows of U
/// whose extra rows belong to zero singular values. W receives the n singular values (>= 0,
/// unordered), V the n x n orthogonal matrix with V.GetVal(j, i) = V_ij. False when the QR
/// iteration does not converge, A is empty or holds a value that is not finite; A, W and V are
/// then unspecified.
bool SVDecompose(TMatrix& A, TVector& W, TMatrix& V);

/// Least-squares solution X of A * X ~ B (A with p columns and N rows, B with N elements, X
/// receives p elements) by singular value decomposition: singular values below
/// SVDRelativeThreshold times the largest are set to zero (then *Edited, when given, is set
/// to true, else false), and X = V diag(1/W) U^T B skipping the zeroed values, which gives the
/// minimum-norm solution of a rank-deficient system. A is destroyed (pass a copy when it is
/// needed again). False, X unchanged, when the sizes do not fit, A is empty or holds a value
/// that is not finite, or the iteration does not converge.
bool SolveLeastSquaresSVD(TMatrix& A, const TVector& B, TVector& X, bool* Edited = nullptr);

} // namespace vek
