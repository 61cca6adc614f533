// eigenvalues.cpp: eigenvalues by Eigen's real Schur decomposition, on fixed storage, and Seidel's iteration matrix.
#include "eigenvalues.h"

#include <cmath>

// Scalar code only, so that no instruction set (nor a fused multiply-add of
// Eigen's own kernels) changes a digit from one machine to another; the
// storage is fixed, and any allocation Eigen tried would be a fault.
#define EIGEN_DONT_VECTORIZE
#define EIGEN_MPL2_ONLY
#define EIGEN_NO_MALLOC
#include <Eigen/Eigenvalues>

namespace {

using Fixed = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor, kCapacity, kCapacity>;

}  // namespace

double spectralRadius(const Matrix M, int N) {
  if (N <= 0) return 0;
  Fixed m(N, N);
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) {
      if (!std::isfinite(M[i][j])) return NAN;
      m(i, j) = M[i][j];
    }
  Eigen::EigenSolver<Fixed> solver;
  solver.compute(m, false);  // eigenvalues alone
  if (solver.info() != Eigen::Success) return NAN;
  double largest = 0;
  for (int i = 0; i < N; i++) {
    const std::complex<double> lambda = solver.eigenvalues()[i];
    // |lambda| = sqrt(re^2 + im^2) in this order: hypot differs among C libraries.
    const double size = std::sqrt(lambda.real() * lambda.real() + lambda.imag() * lambda.imag());
    if (!std::isfinite(size)) return NAN;
    if (largest < size) largest = size;
  }
  return largest;
}

void seidelMatrix(const Matrix A, int N, Matrix T) {
  for (int i = 0; i < N; i++)
    for (int c = 0; c < N; c++) {
      double t = c >= i ? A[i][c] : 0.0;  // U[i][c]
      for (int j = 0; j < i; j++) t = A[i][j] * T[j][c] + t;
      T[i][c] = t;
    }
}
