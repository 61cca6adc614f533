// norms.cpp: the three matrix norms, each summed in a fixed order.
#include "norms.h"

#include <cmath>

// A NaN sum compares false, so it never becomes the maximum.
double rowSumNorm(const Matrix A, int rows, int columns) {
  double largest = 0;
  for (int r = 0; r < rows; r++) {
    double sum = 0;
    for (int c = 0; c < columns; c++) sum = std::fabs(A[r][c]) + sum;
    if (largest < sum) largest = sum;
  }
  return largest;
}

double columnSumNorm(const Matrix A, int columns, int rows) {
  double largest = 0;
  for (int c = 0; c < columns; c++) {
    double sum = 0;
    for (int r = 0; r < rows; r++) sum = std::fabs(A[r][c]) + sum;
    if (largest < sum) largest = sum;
  }
  return largest;
}

double euclideanNorm(const Matrix A, int rows, int columns) {
  double sum = 0;
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < columns; c++) sum = A[r][c] * A[r][c] + sum;
  return std::sqrt(sum);
}

double matrixNorm(const Matrix A, int N, Norm norm) {
  switch (norm) {
    case Norm::Rows: return rowSumNorm(A, N, N);
    case Norm::Columns: return columnSumNorm(A, N, N);
    default: return euclideanNorm(A, N, N);
  }
}

namespace {

template <Norm Kind>
double lengthOf(const double* v, int N) {
  double sum = 0;
  for (int i = 0; i < N; i++) sum = lengthTerm<Kind>(v[i], sum);
  return sum;
}

}  // namespace

double vectorLength(const double* v, int N, Norm norm) {
  switch (norm) {
    case Norm::Rows: return lengthOf<Norm::Rows>(v, N);
    case Norm::Columns: return lengthOf<Norm::Columns>(v, N);
    default: return std::sqrt(lengthOf<Norm::Frobenius>(v, N));
  }
}
