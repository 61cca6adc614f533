// dialogue.h: the whole console run, from the size prompt to the report.
#pragma once

// Sets the locale, asks for N, eps, A, B and the method, echoes A and hands
// the system to solveSystem. Returns the program's exit status: that of
// solveSystem, or 1 when input ended early or output could not be written.
int runDialogue();
