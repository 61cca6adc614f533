// interrupt.cpp: the end of the passes' watch for a request to stop, the same on every platform.
#include "interrupt.h"

#include "interrupt_platform.h"

bool isCopyOfRequest(long long millisecondsSinceRequest) {
  return millisecondsSinceRequest < kRequestGraceMilliseconds;
}

int interruptsRelease() {
  const int signal = interruptSignal();
  if (signal == 0) platformRestoreInterrupts();
  return signal;
}

void interruptsFinish(int signal) {
  platformRestoreInterrupts();
  if (signal != 0) platformEndBy(signal);
}
