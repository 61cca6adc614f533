// passes.h: one iteration pass of each method, unrolled for a size known at compile time.
#pragma once

#include "itersolve.h"

// Every sum keeps the order X = A*X + B prescribes for its row: start from
// B[i], add A[i][0]*X[0], then A[i][1]*X[1], ... Only independent work is
// reordered, so the results are the same bits at any optimisation level.

// Simple iteration on AT = A transposed (AT[j][i] = A[i][j]): the rows' sums
// advance side by side, one column j at a time, which the compiler turns into
// vector operations on the baseline instruction set.
// Returns the change sum sum_i (X_old[i] - X_new[i])^2, summed over i in order.
template <int N>
inline double simplePass(const Matrix AT, const Vector B, Vector X) {
  double Y[N > 0 ? N : 1];
  for (int i = 0; i < N; i++) Y[i] = B[i];
  for (int j = 0; j < N; j++) {
    const double x = X[j];
    for (int i = 0; i < N; i++) Y[i] = AT[j][i] * x + Y[i];
  }
  double sum = 0;
  for (int i = 0; i < N; i++) {
    const double change = X[i] - Y[i];
    sum = change * change + sum;
  }
  for (int i = 0; i < N; i++) X[i] = Y[i];
  return sum;
}

// Seidel iteration in place: row i uses this pass's X[j] for j < i. Its chain
// of dependent additions is the whole cost, so nothing else is in the loop.
template <int N>
inline double seidelPass(const Matrix A, const Vector B, Vector X) {
  double sum = 0;
  for (int i = 0; i < N; i++) {
    double value = B[i];
    for (int j = 0; j < N; j++) value = A[i][j] * X[j] + value;
    const double change = X[i] - value;
    sum = change * change + sum;
    X[i] = value;
  }
  return sum;
}

// The matrix a pass of this method reads: A transposed for simple iteration,
// A itself for Seidel. Only the leading N x N block is written.
void passMatrix(const Matrix A, int N, int method, Matrix M);

// One pass for a size known only at run time; M comes from passMatrix.
using PassFunction = double (*)(const Matrix M, const Vector B, Vector X);
PassFunction passFor(int method, int N);
