#pragma once
// The math helpers of the support layer in one include: matrices and vectors, singular value
// decomposition and least squares, curve fitting, principal components, numeric helpers and
// the numeric data table.
#include "support/vek_curvefit.h"
#include "support/vek_datatable.h"
#include "support/vek_matrix.h"
#include "support/vek_numeric.h"
#include "support/vek_svd.h"
