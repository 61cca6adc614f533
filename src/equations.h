// equations.h: a system typed as equations A·x = b, brought to the iteration form X = AX + B, and the order of its equations.
#pragma once

#include "itersolve.h"

// The first row i whose diagonal element a[i][i] is zero (of either sign),
// or -1 when there is none: such a row cannot be divided by it.
int zeroDiagonalRow(const Matrix a, int N);

// Divides each equation sum_j a_ij x_j = b_i by its diagonal element, which
// must not be zero, and solves it for x_i:
//   x_i = b_i / a_ii - sum_{j != i} (a_ij / a_ii) x_j,
// so that A[i][j] = -a_ij / a_ii for j != i, A[i][i] = 0, B[i] = b_i / a_ii;
// the equations taken in order (order[i] the one that goes to row i, as
// dominantOrder gives it), or as typed where order is null.
void toIterationForm(const Matrix a, const Vector b, int N, const int* order, Matrix A, Vector B);

// The first row i of the iteration form holding a quotient past the range of
// doubles (an infinity in A[i] or B[i]), or -1 when every one is finite.
int overflowedRow(const Matrix A, const Vector B, int N);

// ---- The order of the equations ---------------------------------------------

// An order of the equations in which the diagonal is strictly dominant, each
// |a_ii| > sum_{j != i} |a_ij| (sums in row order): order[i] is the equation
// (row of a, from 0) that goes to row i. A row can dominate in one column
// at most (more than half its sum), so such an order is unique: true when
// there is one.
bool dominantOrder(const Matrix a, int N, int order[kCapacity]);

// True when order leaves every equation where it is.
bool keepsOrder(const int order[kCapacity], int N);

// "2, 1, 3": order, numbered from 1 as the right-hand sides' prompts number the equations.
void writeOrder(const int* order, int N);

// "Переставив уравнения в порядке 2, 1, 3, ... --reorder.", and an empty
// line: a refusal's pointer to the order that would do.
void pointToOrder(const int* order, int N);
