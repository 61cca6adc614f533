// plain_loop.h: the pass loop of a pass that works on X in place, one row at a time: Seidel's, and both methods' in the m- and l-norms.
#pragma once

#include "pass_loop.h"

// The passes from state until until (a multiple of the stretch past
// state->passes), the hold full or the end, each made by pass(a, b, x),
// which returns the pass's S as rule reads it. It runs on local copies:
// nothing can alias them, so the compiler keeps X in registers from pass to
// pass instead of storing and reloading it, and unrolls the pass in place.
// The pass works in place, so the previous X is copied out only at the
// event before until. Flattened into each caller, for its size.
template <int N, typename Pass>
[[gnu::always_inline]] inline bool plainLoop(const Matrix A, const Vector B, const StoppingRule& rule,
                                             LoopState* state, PassCount until, Pass pass) {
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
    sum = pass(a, b, x);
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
