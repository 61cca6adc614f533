// norms.h: the row-sum, column-sum and Euclidean (Frobenius) norms of a Matrix, and the norm a run tests and stops in.
#pragma once

#include <cmath>

#include "itersolve.h"

// Largest, over rows r < rows, of sum_c |A[r][c]| for c < columns.
double rowSumNorm(const Matrix A, int rows, int columns);

// Largest, over columns c < columns, of sum_r |A[r][c]| for r < rows.
// The first count bounds the columns, the second the rows.
double columnSumNorm(const Matrix A, int columns, int rows);

// sqrt(sum of A[r][c]^2), rows outer, columns inner.
double euclideanNorm(const Matrix A, int rows, int columns);

// ---- The norm of the test and the stop --------------------------------------

// The three by their textbook letters: m, the row-sum norm (||.||_inf, the
// report's first); l, the column-sum norm (||.||_1, its second); k, the
// Frobenius norm with the Euclidean length of vectors (its third, the
// default).
enum class Norm { Rows, Columns, Frobenius };

// ||A|| in norm, over A's leading N x N block: as the report prints it.
double matrixNorm(const Matrix A, int N, Norm norm);

// One term of a vector's length in norm, added to what the terms before it
// made, from 0 and in index order: m keeps the largest |c| (a NaN, once met,
// stays: an overflow must not pass for a small change), l adds |c|, and k
// adds c^2, whose sum vectorLength takes the square root of.
template <Norm Kind>
inline double lengthTerm(double c, double sum) {
  if constexpr (Kind == Norm::Rows) {
    const double t = std::fabs(c);
    return t > sum || std::isnan(t) ? t : sum;
  } else if constexpr (Kind == Norm::Columns) {
    return std::fabs(c) + sum;
  } else {
    return c * c + sum;
  }
}

// |v| in norm, v[0..N) summed in index order as the passes sum a change.
double vectorLength(const double* v, int N, Norm norm);
