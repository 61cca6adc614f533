// equations.cpp: the iteration form of A·x = b, each row divided by its diagonal element.
#include "equations.h"

#include <cmath>

#include "output.h"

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
// infinity, which overflowedRow finds. Row i is equation e = order[i], as
// if typed there: its diagonal element is a_ei.
void toIterationForm(const Matrix a, const Vector b, int N, const int* order, Matrix A, Vector B) {
  for (int i = 0; i < N; i++) {
    const int e = order ? order[i] : i;
    const double diagonal = a[e][i];
    for (int j = 0; j < N; j++) A[i][j] = j == i ? 0.0 : -a[e][j] / diagonal;  // -a_ij / a_ii
    B[i] = b[e] / diagonal;  // b_i / a_ii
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

// ---- The order of the equations ---------------------------------------------

namespace {

// The column row r of a dominates, or -1: |a_rc| > sum_{j != c} |a_rj|.
int dominatedColumn(const Matrix a, int N, int r) {
  for (int c = 0; c < N; c++) {
    double rest = 0;
    for (int j = 0; j < N; j++)
      if (j != c) rest = std::fabs(a[r][j]) + rest;
    if (std::fabs(a[r][c]) > rest) return c;
  }
  return -1;
}

}  // namespace

// A rounded sum of terms >= 0 is at least each of them, so two columns of
// one row can never both pass: the order found is the only one.
bool dominantOrder(const Matrix a, int N, int order[kCapacity]) {
  for (int i = 0; i < N; i++) order[i] = -1;
  for (int r = 0; r < N; r++) {
    const int c = dominatedColumn(a, N, r);
    if (c < 0 || order[c] >= 0) return false;
    order[c] = r;
  }
  return true;
}

bool keepsOrder(const int order[kCapacity], int N) {
  for (int i = 0; i < N; i++)
    if (order[i] != i) return false;
  return true;
}

void writeOrder(const int* order, int N) {
  for (int i = 0; i < N; i++) {
    if (i > 0) writeText(", ");
    writeInteger(order[i] + 1);
  }
}

void pointToOrder(const int* order, int N) {
  writeText(kTextReorderPossible);
  writeOrder(order, N);
  writeHeading(kTextReorderOption);
}
