// terminal_posix.cpp: what the program asks of the terminal it runs on.
#include <sys/ioctl.h>
#include <unistd.h>

#include "console.h"

bool errorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// A job in the background (started with &, or Ctrl-Z then bg) shares the
// terminal with the shell and what the user types there.
bool errorIsForeground() { return tcgetpgrp(STDERR_FILENO) == getpgrp(); }

int errorColumns() {
  winsize size = {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// A terminal outlives the program run in it.
void holdOwnWindow() {}
