// seidel_loops.cpp: the Seidel pass loop, compiled for each size.
#include <cmath>
#include <utility>

#include "layouts.h"
#include "seidel_pass.h"

namespace {

// The loop for one size, so that the pass is unrolled in place. It runs on
// local copies: nothing can alias them, so the compiler keeps X in registers
// from pass to pass instead of storing and reloading it. The pass is judged
// on its sum against the stopping rule's threshold, so no square root is
// taken but on the passes that are reported.
template <int N>
[[gnu::noinline]] Ending seidelLoop(const Matrix A, const Vector B, const StoppingRule& rule, LoopState* state,
                                    PassCount until) {
  Matrix a;
  Vector b, x;
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) a[i][j] = A[i][j];
    b[i] = B[i];
    x[i] = state->X[i];
  }
  CycleCheck check = state->cycle;
  PassCount due = state->due;
  int held = state->held;
  PassCount passes = state->passes;
  PassCount stop = until < due ? until : due;
  // The next event after pass p: besides the cycle check's looks and stop,
  // the pass before stop, after which X is the previous X that stop reports
  // (at once, when p is that pass).
  auto eventAfter = [&](PassCount p) {
    if (stop - 1 == p)
      for (int i = 0; i < N; i++) state->previous[i] = x[i];
    return nextEvent(p, stop - 1 > p ? stop - 1 : stop);
  };
  PassCount event = eventAfter(passes);
  Ending ending;
  double sum;
  for (;;) {
    passes++;
    sum = seidelPass<N>(a, b, x);  // S = sum_i (X_{k-1}[i] - X_k[i])^2
    if (__builtin_expect(!passGoesOn(rule, sum) || passes == event, 0)) {
      if (!passGoesOn(rule, sum)) {
        ending = endingOf(sum);
        break;
      }
      auto fillX = [&](double* to) {
        for (int i = 0; i < N; i++) to[i] = x[i];
      };
      if (endsAtEvent<N>(passes, sum, until, state, &check, &due, &held, &stop, fillX, &ending)) break;
      event = eventAfter(passes);
    }
  }
  state->passes = passes;
  for (int i = 0; i < N; i++) state->X[i] = x[i];
  state->change = std::sqrt(sum);  // d = |X_k - X_{k-1}|
  state->cycle = check;
  state->due = due;
  state->held = held;
  return ending;
}

template <std::size_t... Sizes>
PassLoop pick(int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop loops[] = {&seidelLoop<static_cast<int>(Sizes)>...};
  return loops[N];
}

}  // namespace

PassLoop seidelLoopFor(int N) { return pick(N < 0 ? 0 : N, std::make_index_sequence<kCapacity + 1>()); }
