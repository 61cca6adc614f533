// terminal_posix.cpp: the terminal behind standard error, and the status line drawn there with ANSI controls.
#include "terminal_posix.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

#include "output_platform.h"
#include "terminal.h"

namespace {

// Back to the line's start, then erase to the end of the screen: the rows a
// line wrapped into since, when the terminal was made narrower, go too.
constexpr char kErase[] = "\r\x1b[J";

// Whether a line is on screen; read by a handler of SIGTSTP, which the
// drawing holds off (Ctrl-Z then finds the line whole).
volatile sig_atomic_t onScreen = 0;

// Holds SIGTSTP while it lives.
class StopHeld {
 public:
  StopHeld() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_BLOCK, &stop, &before_);
  }
  ~StopHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  StopHeld(const StopHeld&) = delete;
  StopHeld& operator=(const StopHeld&) = delete;

 private:
  sigset_t before_;
};

bool foreground() { return tcgetpgrp(STDERR_FILENO) == getpgrp(); }

}  // namespace

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// A job in the background (started with &, or Ctrl-Z then bg) shares the
// terminal with the shell and what the user types there.
bool standardErrorIsForeground() { return foreground(); }

int standardErrorColumns() {
  winsize size = {};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// A terminal that wraps a line anew when made narrower moves the cursor with
// its cell; at the line's start it stays there.
void drawStatusLine(const char* text) {
  const StopHeld held;
  std::cerr << kErase;
  platformText(Stream::Error, text);
  std::cerr << '\r';
  std::cerr.flush();
  onScreen = 1;
}

void eraseStatusLine() {
  const StopHeld held;
  std::cerr << kErase;
  std::cerr.flush();
  onScreen = 0;
}

// Only async-signal-safe calls: tcgetpgrp, getpgrp, write.
void eraseStatusLineForStop() {
  if (onScreen == 0 || !foreground()) return;
  if (write(STDERR_FILENO, kErase, sizeof kErase - 1) == static_cast<ssize_t>(sizeof kErase - 1)) onScreen = 0;
}
