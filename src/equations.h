// equations.h: a system typed as equations A·x = b, brought to the iteration form X = AX + B.
#pragma once

#include "itersolve.h"

// The first row i whose diagonal element a[i][i] is zero (of either sign),
// or -1 when there is none: such a row cannot be divided by it.
int zeroDiagonalRow(const Matrix a, int N);

// Divides each equation sum_j a_ij x_j = b_i by its diagonal element, which
// must not be zero, and solves it for x_i:
//   x_i = b_i / a_ii - sum_{j != i} (a_ij / a_ii) x_j,
// so that A[i][j] = -a_ij / a_ii for j != i, A[i][i] = 0, B[i] = b_i / a_ii.
void toIterationForm(const Matrix a, const Vector b, int N, Matrix A, Vector B);

// The first row i of the iteration form holding a quotient past the range of
// doubles (an infinity in A[i] or B[i]), or -1 when every one is finite.
int overflowedRow(const Matrix A, const Vector B, int N);
