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
