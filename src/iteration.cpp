// iteration.cpp: the driver of the passes: stretches of a pass loop, and what happens between them.
#include "iteration.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "interrupt.h"
#include "iteration_plan.h"
#include "layout_race.h"

namespace {

// The checked build's invariants at a stretch's end (assert; nothing under
// NDEBUG, the release build's): a stretch of the passes from..until made at
// least one pass and none past until; one that goes on stopped at until or
// with its hold full, its last pass judged to go on (bound <= d) and its
// next row due after it; one that ended says why as its d does. The rows it
// holds are in pass order, after every row held before (*lastRow), none
// past its last pass.
void checkStretch(const LoopState& state, PassCount from, PassCount until, bool goesOn, double bound,
                  PassCount* lastRow) {
#ifndef NDEBUG
  assert(state.passes > from && state.passes <= until);
  assert(state.held >= 0 && state.held <= kHeldRows);
  for (int k = 0; k < state.held; k++) {
    assert(state.hold[k].pass > *lastRow && state.hold[k].pass <= state.passes);
    *lastRow = state.hold[k].pass;
  }
  if (goesOn) {
    assert(state.passes == until || state.held == kHeldRows);
    assert(bound <= state.change);
    assert(state.due > state.passes);
  } else {
    assert(state.ending != Ending::Interrupted);
    assert(state.ending != Ending::BoundMet || state.change < bound);
    assert(state.ending != Ending::Overflowed || std::isnan(state.change));
    assert(state.ending != Ending::Cycled || bound <= state.change);
  }
#else
  (void)state, (void)from, (void)until, (void)goesOn, (void)bound, (void)lastRow;
#endif
}

}  // namespace

void loopStart(LoopState* state, const Vector start, int N, PassCount due) {
  state->passes = 0;
  for (int i = 0; i < N; i++) state->X[i] = state->previous[i] = start[i];  // X_0
  state->change = 0;
  cycleStart(&state->cycle, state->X, N);
  state->due = due;
  state->held = 0;
}

IterationResult iterate(const Matrix A, const Vector B, int N, double eps, double q, int method, Norm norm,
                        const Vector start, Vector X, Progress* progress, History* history) {
  const int rows = N < 0 ? 0 : N;  // no rows: every loop is empty, as for 0
  // q never changes, so the bound is formed once, in the order (1 - q) * eps / q.
  const double bound = ((1 - q) * eps) / q;
  Plan plan = productPlan(method, rows);
  if (norm != Norm::Frobenius) plan.tuneAfter = kNever;  // one loop to each: nothing to time
  return iterateWith(plan, A, B, rows, bound, method, norm, start, X, progress, history);
}

// Stretch after stretch: after each the held rows are written; at a multiple
// of the stretch (not after a full hold) a request to stop ends the passes,
// the progress line is ticked, and the layouts' race moves on.
IterationResult iterateWith(const Plan& plan, const Matrix A, const Vector B, int N, double bound, int method,
                            Norm norm, const Vector start, Vector X, Progress* progress, History* history) {
  const bool euclidean = norm == Norm::Frobenius;
  const StoppingRule rule = euclidean ? stoppingRule(bound) : linearRule(bound);
  const PassCount stretch = stretchOf(N);
  LoopState state;
  loopStart(&state, start, N, historyBegin(history, N, method, bound) ? 1 : kNoPass);
  LayoutRace race;
  raceStart(&race, plan, method);
  Ending ending;
  PassCount lastRow = 0;  // the checked build's: the last row held
  for (;;) {
    const SimpleLayout running = raceNext(&race, plan, state.passes);
    assert(method != kSimpleIteration || layoutRuns(running));
    const PassLoop loop = !euclidean                    ? normLoopFor(method, norm, N)
                          : method != kSimpleIteration ? seidelLoopFor(N)
                                                       : simpleLoopFor(running, N);
    const PassCount from = state.passes, until = (from / stretch + 1) * stretch;
    const bool goesOn = loop(A, B, rule, &state, until);
    checkStretch(state, from, until, goesOn, bound, &lastRow);
    raceStretchOver(&race, plan, running, state.passes);
    historyHeld(history, state.hold, state.held);
    state.held = 0;
    if (!goesOn) {
      ending = state.ending;
      break;
    }
    if (state.passes % stretch != 0) continue;  // the hold was full
    if (interruptSignal() != 0) {
      ending = Ending::Interrupted;
      break;
    }
    if (progress) progressTick(progress, state.passes, state.change, bound, state.X, state.previous, N);
  }
  historyEnd(history, state.passes, state.X, state.change);
  std::memcpy(X, state.X, sizeof(double) * N);
  return {state.passes, ending, state.change};
}
