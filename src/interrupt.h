// interrupt.h: SIGINT and SIGTERM (Ctrl+C and Ctrl+Break on Windows) during the passes end them with a report.
#pragma once

#if defined(_WIN32)
// Whether the console control handler was put in place.
struct SavedActions {
  bool caught;
};
#else
#include <signal.h>

// The actions the two signals had before the passes, put back after them.
struct SavedActions {
  struct sigaction interrupt;
  struct sigaction terminate;
};
#endif

// From here until interruptsRelease, the first SIGINT or SIGTERM (on Windows,
// Ctrl+C or Ctrl+Break) only sets a flag that the passes look at; a second one
// ends the program at once. A signal the program was started with ignored
// stays ignored.
void interruptsCatch(SavedActions* saved);

// The signal that asked the passes to stop, or 0.
int interruptSignal();

// Gives both signals the actions they had before interruptsCatch; returns
// the signal that arrived meanwhile, or 0, and clears it.
int interruptsRelease(const SavedActions* saved);

// Ends the program as the signal would have, now that the report is out.
void interruptResume(int signal);
