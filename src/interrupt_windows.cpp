// interrupt_windows.cpp: Ctrl+C and Ctrl+Break during the passes, through the console's control handler.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "window.h"
#include "interrupt.h"
#include "interrupt_platform.h"

namespace {

// The handler runs on a thread of its own, so its state is atomic; like the
// POSIX handler's, it has static storage, as nothing else reaches a handler.
std::atomic<int> received{0};
std::atomic<ULONGLONG> requested{0};  // GetTickCount64 when the request came
bool caught = false;                  // the handler is in place

// The first event is the request; its copies within the grace are merged
// with it. A later one goes to the default handler, which ends the program.
BOOL WINAPI onControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  const ULONGLONG now = GetTickCount64();
  int none = 0;
  if (received.compare_exchange_strong(none, event == CTRL_C_EVENT ? SIGINT : SIGBREAK)) {
    requested = now;
    return TRUE;
  }
  const ULONGLONG then = requested;  // 0 while the first event's thread is still here
  return then == 0 || isCopyOfRequest(static_cast<long long>(now - then));
}

}  // namespace

void platformRestoreInterrupts() {
  if (caught) SetConsoleCtrlHandler(onControl, FALSE);
  caught = false;
  received = 0;
}

// The status a console program ends with when Ctrl+C ends it; a window of
// the program's own stays until a key is pressed, as after any report.
void platformEndBy(int) {
  holdOwnWindow();
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

// A console started with Ctrl+C ignored (a new process group) keeps ignoring it.
void interruptsCatch() {
  received = 0;
  requested = 0;
  caught = SetConsoleCtrlHandler(onControl, TRUE) != 0;
}

int interruptSignal() { return received; }
