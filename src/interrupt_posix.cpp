// interrupt_posix.cpp: the POSIX signal handlers of the passes, and ending by the signal afterwards.
#include "interrupt.h"

namespace {

// The one variable with static storage in the program: a handler can reach
// nothing else. It holds the signal's number once one has arrived.
volatile sig_atomic_t received = 0;

// Only async-signal-safe work: set the flag, or, the second time, die at once.
extern "C" void onSignal(int signal) {
  if (received == 0) {
    received = signal;
    return;
  }
  interruptResume(signal);
}

void catchSignal(int signal, struct sigaction* previous) {
  sigaction(signal, nullptr, previous);
  if (previous->sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = onSignal;
  action.sa_flags = SA_RESTART;  // a progress line being written is not cut short
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void interruptsCatch(SavedActions* saved) {
  received = 0;
  catchSignal(SIGINT, &saved->interrupt);
  catchSignal(SIGTERM, &saved->terminate);
}

int interruptSignal() { return received; }

int interruptsRelease(const SavedActions* saved) {
  sigaction(SIGINT, &saved->interrupt, nullptr);
  sigaction(SIGTERM, &saved->terminate, nullptr);
  const int signal = received;
  received = 0;
  return signal;
}

// signal() and raise() are both async-signal-safe, so the handler may call it.
void interruptResume(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}
