// pass_loop.h: what a pass loop and the driver of the passes hand each other between stretches.
#pragma once

#include <cmath>

#include "cycle_check.h"
#include "itersolve.h"
#include "stopping_rule.h"

// The passes run in stretches that end on multiples of kStretch passes.
// Between two the driver (iteration.cpp) looks for a request to stop, ticks
// the progress line, gives the page its turn, writes the history, and may
// switch to another layout; a loop re-entered every stretch also lets
// WebAssembly engines move the loop to their optimised code, which a call
// running since the first pass would never switch to. The cycle check looks
// at passes by their number, so it sees the same ones however a run is cut.
inline constexpr PassCount kStretch = 4096;

// No pass: the history wants no row.
inline constexpr PassCount kNoPass = INT64_MAX;

// Rows of the history a loop holds for the driver to write; a full hold ends
// the stretch early.
inline constexpr int kHeldRows = 32;

struct HeldRow {
  PassCount pass;
  double change;  // d of that pass, in row order
  Vector X;
};

// The run between stretches. After a stretch, passes were made and the last
// of them was judged (to go on, unless the loop returned its ending).
struct LoopState {
  PassCount passes;
  Vector X;         // X after the last pass
  Vector previous;  // X one pass before that (after a stretch that went on)
  double change;    // d of the last pass, in row order
  CycleCheck cycle;
  PassCount due;    // the next pass whose row the history wants, or kNoPass
  int held;         // rows in hold
  HeldRow hold[kHeldRows];
};

// Sets the run's start: no pass made, X = B.
void loopStart(LoopState* state, const Vector B, int N, PassCount due);

// Runs passes of one size and layout from state until the pass until (a
// multiple of kStretch past state->passes) has been judged to go on, the hold
// is full, or the passes end. Returns the ending, or Ending::StretchDone.
// Every layout gives the plain loop's bits; none calls out of its loop but to
// the cycle check, so nothing it runs needs to be able to pause (WebAssembly).
using PassLoop = Ending (*)(const Matrix A, const Vector B, const StoppingRule& rule, LoopState* state,
                            PassCount until);

// The next pass after pass at which a loop must leave its fast path: a look
// of the cycle check (every kCycleStride passes), or the pass stop. (The
// fast path itself leaves it on its own when the pass needs the in-order sum.)
inline PassCount nextEvent(PassCount pass, PassCount stop) {
  const PassCount look = (pass / kCycleStride + 1) * kCycleStride;
  return look < stop ? look : stop;
}

// The history's rows fall due on every pass up to kEveryPassUpTo, then on
// every 100 * 2^j-th pass between kEveryPassUpTo * 2^j and twice that: a
// hundred rows for each doubling, so a run of a trillion passes writes about
// 12 700 rows, and the last pass's row comes after them.
inline constexpr PassCount kEveryPassUpTo = 10000;
inline constexpr PassCount kRowsPerDoubling = 100;

// The first pass after pass whose row is due.
inline PassCount rowDueAfter(PassCount pass) {
  if (pass < kEveryPassUpTo) return pass + 1;
  PassCount segment = kEveryPassUpTo, stride = kEveryPassUpTo / kRowsPerDoubling;
  while (pass / 2 >= segment) {  // until pass is in [segment, 2 segment)
    segment *= 2;
    stride *= 2;
  }
  return (pass / stride + 1) * stride;
}

// What every loop does at its pass stop, after judging it to go on: holds
// the history's row when it is due (fillX gives the pass's X), and says
// whether the stretch ends here; otherwise moves stop on.
template <typename FillX>
[[gnu::always_inline]] inline bool stretchEndsAt(PassCount passes, double sum, PassCount until, LoopState* state,
                                                 PassCount* due, int* held, PassCount* stop, FillX fillX) {
  if (passes == *due) {
    HeldRow& row = state->hold[(*held)++];
    row.pass = passes;
    row.change = std::sqrt(sum);
    fillX(row.X);
    *due = rowDueAfter(passes);
  }
  if (passes == until || *held == kHeldRows) return true;
  *stop = until < *due ? until : *due;
  return false;
}

// What every loop does at an event pass, after judging it to go on: the
// cycle check's look, on a copy of X (fillX gives it), so that the loop's
// own X never leaves the registers; then the pass stop. True, with the
// ending, when the stretch ends there.
template <int N, typename FillX>
[[gnu::always_inline]] inline bool endsAtEvent(PassCount passes, double sum, PassCount until, LoopState* state,
                                               CycleCheck* check, PassCount* due, int* held, PassCount* stop,
                                               FillX fillX, Ending* ending) {
  if ((passes & kCycleMask) == 0) {
    double look[N > 0 ? N : 1] = {};
    fillX(look);
    if (cycleSeen<N>(check, look)) {
      *ending = Ending::Cycled;
      return true;
    }
  }
  if (passes == *stop && stretchEndsAt(passes, sum, until, state, due, held, stop, fillX)) {
    *ending = Ending::StretchDone;
    return true;
  }
  return false;
}
