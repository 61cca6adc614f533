// iteration.cpp: the pass loop, its stopping rule and the cycle check.
#include "iteration.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "passes.h"

namespace {

// ---- Cycle check -----------------------------------------------------------
// The passes are a fixed map of X alone, so an exact repeat of X means the
// same changes for ever. Brent's method finds a repeat with one saved vector:
// X is saved after 1, 2, 4, 8, ... passes and compared with every later one.

struct CycleCheck {
  Vector saved;
  PassCount power;  // passes from one save to the next
  PassCount since;  // passes since the last save
};

template <int N>
void cycleStart(CycleCheck* check, const Vector X) {
  std::memcpy(check->saved, X, sizeof(double) * N);
  check->power = 1;
  check->since = 0;
}

// True when X equals the saved vector bit for bit.
template <int N>
bool cycleSeen(CycleCheck* check, const Vector X) {
  if (std::memcmp(check->saved, X, sizeof(double) * N) == 0) return true;
  if (++check->since == check->power) {
    std::memcpy(check->saved, X, sizeof(double) * N);
    check->power *= 2;
    check->since = 0;
  }
  return false;
}

// ---- Pass loop -------------------------------------------------------------

// The loop for one size and method, so that the pass is unrolled in place.
template <int N, int Method>
IterationResult passLoop(const Matrix M, const Vector B, Vector X, double bound,
                         Progress* progress) {
  CycleCheck check;
  cycleStart<N>(&check, X);
  PassCount passes = 0;
  for (;;) {
    passes++;
    const double sum = Method == kSimpleIteration ? simplePass<N>(M, B, X) : seidelPass<N>(M, B, X);
    const double d = std::sqrt(sum);
    if (!(bound <= d)) return {passes, Ending::Converged};
    if (cycleSeen<N>(&check, X)) return {passes, Ending::Cycled};
    if ((passes & kProgressMask) == 0 && progress) progressTick(progress, passes, d, bound);
  }
}

using Loop = IterationResult (*)(const Matrix, const Vector, Vector, double, Progress*);

template <std::size_t... Sizes>
Loop pickLoop(int method, int N, std::index_sequence<Sizes...>) {
  constexpr Loop simple[] = {&passLoop<static_cast<int>(Sizes), kSimpleIteration>...};
  constexpr Loop seidel[] = {&passLoop<static_cast<int>(Sizes), kSeidelIteration>...};
  const int size = N < 0 ? 0 : N;  // no rows: every loop is empty, as for 0
  return method == kSimpleIteration ? simple[size] : seidel[size];
}

}  // namespace

IterationResult iterate(const Matrix A, const Vector B, int N, double eps, double q, int method,
                        Vector X, Progress* progress) {
  for (int i = 0; i < N; i++) X[i] = B[i];
  Matrix M;
  passMatrix(A, N, method, M);
  // q never changes, so the bound is formed once, in the order (1 - q) * eps / q.
  const double bound = ((1 - q) * eps) / q;
  Loop loop = pickLoop(method, N, std::make_index_sequence<kCapacity + 1>());
  return loop(M, B, X, bound, progress);
}
