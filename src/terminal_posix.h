// terminal_posix.h: what the POSIX terminal gives the signal handlers of the passes.
#pragma once

// Erases the status line, if one is on screen and the program is still the
// terminal's foreground job (a background job's write could stop it on
// SIGTTOU, and the line is the shell's then). Safe in a signal handler; a
// drawing under way holds the signals that call it until it is whole.
void eraseStatusLineForStop();
