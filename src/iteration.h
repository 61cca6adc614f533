// iteration.h: the passes from X = B until the a-posteriori estimate meets the precision.
#pragma once

#include "itersolve.h"
#include "passes.h"
#include "progress.h"

enum class Ending {
  Converged,    // d < bound
  Cycled,       // X repeated bit for bit: the passes would never end
  Overflowed,   // d is NaN: the iterates overflowed, so nothing was met
  Interrupted,  // a signal asked the passes to stop (see interrupt.h)
};

struct IterationResult {
  PassCount passes;  // passes made; the report shows one less
  Ending ending;
};

// Sets X = B and runs passes of method (1 or 2) while bound <= d, where
// d = |X_k - X_{k-1}| and bound = ((1 - q) * eps) / q, q = ||A||_F. The
// estimate ||X* - X_k|| <= q/(1 - q) * d is then below eps. The passes also
// end at an exact repeat of X (found by Brent's method), as no later pass
// could meet the rule; at a d that is NaN; and at an interrupt, looked for
// every kProgressStride passes. progress may be null.
// The passes are those of the fastest set this CPU runs (bestPassSet).
IterationResult iterate(const Matrix A, const Vector B, int N, double eps, double q, int method,
                        Vector X, Progress* progress);

// The same with the passes of a given set, which the CPU must run.
IterationResult iterateWith(PassSet set, const Matrix A, const Vector B, int N, double eps,
                            double q, int method, Vector X, Progress* progress);

// A pass loop compiled for one size, with its pass unrolled in place.
using PassLoop = IterationResult (*)(const Matrix A, const Vector B, Vector X, double bound,
                                     Progress* progress);

// The loop iterateWith runs for a method, a size and a pass set: the
// fastest layout of the set for simple iteration.
PassLoop passLoopFor(int method, int N, PassSet set);

// The simple-iteration loop of one layout, which the CPU must run (for the
// tests and the benchmarks, which hold every layout to the plain loop).
PassLoop simpleLoopFor(int N, SimpleLayout layout);

// The same as iterate with a given loop for the method and size.
IterationResult runLoop(PassLoop loop, const Matrix A, const Vector B, double eps, double q,
                        Vector X, Progress* progress);
