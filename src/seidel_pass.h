// seidel_pass.h: a Seidel pass, every row using the values of this pass above it.
#pragma once

#include "itersolve.h"

// Seidel iteration in place: row i uses this pass's X[j] for j < i, each
// row summed as the stopping rule's rounding demands (from B[i], then
// A[i][0]*X[0], A[i][1]*X[1], ...). Its chain of dependent additions runs
// through every row, so it is the whole cost and nothing else is in the
// loop. Returns the change sum sum_i (X_old[i] - X_new[i])^2, in order.
template <int N>
[[gnu::always_inline]] inline double seidelPass(const Matrix A, const Vector B, Vector X) {
  double sum = 0;
  // Unrolled, each row keeps X in registers and starts its chain while the
  // previous row is still finishing; a rolled loop would wait for all of X.
#pragma GCC unroll 16
  for (int i = 0; i < N; i++) {
    double value = B[i];
#pragma GCC unroll 16
    for (int j = 0; j < N; j++) value = A[i][j] * X[j] + value;
    const double change = X[i] - value;
    sum = change * change + sum;
    X[i] = value;
  }
  return sum;
}
