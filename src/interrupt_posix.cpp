// interrupt_posix.cpp: the POSIX signal handlers of the passes, and ending by the signal afterwards.
#include "interrupt.h"

#include <signal.h>
#include <time.h>

#include <cerrno>

#include "interrupt_platform.h"
#include "terminal_posix.h"

namespace {

// The signals that ask a run to stop: Ctrl-C, kill and timeout, and the
// hang-up of a dropped terminal session (whose output may go to a file).
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// A signal handler can reach nothing but variables of static storage, so
// this unit keeps its state itself: the process's dispositions are one per
// process anyway. received is the flag the passes read; the rest is touched
// only by the handler, which never nests (all three signals are blocked
// while it runs), and outside the passes.
volatile sig_atomic_t received = 0;
timespec requested;                   // when the request came
struct sigaction saved[kSignalCount];  // the actions before interruptsCatch
bool caught[kSignalCount];             // which of them this unit replaced
// Ctrl-Z (SIGTSTP) during the passes: its action before, whether this unit
// replaced it, and this unit's own, put back after each stop.
struct sigaction savedStop, onStopAction;
bool caughtStop;

long long millisecondsSince(const timespec& then) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - then.tv_sec) * 1000LL + (now.tv_nsec - then.tv_nsec) / 1000000;
}

// The default action, at once: what the signal would have done.
void endBy(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);  // in the handler, where it is blocked, as soon as the handler returns
}

// Only async-signal-safe work (clock_gettime, sigaction and raise are).
extern "C" void onSignal(int signal) {
  if (received == 0) {
    clock_gettime(CLOCK_MONOTONIC, &requested);
    received = signal;
    return;
  }
  if (!isCopyOfRequest(millisecondsSince(requested))) endBy(signal);
}

// Ctrl-Z: the progress line erased, so that the shell's "Stopped" and what
// is typed then meet a clean screen; then the stop, as the default action
// makes it; on SIGCONT this handler again, and the next tick redraws. Only
// async-signal-safe work (sigaction, raise, sigprocmask, and the erase).
extern "C" void onStop(int) {
  const int savedErrno = errno;
  eraseStatusLineForStop();
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  raise(SIGTSTP);  // held while this handler runs
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &held, nullptr);  // the process stops here, until SIGCONT
  sigaction(SIGTSTP, &onStopAction, nullptr);
  errno = savedErrno;
}

}  // namespace

void platformRestoreInterrupts() {
  for (int i = 0; i < kSignalCount; i++) {
    if (caught[i]) sigaction(kSignals[i], &saved[i], nullptr);
    caught[i] = false;
  }
  if (caughtStop) sigaction(SIGTSTP, &savedStop, nullptr);
  caughtStop = false;
  received = 0;
}

void platformEndBy(int signal) { endBy(signal); }

void interruptsCatch() {
  received = 0;
  struct sigaction action = {};
  action.sa_handler = onSignal;
  action.sa_flags = SA_RESTART;  // a progress line being written is not cut short
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (int i = 0; i < kSignalCount; i++) {
    sigaction(kSignals[i], nullptr, &saved[i]);
    caught[i] = saved[i].sa_handler != SIG_IGN;
    if (caught[i]) sigaction(kSignals[i], &action, nullptr);
  }
  // A request waits out the stop; a background write during the erase never
  // stops it midway (SIGTTOU).
  onStopAction = action;
  onStopAction.sa_handler = onStop;
  sigaddset(&onStopAction.sa_mask, SIGTTOU);
  sigaction(SIGTSTP, nullptr, &savedStop);
  caughtStop = savedStop.sa_handler == SIG_DFL;
  if (caughtStop) sigaction(SIGTSTP, &onStopAction, nullptr);
}

int interruptSignal() { return received; }
