// iteration.cpp: the pass loops, their stopping rule, the cycle check and the endings.
#include "iteration.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "interrupt.h"
#include "passes.h"
#include "simple_pass.h"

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

// The bits of a double (libc++ before 14, emscripten's, has no std::bit_cast).
std::uint64_t bitsOf(double value) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<std::uint64_t>(value);
#else
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
#endif
}

// True when X equals the saved vector bit for bit (a NaN payload or the sign
// of a zero counts). Unrolled: X[0] alone almost always settles it.
template <int N>
bool cycleSeen(CycleCheck* check, const Vector X) {
  bool same = true;
  for (int i = 0; i < N; i++)
    same = same && bitsOf(X[i]) == bitsOf(check->saved[i]);
  if (same) return true;
  if (++check->since == check->power) {
    std::memcpy(check->saved, X, sizeof(double) * N);
    check->power *= 2;
    check->since = 0;
  }
  return false;
}

// max_i |X[i]|, for the progress line's estimate.
template <int N>
double largestMagnitude(const Vector X) {
  double largest = 0;
  for (int i = 0; i < N; i++) largest = std::fmax(largest, std::fabs(X[i]));
  return largest;
}

// The checks every kCycleStride passes, on X_k and its d: a repeat of X, then
// every kProgressStride passes a request to stop and the progress line.
// False, with the ending, when the passes must end.
template <int N>
bool checkedPassGoesOn(CycleCheck* check, const Vector X, PassCount passes, double d,
                       double bound, Progress* progress, Ending* ending) {
  if (cycleSeen<N>(check, X)) {
    *ending = Ending::Cycled;
    return false;
  }
  if ((passes & kProgressMask) != 0) return true;
  if (interruptSignal() != 0) {
    *ending = Ending::Interrupted;
    return false;
  }
  if (progress) progressTick(progress, passes, d, bound, largestMagnitude<N>(X));
  return true;
}

// ---- Seidel ----------------------------------------------------------------

// The loop for one size, so that the pass is unrolled in place. It runs on
// local copies: nothing can alias them, so the compiler keeps X in registers
// from pass to pass instead of storing and reloading it.
template <int N>
IterationResult seidelLoop(const Matrix A, const Vector B, Vector X, double bound,
                           Progress* progress) {
  Matrix a;
  Vector b, x;
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) a[i][j] = A[i][j];
    b[i] = x[i] = B[i];  // X_0 = B
  }
  CycleCheck check;
  cycleStart<N>(&check, x);
  PassCount passes = 0;
  Ending ending;
  for (;;) {
    passes++;
    const double d = std::sqrt(seidelPass<N>(a, b, x));  // d = |X_k - X_{k-1}|
    if (!(bound <= d)) {  // d < bound, or unordered: bound is never NaN, so d is
      ending = std::isnan(d) ? Ending::Overflowed : Ending::Converged;
      break;
    }
    if ((passes & kCycleMask) == 0 && !checkedPassGoesOn<N>(&check, x, passes, d, bound, progress, &ending))
      break;
  }
  for (int i = 0; i < N; i++) X[i] = x[i];
  return {passes, ending};
}

// ---- Simple iteration ------------------------------------------------------

// The stopping rule goes on while bound <= d = sqrt(S), S the change sum in
// row order. Every term t_i = c_i * c_i is >= 0 and the same double in any
// order, so a sum S' of them in another order lies close to S: each term
// meets at most 9 of the additions, each rounding by a factor in [1-u, 1+u]
// (u = 2^-53; a sum in the subnormals is exact), so with T the exact sum,
//   T (1-u)^9 <= S, S' <= T (1+u)^9,  hence  S >= S' (1-u)^9/(1+u)^9 >= S' (1-18u).
// sqrt is correctly rounded and monotone and bound is a double, so S >= bound^2
// (exactly) gives bound <= fl(sqrt(S)). With h = fl(fl(bound*bound) * (1+2^-40))
// and bound^2 normal, h >= bound^2 (1-u)^2 (1+2^-40), so S' > h gives
//   S > bound^2 (1-u)^2 (1-18u) (1+2^-40) > bound^2,  as 2^-40 = 8192u.
// So a pass whose S' exceeds h goes on, as the in-order sum would decide.
// S' NaN (a NaN term) compares false and leaves it to S, NaN too; S' = +inf
// means a term is +inf, and S with it, or T is within 9u of the largest
// double, far above h. Outside [2^-500, 2^500] for the bound, h is +inf: the
// in-order sum decides every pass.
double quickThreshold(double bound) {
  if (!(bound >= 0x1p-500 && bound <= 0x1p500)) return INFINITY;
  return (bound * bound) * (1 + 0x1p-40);
}

// The passes of simple iteration with their stopping rule pipelined: pass
// k+1 is computed first, so that its chain, the whole cost, has the adders
// to itself; then pass k is judged, and pass k+1 thrown away when pass k ends
// the passes. The count and the endings are those of one pass at a time.
// Compiled for the instruction set of its caller, which flattens it.
template <int N, int Width, Spreading How>
[[gnu::always_inline]] inline IterationResult simpleLoop(const Columns<N, Width>& A, const Rows<N, Width>& B, Vector X,
                                  double bound, Progress* progress) {
  const double h = quickThreshold(bound);
  Rows<N, Width> before = B, now, next, terms;  // X_{k-1}, X_k, X_{k+1}, (X_{k-1} - X_k)^2
  Vector x;
  fromRows<N, Width>(B, x);
  CycleCheck check;
  cycleStart<N>(&check, x);  // X_0 = B
  simplePass<N, Width, How>(A, B, before, &now);
  PassCount passes = 1;
  Ending ending;
  for (;;) {
    simplePass<N, Width, How>(A, B, now, &next);
    const double quick = changeTerms<N, Width>(before, now, &terms);
    // The in-order d where the quick sum cannot tell, and for the clock's
    // passes, whose progress line shows it; elsewhere the pass goes on.
    double d = INFINITY;
    if (!(quick > h) || (passes & kProgressMask) == 0) {
      d = std::sqrt(changeSum<N, Width>(terms));  // d = |X_k - X_{k-1}|
      if (!(bound <= d)) {  // d < bound, or unordered: bound is never NaN, so d is
        ending = std::isnan(d) ? Ending::Overflowed : Ending::Converged;
        break;
      }
    }
    if ((passes & kCycleMask) == 0) {
      fromRows<N, Width>(now, x);
      if (!checkedPassGoesOn<N>(&check, x, passes, d, bound, progress, &ending)) break;
    }
    before = now;
    now = next;
    passes++;
  }
  fromRows<N, Width>(now, X);
  return {passes, ending};
}

// The loop of one layout, flattened so that the pass and the helpers are
// compiled in place for its instruction set. A and B reach it in memory the
// caller laid out: the loop reads them where they are.
template <int N, int Width>
[[gnu::noinline, gnu::flatten]] IterationResult runPortable(const Columns<N, Width>* A,
                                                            const Rows<N, Width>* B, Vector X,
                                                            double bound, Progress* progress) {
  return simpleLoop<N, Width, Spreading::Portable>(*A, *B, X, bound, progress);
}

#if defined(__x86_64__)
template <int N>
[[gnu::noinline, gnu::flatten, gnu::target("avx")]] IterationResult runAvx(
    const Columns<N, 4>* A, const Rows<N, 4>* B, Vector X, double bound, Progress* progress) {
  return simpleLoop<N, 4, Spreading::Avx>(*A, *B, X, bound, progress);
}

template <int N>
[[gnu::noinline, gnu::flatten, gnu::target("avx2")]] IterationResult runAvx2(
    const Columns<N, 4>* A, const Rows<N, 4>* B, Vector X, double bound, Progress* progress) {
  return simpleLoop<N, 4, Spreading::Avx2>(*A, *B, X, bound, progress);
}
#endif

template <int N, SimpleLayout Layout>
IterationResult simpleRun(const Matrix A, const Vector B, Vector X, double bound, Progress* progress) {
  constexpr int Width = Layout == SimpleLayout::Singles ? 1 : Layout == SimpleLayout::Pairs ? 2 : 4;
  Columns<N, Width> columns;
  Rows<N, Width> b;
  toColumns<N, Width>(A, &columns);
  toRows<N, Width>(B, &b);
#if defined(__x86_64__)
  if constexpr (Layout == SimpleLayout::QuadsAvx2) return runAvx2<N>(&columns, &b, X, bound, progress);
  else if constexpr (Layout == SimpleLayout::QuadsAvx) return runAvx<N>(&columns, &b, X, bound, progress);
  else
#endif
    return runPortable<N, Width>(&columns, &b, X, bound, progress);
}

// ---- Choosing the loop -----------------------------------------------------

// The fastest layout of each set for each N, as the passes benchmark
// measured on an AMD EPYC (Zen 3), medians of seven runs: one row to a
// register up to N = 4, where spreading X[j] costs more than sharing the
// work saves (N = 4: 5.7 ns against 6.0 for pairs), pairs for N = 5 and 6
// (7.4 ns against 7.5 for fours at N = 5), fours beyond (N = 7: 9.4 ns with
// AVX2, 10.2 with AVX, 11.8 for pairs).
constexpr SimpleLayout kS = SimpleLayout::Singles, kP = SimpleLayout::Pairs,
                       kQ = SimpleLayout::QuadsAvx, kQ2 = SimpleLayout::QuadsAvx2;
constexpr SimpleLayout kFastest[3][kCapacity + 1] = {
    /* Baseline */ {kS, kS, kS, kS, kS, kP, kP, kP, kP, kP, kP},
    /* Avx      */ {kS, kS, kS, kS, kS, kP, kP, kQ, kQ, kQ, kQ},
    /* Avx2     */ {kS, kS, kS, kS, kS, kP, kP, kQ2, kQ2, kQ2, kQ2},
};

template <std::size_t... Sizes>
PassLoop pickSimple(int N, SimpleLayout layout, std::index_sequence<Sizes...>) {
  constexpr PassLoop singles[] = {&simpleRun<static_cast<int>(Sizes), SimpleLayout::Singles>...};
  constexpr PassLoop pairs[] = {&simpleRun<static_cast<int>(Sizes), SimpleLayout::Pairs>...};
#if defined(__x86_64__)
  constexpr PassLoop quads[] = {&simpleRun<static_cast<int>(Sizes), SimpleLayout::QuadsAvx>...};
  constexpr PassLoop quads2[] = {&simpleRun<static_cast<int>(Sizes), SimpleLayout::QuadsAvx2>...};
  if (layout == SimpleLayout::QuadsAvx) return quads[N];
  if (layout == SimpleLayout::QuadsAvx2) return quads2[N];
#endif
  return layout == SimpleLayout::Pairs ? pairs[N] : singles[N];
}

template <std::size_t... Sizes>
PassLoop pickSeidel(int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop seidel[] = {&seidelLoop<static_cast<int>(Sizes)>...};
  return seidel[N];
}

// No rows: every loop is empty, as for 0.
int rowsOf(int N) { return N < 0 ? 0 : N; }

}  // namespace

PassLoop simpleLoopFor(int N, SimpleLayout layout) {
  return pickSimple(rowsOf(N), layout, std::make_index_sequence<kCapacity + 1>());
}

PassLoop passLoopFor(int method, int N, PassSet set) {
  if (method != kSimpleIteration) return pickSeidel(rowsOf(N), std::make_index_sequence<kCapacity + 1>());
  return simpleLoopFor(N, kFastest[static_cast<int>(set)][rowsOf(N)]);
}

IterationResult iterate(const Matrix A, const Vector B, int N, double eps, double q, int method,
                        Vector X, Progress* progress) {
  return iterateWith(bestPassSet(), A, B, N, eps, q, method, X, progress);
}

IterationResult iterateWith(PassSet set, const Matrix A, const Vector B, int N, double eps,
                            double q, int method, Vector X, Progress* progress) {
  return runLoop(passLoopFor(method, N, set), A, B, eps, q, X, progress);
}

IterationResult runLoop(PassLoop loop, const Matrix A, const Vector B, double eps, double q,
                        Vector X, Progress* progress) {
  // q never changes, so the bound is formed once, in the order (1 - q) * eps / q.
  const double bound = ((1 - q) * eps) / q;
  return loop(A, B, X, bound, progress);
}
