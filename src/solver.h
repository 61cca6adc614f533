// solver.h: the convergence test, the method re-prompt and the report.
#pragma once

#include "itersolve.h"

// Tests ||A||_F < 1, settles the method code (asking again while it is neither
// 1 nor 2), iterates from X = B and prints the report, led by a line saying
// why when the precision was not met. Returns the program's exit status: 0
// for a met precision or the convergence-failure text, 2 for a report whose
// precision was not met, 1 when input ends at the re-prompt.
// A run interrupted by a signal ends by that signal after its report.
int solveSystem(const Matrix A, const Vector B, int N, double eps, int method);
