// equations.cpp: the iteration form of A·x = b, each row divided by its diagonal element.
#include "equations.h"

#include <cmath>

int zeroDiagonalRow(const Matrix a, int N) {
  for (int i = 0; i < N; i++)
    if (a[i][i] == 0) return i;  // -0 too
  return -1;
}

// One IEEE division for each element, rounded once, in row order: a row's
// A[i][j] from j = 0 up, then its B[i]. The quotient of -a_ij is the negated
// quotient of a_ij (negation is exact, and rounding to nearest symmetric), so
// the sign may be put on either. A zero a_ij over a positive a_ii gives -0,
// kept as a typed "-0" would be. A quotient past the range of doubles is an
// infinity, which overflowedRow finds.
void toIterationForm(const Matrix a, const Vector b, int N, Matrix A, Vector B) {
  for (int i = 0; i < N; i++) {
    const double diagonal = a[i][i];
    for (int j = 0; j < N; j++) A[i][j] = j == i ? 0.0 : -a[i][j] / diagonal;  // -a_ij / a_ii
    B[i] = b[i] / diagonal;  // b_i / a_ii
  }
}

int overflowedRow(const Matrix A, const Vector B, int N) {
  for (int i = 0; i < N; i++) {
    bool finite = std::isfinite(B[i]);
    for (int j = 0; j < N; j++) finite = finite && std::isfinite(A[i][j]);
    if (!finite) return i;
  }
  return -1;
}
