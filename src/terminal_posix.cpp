// terminal_posix.cpp: the terminal behind standard error, and the status line drawn there with ANSI controls.
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

#include "output_platform.h"
#include "terminal.h"

namespace {

// Back to the line's start, then erase to the end of the screen: the rows a
// line wrapped into since, when the terminal was made narrower, go too.
constexpr const char* kErase = "\r\x1b[J";

}  // namespace

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// A job in the background (started with &, or Ctrl-Z then bg) shares the
// terminal with the shell and what the user types there.
bool standardErrorIsForeground() { return tcgetpgrp(STDERR_FILENO) == getpgrp(); }

int standardErrorColumns() {
  winsize size = {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// A terminal that wraps a line anew when made narrower moves the cursor with
// its cell; at the line's start it stays there.
void drawStatusLine(const char* text, int) {
  std::cerr << kErase;
  platformText(Stream::Error, text);
  std::cerr << '\r';
  std::cerr.flush();
}

void eraseStatusLine(int) {
  std::cerr << kErase;
  std::cerr.flush();
}
