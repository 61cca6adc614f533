// pass_loop.h: what a pass loop and the driver of the passes hand each other between stretches.
#pragma once

#include <cassert>
#include <cmath>

#include "cycle_check.h"
#include "itersolve.h"
#include "stopping_rule.h"
#include "history.h"

// A stretch ends on a multiple of stretchOf(N) passes, or earlier. Between
// two the driver (iteration.cpp) does all that is not a pass; a loop
// re-entered every stretch also lets WebAssembly engines move it to their
// optimised code, which a call running since the first pass would never
// switch to. Smaller systems take longer stretches, so that each lasts some
// tens of microseconds: the driver's work between two (a clock read, a look
// for a request to stop) is a call out of WebAssembly each, near a
// microsecond in a browser.
// kBaseStretch is the stretch of the largest systems, N >= 8; the rest take
// two, four or eight times as many passes.
inline constexpr PassCount kBaseStretch = 4096;
inline constexpr PassCount stretchOf(int N) { return kBaseStretch * (N <= 2 ? 8 : N <= 4 ? 4 : N <= 7 ? 2 : 1); }

// No pass: the history wants no row.
inline constexpr PassCount kNoPass = INT64_MAX;

// A full hold ends the stretch early.
inline constexpr int kHeldRows = 32;

// The run between stretches. Invariant: X is X_k for k = passes, and pass k
// was judged to go on unless a loop returned false.
struct LoopState {
  PassCount passes;
  Vector X;
  Vector previous;  // X_{k-1}, once a stretch has ended on its multiple of stretchOf(N)
  double change;    // d_k, in row order
  Ending ending;    // why the passes ended, once a loop returned false
  CycleCheck cycle;
  PassCount due;    // the next pass whose row the history wants, or kNoPass
  int held;         // rows in hold
  HeldRow hold[kHeldRows];
};

// Sets the run's start: no pass made, X = start.
void loopStart(LoopState* state, const Vector start, int N, PassCount due);

// Runs passes of one size and layout from state until pass until (a
// multiple of stretchOf(N) past state->passes) has been judged to go on, the
// hold is full, or the passes end. True when they go on; false when they ended, state->ending
// saying why. Every layout gives the plain loop's bits; none calls out of its
// loop but to the cycle check, so nothing it runs needs to be able to pause
// (WebAssembly).
using PassLoop = bool (*)(const Matrix A, const Vector B, const StoppingRule& rule, LoopState* state,
                          PassCount until);

// ---- Events: where a loop leaves its fast path -----------------------------

// The next event after pass: a look of the cycle check (every kCycleStride
// passes), the pass before until (whose X is the previous X at until), or
// the pass stop (a row due, or until). Every loop stops at the same passes,
// so the cycle check sees the same X however a run is cut. A stretch cut
// short at until - 1 kept the previous X there, for the next one.
inline PassCount nextEvent(PassCount pass, PassCount stop, PassCount until) {
  PassCount next = (pass / kCycleStride + 1) * kCycleStride;
  if (stop < next) next = stop;
  if (pass < until - 1 && until - 1 < next) next = until - 1;
  return next;
}

// What every loop does at its pass stop, after judging it to go on: holds
// the history's row when it is due (fillX gives the pass's X), and says
// whether the stretch ends here; otherwise moves stop on.
template <typename FillX>
[[gnu::always_inline]] inline bool stretchEndsAt(const StoppingRule& rule, PassCount passes, double sum,
                                                 PassCount until, LoopState* state, PassCount* due, int* held,
                                                 PassCount* stop, FillX fillX) {
  if (passes == *due) {
    assert(*held < kHeldRows && passes <= until);  // the hold has room: a full one ended the stretch
    HeldRow& row = state->hold[(*held)++];
    row.pass = passes;
    row.change = changeOf(rule, sum);
    fillX(row.X);
    *due = rowDueAfter(passes);
  }
  if (passes == until || *held == kHeldRows) return true;
  *stop = until < *due ? until : *due;
  return false;
}

// What every loop does at an event pass, after judging it to go on: the
// cycle check's look, on a copy of X (fillX gives it), so that the loop's
// own X never leaves the registers; the previous X; then the pass stop.
// True when the loop returns here: the stretch is over, or (with *goesOn
// false and state->ending set) X repeated.
template <int N, typename FillX>
[[gnu::always_inline]] inline bool leavesAtEvent(const StoppingRule& rule, PassCount passes, double sum,
                                                 PassCount until, LoopState* state, CycleCheck* check,
                                                 PassCount* due, int* held, PassCount* stop, FillX fillX,
                                                 bool* goesOn) {
  if ((passes & kCycleMask) == 0) {
    double look[N > 0 ? N : 1] = {};
    fillX(look);
    if (cycleSeen<N>(check, look)) {
      state->ending = Ending::Cycled;
      *goesOn = false;
      return true;
    }
  }
  if (passes == until - 1) fillX(state->previous);
  return passes == *stop && stretchEndsAt(rule, passes, sum, until, state, due, held, stop, fillX);
}

// A loop's pass that left the fast path (the quick test could not decide
// it, or it is an event), judged on its in-order change sum S: true when the
// loop returns here, *goesOn false when the passes end (state->ending says
// why).
template <int N, typename FillX>
[[gnu::always_inline]] inline bool leavesAt(const StoppingRule& rule, double sum, PassCount passes, PassCount until,
                                            LoopState* state, CycleCheck* check, PassCount* due, int* held,
                                            PassCount* stop, PassCount* event, FillX fillX, bool* goesOn) {
  if (!passGoesOn(rule, sum)) {
    state->ending = endingOf(sum);
    *goesOn = false;
    return true;
  }
  if (passes != *event) return false;
  if (leavesAtEvent<N>(rule, passes, sum, until, state, check, due, held, stop, fillX, goesOn)) return true;
  *event = nextEvent(passes, *stop, until);
  return false;
}

// A loop's registers back into state as it returns after passes, the last
// with change sum S (X is the loop's own to write back).
inline void loopReturns(LoopState* state, const StoppingRule& rule, PassCount passes, double sum,
                        const CycleCheck& check, PassCount due, int held) {
  state->passes = passes;
  state->change = changeOf(rule, sum);  // d = |X_k - X_{k-1}|
  state->cycle = check;
  state->due = due;
  state->held = held;
}
