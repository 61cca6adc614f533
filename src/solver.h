// solver.h: the convergence test, the method re-prompt, the passes and the report.
#pragma once

#include "details.h"
#include "history.h"
#include "itersolve.h"
#include "norms.h"

// How a system is solved beyond its method, as the command line says.
struct Solving {
  Norm norm = Norm::Frobenius;  // --norm: the convergence test's and the stopping rule's
  bool details = false;         // --details: the block after the report or the refusal
  bool fromZero = false;        // --start=0: the passes start from X = 0, not X = B
};

// Tests ||A|| < 1 in solving's norm, settles the method code (asking again
// while it is neither 1 nor 2), iterates from X = B (or 0) and prints the
// report, led by a line saying why when the precision was not met, and
// with --details followed by the details. A system typed as A·x = b comes
// with typed, whose residual the details show; a refusal of it names, where
// there is one, the order of its equations that --reorder would take
// (reorder: N numbers, or null). The history of the passes goes to history
// (never null; it may be off). Returns the program's exit status: 0 for a
// met precision or the convergence-failure text, 2 for a report whose
// precision was not met, 1 when input ends at the re-prompt or the report
// or the history could not be written. A run interrupted by a request to
// stop ends by its signal after its report, if the report and the history
// are out.
int solveSystem(const Matrix A, const Vector B, int N, double eps, int method, const Solving& solving,
                const TypedSystem* typed, const int* reorder, History* history);
