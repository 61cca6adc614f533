// iteration_plan.h: the passes under a given plan of layouts and a given bound: the program's own plan, or a test's or a benchmark's.
#pragma once

#include <cmath>

#include "iteration.h"
#include "layouts.h"

inline constexpr double kNever = INFINITY;

// The loop a run starts with, and when it times the others. Every choice
// gives the same bits; the tests hold each to the plain loop.
struct Plan {
  SimpleLayout first;  // the layout simple iteration starts with
  double tuneAfter;    // seconds into the run, on clock, when the layouts are first timed; kNever: never
  int warmUpTurns;     // turns each layout runs first, untimed
  int trialTurns;      // turns each layout runs timed
  // Seconds, for the timing, read as the layout running ends a stretch.
  double (*clock)(SimpleLayout running);
};

// The program's plan for a method and N rows, 0 <= N <= kCapacity.
Plan productPlan(int method, int N);

// The passes with a given plan and bound, for 0 <= N <= kCapacity and any
// bound from 0 to +inf, as ((1 - q) * eps) / q is for 0 <= q < 1 and eps > 0.
IterationResult iterateWith(const Plan& plan, const Matrix A, const Vector B, int N, double bound, int method,
                            Norm norm, const Vector start, Vector X, Progress* progress, History* history);
