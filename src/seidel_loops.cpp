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
// taken but on the passes that are reported. The pass works in place, so
// the previous X is copied out only at the event before until.
template <int N>
[[gnu::noinline]] bool seidelLoop(const Matrix A, const Vector B, const StoppingRule& rule, LoopState* state,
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
  PassCount event = nextEvent(passes, stop, until);
  bool goesOn = true;
  double sum;
  for (;;) {
    passes++;
    sum = seidelPass<N>(a, b, x);  // S = sum_i (X_{k-1}[i] - X_k[i])^2
    if (__builtin_expect(!passGoesOn(rule, sum) || passes == event, 0)) {
      auto fillX = [&](double* to) {
        for (int i = 0; i < N; i++) to[i] = x[i];
      };
      if (leavesAt<N>(rule, sum, passes, until, state, &check, &due, &held, &stop, &event, fillX, &goesOn)) break;
    }
  }
  for (int i = 0; i < N; i++) state->X[i] = x[i];
  loopReturns(state, rule, passes, sum, check, due, held);
  return goesOn;
}

template <std::size_t... Sizes>
PassLoop pick(int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop loops[] = {&seidelLoop<static_cast<int>(Sizes)>...};
  return loops[N];
}

}  // namespace

PassLoop seidelLoopFor(int N) { return pick(N, std::make_index_sequence<kCapacity + 1>()); }
