// solver.h: the convergence test, the method re-prompt, the passes and the report.
#pragma once

#include "itersolve.h"
#include "history.h"

// Tests ||A||_F < 1, settles the method code (asking again while it is neither
// 1 nor 2), iterates from X = B and prints the report, led by a line saying
// why when the precision was not met. The history of the passes goes to
// history (never null; it may be off). Returns the program's exit status: 0
// for a met precision or the convergence-failure text, 2 for a report whose
// precision was not met, 1 when input ends at the re-prompt or the report or
// the history could not be written. A run interrupted by a request to stop
// ends by its signal after its report, if the report and the history are
// out.
int solveSystem(const Matrix A, const Vector B, int N, double eps, int method, History* history);
