// iteration.h: the passes from X = B until the a-posteriori estimate meets the precision.
#pragma once

#include "history.h"
#include "itersolve.h"
#include "norms.h"
#include "progress.h"
#include "stopping_rule.h"

// The words of the passes (iteration.cpp, pass_loop.h and the loops):
//   pass      one step X_k -> X_{k+1} of the method, judged by the stopping
//             rule on its change d = |X_{k+1} - X_k| (stopping_rule.h).
//   loop      the passes of one method, size and layout (layouts.h),
//             compiled so that X stays in registers from pass to pass.
//   stretch   one call of a loop: passes up to the next multiple of
//             stretchOf(N), fewer when the passes end or the hold is full.
//   event     a pass at which a loop leaves its fast path: a look of the
//             cycle check (cycle_check.h), the pass before the stretch's
//             end (its X is kept as the previous X), a pass whose history
//             row is due.
//   held row  a history row (history.h) a loop copies out of its registers at
//             an event, held in LoopState for the driver to write.
// Who calls whom: solver.cpp calls iterate(), the driver. The driver calls a
// loop for each stretch; between stretches it writes the held rows
// (historyHeld), looks for a request to stop (interruptSignal), ticks the
// progress line (progressTick) and moves the layouts' race on
// (layout_race.h). A loop calls nothing but the cycle check's rare save.

struct IterationResult {
  PassCount passes;  // passes made; the report shows one less
  Ending ending;
  double change;     // d of the last pass
};

// The program's passes: sets X = start (B, or 0 with --start=0) and runs
// passes of method (1 or 2) while bound <= d, where d = |X_k - X_{k-1}| and
// bound = ((1 - q) * eps) / q, q = ||A|| and the length of d both in norm
// (Frobenius and Euclidean unless --norm says otherwise). The estimate
// ||X* - X_k|| <= q/(1 - q) * d is then below eps.
// The passes also end at an exact repeat of X (no later pass could meet the
// rule), at a d that is NaN, and at a request to stop, looked for at every
// multiple of stretchOf(N) passes (4096 to 32 768). Simple iteration starts with the layout
// measured fastest for N on the CPU family; once the run has taken half a
// second it times every layout this CPU runs and goes on with the fastest,
// and again each time the run's time has grown sixteenfold; the m- and
// l-norms have one loop each. N <= 0: no rows.
// The progress line and the history watch the passes; either may be null.
IterationResult iterate(const Matrix A, const Vector B, int N, double eps, double q, int method, Norm norm,
                        const Vector start, Vector X, Progress* progress, History* history);
