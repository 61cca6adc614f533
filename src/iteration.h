// iteration.h: the passes from X = B until the a-posteriori estimate meets the precision.
#pragma once

#include <cmath>

#include "itersolve.h"
#include "layouts.h"
#include "progress.h"
#include "stopping_rule.h"
#include "trace.h"

struct IterationResult {
  PassCount passes;     // passes made; the report shows one less
  Ending ending;        // never Ending::StretchDone
  SimpleLayout layout;  // simple iteration: the layout of the last stretch
};

// What watches the passes; either may be null.
struct Watchers {
  Progress* progress;  // the progress line
  Trace* trace;        // the history
};

// The program's passes: sets X = B and runs passes of method (1 or 2) while
// bound <= d, where d = |X_k - X_{k-1}| and bound = ((1 - q) * eps) / q,
// q = ||A||_F. The estimate ||X* - X_k|| <= q/(1 - q) * d is then below eps.
// The passes also end at an exact repeat of X (no later pass could meet the
// rule), at a d that is NaN, and at a request to stop, looked for every
// kStretch passes. Simple iteration starts with the layout measured fastest
// for N on the CPU family; once the run has taken half a second it times
// every layout this CPU runs and goes on with the fastest, and again each
// time the run's time has grown sixteenfold.
IterationResult iterate(const Matrix A, const Vector B, int N, double eps, double q, int method, Vector X,
                        const Watchers& watchers);

// ---- How the passes are run (for the tests and the benchmarks) --------------

inline constexpr double kNever = INFINITY;

// The loop a run starts with, and when it times the others. Every choice
// gives the same bits; the tests hold each to the plain loop.
struct Plan {
  SimpleLayout first;   // the layout simple iteration starts with
  double tuneAfter;     // seconds into the run, on clock, when the layouts are first timed; kNever: never
  int warmUpTurns;      // turns each layout runs first, untimed
  int trialTurns;       // turns each layout runs timed
  // Seconds, for the timing, read as the layout running ends a stretch.
  double (*clock)(void* context, SimpleLayout running);
  void* context;
};

// The program's plan for a method and size.
Plan productPlan(int method, int N);

// The passes with a given plan and bound: any double from 0 to +inf, as
// ((1 - q) * eps) / q is for 0 <= q < 1 and eps > 0.
IterationResult iterateWith(const Plan& plan, const Matrix A, const Vector B, int N, double bound, int method,
                            Vector X, const Watchers& watchers);
