// dialogue.h: the whole console run, from the size prompt to the report.
#pragma once

#include "trace.h"

// Asks for N, eps, A, B and the method, echoes A and hands the system to
// solveSystem, whose passes write their history to trace (never null; it
// may be off). Returns the program's exit status: that of solveSystem, or 1
// when input ended early or output could not be written.
int runDialogue(Trace* trace);
