// reference_pass.h: the pass loop in its plainest form, the measure the fast
// passes are held to bit for bit. Not the product's code path.
#pragma once

#include <cmath>
#include <random>

#include "itersolve.h"
#include "norms.h"

// One pass, each row summed in place; returns the change sum.
inline double referencePass(const Matrix A, const Vector B, Vector X, int N, int method) {
  double sum = 0;
  if (method == kSimpleIteration) {
    Vector Y;
    for (int i = 0; i < N; i++) {
      Y[i] = B[i];
      for (int j = 0; j < N; j++) Y[i] = A[i][j] * X[j] + Y[i];
      sum = (X[i] - Y[i]) * (X[i] - Y[i]) + sum;
    }
    for (int i = 0; i < N; i++) X[i] = Y[i];
  } else {
    for (int i = 0; i < N; i++) {
      double value = B[i];
      for (int j = 0; j < N; j++) value = A[i][j] * X[j] + value;
      sum = (X[i] - value) * (X[i] - value) + sum;
      X[i] = value;
    }
  }
  return sum;
}

// The stopping bound as first written: the norm formed twice every pass.
inline double referenceBound(const Matrix A, int N, double eps) {
  return ((1 - euclideanNorm(A, N, N)) * eps) / euclideanNorm(A, N, N);
}

// X = B, then passes while bound <= d; returns the passes made. The bound is
// formed anew every pass, as first written, or once (a fair plain loop).
inline PassCount referenceIterate(const Matrix A, const Vector B, int N, double eps, int method,
                                  Vector X, bool boundOnce = false) {
  for (int i = 0; i < N; i++) X[i] = B[i];
  const double once = referenceBound(A, N, eps);
  PassCount passes = 0;
  double d = 0;
  do {
    passes++;
    d = std::sqrt(referencePass(A, B, X, N, method));
  } while ((boundOnce ? once : referenceBound(A, N, eps)) <= d);
  return passes;
}

// A random system of size N whose Euclidean norm is q (up to rounding). A
// random A has a spectral radius well below q and converges fast; a slow one
// is q/N times the matrix of ones plus a little noise, whose radius is close
// to q, so the passes run as long as the convergence condition allows.
inline void randomSystem(std::mt19937_64& random, int N, double q, bool slow, Matrix A, Vector B) {
  std::uniform_real_distribution<double> element(-1, 1), term(-10, 10);
  double squares = 0;
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) {
      A[i][j] = slow ? 1 + 0.01 * element(random) : element(random);
      squares += A[i][j] * A[i][j];
    }
  const double scale = q / std::sqrt(squares);
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) A[i][j] *= scale;
    B[i] = term(random);
  }
}
