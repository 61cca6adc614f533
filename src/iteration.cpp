// iteration.cpp: the pass loop, its stopping rule and the cycle check.
#include "iteration.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "interrupt.h"
#include "passes.h"

namespace {

// ---- Cycle check -----------------------------------------------------------
// The passes are a fixed map of X alone, so an exact repeat of X means the
// same changes for ever. Brent's method finds a repeat with one saved vector:
// X is saved after 1, 2, 4, 8, ... looks and compared at every later look.

// X is looked at every kCycleStride passes: still a fixed map (of X alone,
// applied kCycleStride times), so every cycle is found, a few passes late, and
// the check costs next to nothing even for the smallest systems.
constexpr PassCount kCycleStride = 8;
constexpr PassCount kCycleMask = kCycleStride - 1;
static_assert(kProgressStride % kCycleStride == 0, "the clock is read on checked passes");

struct CycleCheck {
  Vector saved;
  PassCount power;  // looks from one save to the next
  PassCount since;  // looks since the last save
};

template <int N>
void cycleStart(CycleCheck* check, const Vector X) {
  std::memcpy(check->saved, X, sizeof(double) * N);
  check->power = 1;
  check->since = 0;
}

// True when X equals the saved vector bit for bit (a NaN payload or the sign
// of a zero counts). Unrolled: X[0] alone almost always settles it.
template <int N>
bool cycleSeen(CycleCheck* check, const Vector X) {
  bool same = true;
  for (int i = 0; i < N; i++)
    same = same && std::bit_cast<std::uint64_t>(X[i]) == std::bit_cast<std::uint64_t>(check->saved[i]);
  if (same) return true;
  if (++check->since == check->power) {
    std::memcpy(check->saved, X, sizeof(double) * N);
    check->power *= 2;
    check->since = 0;
  }
  return false;
}

// ---- Pass loop -------------------------------------------------------------

// max_i |X[i]|, for the progress line's estimate.
template <int N>
double largestMagnitude(const Vector X) {
  double largest = 0;
  for (int i = 0; i < N; i++) largest = std::fmax(largest, std::fabs(X[i]));
  return largest;
}

// The loop for one size and pass, so that the pass is unrolled in place.
// It runs on local copies: nothing can alias them, so the compiler keeps X in
// registers from pass to pass instead of storing and reloading it. Always
// inlined, so that it is compiled for the instruction set of its caller.
template <int N, int Method, PassFunction Pass>
[[gnu::always_inline]] inline IterationResult loopBody(const Matrix A, const Vector B, Vector X,
                                                       double bound, Progress* progress) {
  Matrix m;
  Vector b, x;
  passMatrix(A, N, Method, m);
  for (int i = 0; i < N; i++) {
    b[i] = B[i];
    x[i] = B[i];  // X_0 = B
  }
  CycleCheck check;
  cycleStart<N>(&check, x);
  PassCount passes = 0;
  Ending ending;
  for (;;) {
    passes++;
    const double d = std::sqrt(Pass(m, b, x));  // d = |X_k - X_{k-1}|
    if (!(bound <= d)) {  // d < bound, or unordered: bound is never NaN, so d is
      ending = std::isnan(d) ? Ending::Overflowed : Ending::Converged;
      break;
    }
    if ((passes & kCycleMask) != 0) continue;
    if (cycleSeen<N>(&check, x)) {
      ending = Ending::Cycled;
      break;
    }
    if ((passes & kProgressMask) != 0) continue;
    if (interruptSignal() != 0) {
      ending = Ending::Interrupted;
      break;
    }
    if (progress) progressTick(progress, passes, d, bound, largestMagnitude<N>(x));
  }
  for (int i = 0; i < N; i++) X[i] = x[i];
  return {passes, ending};
}

template <int N, int Method>
IterationResult passLoop(const Matrix A, const Vector B, Vector X, double bound,
                         Progress* progress) {
  constexpr PassFunction pass = Method == kSimpleIteration ? &simplePass<N> : &seidelPass<N>;
  return loopBody<N, Method, pass>(A, B, X, bound, progress);
}

#if defined(ITERSOLVE_HAS_AVX)
// The whole loop is compiled for AVX, so the wide pass is inlined into it.
template <int N>
__attribute__((target("avx"))) IterationResult simpleLoopAvx(const Matrix A, const Vector B,
                                                             Vector X, double bound,
                                                             Progress* progress) {
  return loopBody<N, kSimpleIteration, &simplePassAvx<N>>(A, B, X, bound, progress);
}

template <int N>
constexpr PassLoop simpleAvxLoopFor() {
  if constexpr (N >= kAvxRows) return &simpleLoopAvx<N>;
  else return &passLoop<N, kSimpleIteration>;
}
#endif

template <std::size_t... Sizes>
PassLoop pickLoop(int method, int N, PassSet set, std::index_sequence<Sizes...>) {
  constexpr PassLoop simple[] = {&passLoop<static_cast<int>(Sizes), kSimpleIteration>...};
  constexpr PassLoop seidel[] = {&passLoop<static_cast<int>(Sizes), kSeidelIteration>...};
  const int size = N < 0 ? 0 : N;  // no rows: every loop is empty, as for 0
#if defined(ITERSOLVE_HAS_AVX)
  constexpr PassLoop simpleAvx[] = {simpleAvxLoopFor<static_cast<int>(Sizes)>()...};
  if (set == PassSet::Avx && method == kSimpleIteration) return simpleAvx[size];
#else
  (void)set;
#endif
  return method == kSimpleIteration ? simple[size] : seidel[size];
}

}  // namespace

IterationResult iterate(const Matrix A, const Vector B, int N, double eps, double q, int method,
                        Vector X, Progress* progress) {
  return iterateWith(bestPassSet(), A, B, N, eps, q, method, X, progress);
}

IterationResult iterateWith(PassSet set, const Matrix A, const Vector B, int N, double eps,
                            double q, int method, Vector X, Progress* progress) {
  // q never changes, so the bound is formed once, in the order (1 - q) * eps / q.
  const double bound = ((1 - q) * eps) / q;
  return passLoopFor(method, N, set)(A, B, X, bound, progress);
}

PassLoop passLoopFor(int method, int N, PassSet set) {
  return pickLoop(method, N, set, std::make_index_sequence<kCapacity + 1>());
}
