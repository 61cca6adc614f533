// dialogue.h: the whole console run, from the size prompt to the report.
#pragma once

// Sets the locale, asks for N, eps, A, B and the method, echoes A and hands
// the system to solveSystem. Returns the program's exit status.
int runDialogue();
