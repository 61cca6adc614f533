// passes.h: one iteration pass of each method, unrolled for a size known at compile time.
#pragma once

#include "itersolve.h"

// Every sum keeps the order X = A*X + B prescribes for its row: start from
// B[i], add A[i][0]*X[0], then A[i][1]*X[1], ... Only independent work is
// reordered, so the results are the same bits at any optimisation level.

// Simple iteration on AT = A transposed (AT[j][i] = A[i][j]): the rows' sums
// advance side by side, one column j at a time, two rows to an SSE2 register
// (an odd last row goes alone). Each lane still computes Y[i] = A[i][j]*X[j] + Y[i]
// with a separate product and sum. The pairs are spelt with the GCC/Clang
// vector extension because GCC's cost model will not pair the plain loop.
// Returns the change sum sum_i (X_old[i] - X_new[i])^2, summed over i in order.
template <int N>
inline double simplePass(const Matrix AT, const Vector B, Vector X) {
  typedef double Pair __attribute__((vector_size(16)));
  constexpr int kPairs = N / 2;
  Pair Y[kPairs > 0 ? kPairs : 1];
  double last = N % 2 ? B[N - 1] : 0;
  for (int p = 0; p < kPairs; p++) __builtin_memcpy(&Y[p], &B[2 * p], sizeof(Pair));
  for (int j = 0; j < N; j++) {
    const double x = X[j];
    const Pair xx = {x, x};
    for (int p = 0; p < kPairs; p++) {
      Pair a;
      __builtin_memcpy(&a, &AT[j][2 * p], sizeof(Pair));
      Y[p] = a * xx + Y[p];
    }
    if (N % 2) last = AT[j][N - 1] * x + last;
  }
  double sum = 0;
  for (int i = 0; i < N; i++) {
    const double y = i < 2 * kPairs ? Y[i / 2][i % 2] : last;
    const double change = X[i] - y;
    sum = change * change + sum;
    X[i] = y;
  }
  return sum;
}

#if defined(__x86_64__)
// The same pass, four rows to a 256-bit AVX register: a pass is the chain of
// N additions of a row, and wider registers halve the work around it. Rows
// beyond the fours go as a pair and then alone, so no lane reads past N.
// Only AVX is enabled here, never FMA, so each lane still rounds its product
// and its sum apart. Callers check the CPU (passSetRuns) before calling it.
#define ITERSOLVE_HAS_AVX 1

// Below four rows nothing fills a register: the AVX set keeps the SSE2 pass.
inline constexpr int kAvxRows = 4;

template <int N>
__attribute__((target("avx"))) inline double simplePassAvx(const Matrix AT, const Vector B,
                                                           Vector X) {
  static_assert(N >= kAvxRows, "below four rows the SSE2 pass serves");
  typedef double Quad __attribute__((vector_size(32)));
  typedef double Pair __attribute__((vector_size(16)));
  constexpr int kQuads = N / 4;
  constexpr bool kPair = N % 4 >= 2;
  constexpr bool kSingle = N % 2 == 1;
  constexpr int kPairRow = 4 * kQuads;
  Quad Y[kQuads];
  Pair pair = {0, 0};
  double last = kSingle ? B[N - 1] : 0;
  for (int q = 0; q < kQuads; q++) __builtin_memcpy(&Y[q], &B[4 * q], sizeof(Quad));
  if (kPair) __builtin_memcpy(&pair, &B[kPairRow], sizeof(Pair));
  for (int j = 0; j < N; j++) {
    const double x = X[j];
    const Quad xxxx = {x, x, x, x};
    for (int q = 0; q < kQuads; q++) {
      Quad a;
      __builtin_memcpy(&a, &AT[j][4 * q], sizeof(Quad));
      Y[q] = a * xxxx + Y[q];
    }
    if (kPair) {
      Pair a;
      __builtin_memcpy(&a, &AT[j][kPairRow], sizeof(Pair));
      const Pair xx = {x, x};
      pair = a * xx + pair;
    }
    if (kSingle) last = AT[j][N - 1] * x + last;
  }
  double sum = 0;
  for (int i = 0; i < N; i++) {
    const double y = i < kPairRow ? Y[i / 4][i % 4] : kPair && i < kPairRow + 2 ? pair[i - kPairRow] : last;
    const double change = X[i] - y;
    sum = change * change + sum;
    X[i] = y;
  }
  return sum;
}
#endif

// Seidel iteration in place: row i uses this pass's X[j] for j < i. Its chain
// of dependent additions is the whole cost, so nothing else is in the loop.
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

// The matrix a pass of this method reads: A transposed for simple iteration,
// A itself for Seidel. Only the leading N x N block is written.
void passMatrix(const Matrix A, int N, int method, Matrix M);

// ---- Pass sets -------------------------------------------------------------
// Every set gives the same bits; they differ only in the registers they use.

enum class PassSet {
  Baseline,  // SSE2 pairs on x86-64, the compiler's choice elsewhere
  Avx,       // x86-64 with AVX: simple iteration four rows wide from N = 4 on;
             // Seidel, whose chain crosses the rows, as in Baseline
};

// True when this CPU (and its operating system) can run the set.
bool passSetRuns(PassSet set);

// The fastest set this CPU runs, chosen once per run.
PassSet bestPassSet();

// One pass: M comes from passMatrix; returns the change sum.
using PassFunction = double (*)(const Matrix M, const Vector B, Vector X);
