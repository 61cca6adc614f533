// norms.h: the row-sum, column-sum and Euclidean (Frobenius) norms of a Matrix.
#pragma once

#include "itersolve.h"

// Largest, over rows r < rows, of sum_c |A[r][c]| for c < columns.
double rowSumNorm(const Matrix A, int rows, int columns);

// Largest, over columns c < columns, of sum_r |A[r][c]| for r < rows.
// The first count bounds the columns, the second the rows.
double columnSumNorm(const Matrix A, int columns, int rows);

// sqrt(sum of A[r][c]^2), rows outer, columns inner.
double euclideanNorm(const Matrix A, int rows, int columns);
