// dialogue.h: the whole console run, from the size prompt to the report.
#pragma once

#include "history.h"
#include "solver.h"

// Asks for N, eps, A, B and the method, echoes A and hands the system to
// solveSystem, whose passes write their history to history (never null; it
// may be off). Returns the program's exit status: that of solveSystem, or 1
// when input ended early or output could not be written.
int runDialogue(const Solving& solving, History* history);

// The same run for a system typed as A·x = b (--ax-b): asks for N, eps, the
// coefficients a_ij, the right-hand sides b_i and the method; echoes the
// coefficients, refuses a zero on the diagonal and, once b is read, a
// quotient past the range of doubles (status 0, no report: answers, as the
// convergence-failure text is), shows the iteration form that dividing each
// row by a_ii gives, and goes on with that form as if it had been typed.
// With reorder, a zero on the diagonal or a form whose test fails takes the
// order of the equations in which the diagonal dominates, where there is
// one, and says so; without it, a refusal names that order.
int runAxBDialogue(const Solving& solving, bool reorder, History* history);
