// passes.h: the Seidel pass, and the instruction sets the passes can use.
#pragma once

#include "itersolve.h"

// Seidel iteration in place: row i uses this pass's X[j] for j < i, each
// row summed as the stopping rule's rounding demands (from B[i], then
// A[i][0]*X[0], A[i][1]*X[1], ...). Its chain of dependent additions runs
// through every row, so it is the whole cost and nothing else is in the
// loop. Returns the change sum sum_i (X_old[i] - X_new[i])^2, in order.
template <int N>
inline double seidelPass(const Matrix A, const Vector B, Vector X) {
  double sum = 0;
  // Unrolled, each row keeps X in registers and starts its chain while the
  // previous row is still finishing; a rolled loop would wait for all of X.
#pragma GCC unroll 16
  for (int i = 0; i < N; i++) {
    double value = B[i];
    for (int j = 0; j < N; j++) value = A[i][j] * X[j] + value;
    const double change = X[i] - value;
    sum = change * change + sum;
    X[i] = value;
  }
  return sum;
}

// ---- Pass sets -------------------------------------------------------------
// Every set gives the same bits; they differ only in the registers they use.
// Only AVX and AVX2 are enabled, never FMA, so each lane rounds its product
// and its sum apart.

enum class PassSet {
  Baseline,  // SSE2 on x86, the target's own vectors elsewhere
  Avx,       // x86-64 with AVX: four rows to a register
  Avx2,      // x86-64 with AVX2: the same, spreading X[j] from register to register
};

// How the simple pass lays out its rows: one to a register, two, or four
// (x86-64 only, with AVX or AVX2).
enum class SimpleLayout { Singles, Pairs, QuadsAvx, QuadsAvx2 };

// True when this CPU (and its operating system) can run the set or layout.
bool passSetRuns(PassSet set);
bool layoutRuns(SimpleLayout layout);

// The fastest set this CPU runs, chosen once per run.
PassSet bestPassSet();
