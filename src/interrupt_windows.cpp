// interrupt_windows.cpp: Ctrl+C and Ctrl+Break during the passes, through the console's control handler.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "interrupt.h"

namespace {

// The handler runs on a thread of its own, so the flag is atomic; it is the
// one variable with static storage here, as the signal flag is on POSIX.
std::atomic<int> received{0};

// The first event sets the flag; the next is left to the default handler,
// which ends the program at once.
BOOL WINAPI onControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  int none = 0;
  return received.compare_exchange_strong(none, event == CTRL_C_EVENT ? SIGINT : SIGBREAK);
}

}  // namespace

// A console started with Ctrl+C ignored (a new process group) keeps ignoring it.
void interruptsCatch(SavedActions* saved) {
  received = 0;
  saved->caught = SetConsoleCtrlHandler(onControl, TRUE) != 0;
}

int interruptSignal() { return received; }

int interruptsRelease(const SavedActions* saved) {
  if (saved->caught) SetConsoleCtrlHandler(onControl, FALSE);
  return received.exchange(0);
}

// The status a console program ends with when Ctrl+C ends it.
void interruptResume(int) { ExitProcess(STATUS_CONTROL_C_EXIT); }
