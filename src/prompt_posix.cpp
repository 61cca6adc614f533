// prompt_posix.cpp: the prompt a read waits at, written again by a handler of SIGCONT after Ctrl-Z and fg.
#include "prompt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// A handler can reach nothing but variables of static storage, so this
// unit keeps the prompt itself, as its terminal shows it. The handler only
// reads it, and only while waiting is set, which is set once the prompt is
// whole and cleared before it changes.
constexpr std::size_t kPromptCapacity = 512;  // the method menu, the longest, takes some 110
char shown[kPromptCapacity];
std::size_t length;
volatile sig_atomic_t recording = 0, waiting = 0;
bool handled = false;  // the handler is in place

// Only async-signal-safe calls: tcgetpgrp, getpgrp, write. Standard output
// that is no terminal (a file: its bytes must stay as they are), or a
// terminal the program is in the background of, gets nothing.
extern "C" void onContinue(int) {
  if (waiting == 0 || tcgetpgrp(STDOUT_FILENO) != getpgrp()) return;
  const int savedErrno = errno;
  for (std::size_t at = 0; at < length;) {
    const ssize_t n = write(STDOUT_FILENO, shown + at, length - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  errno = savedErrno;
}

}  // namespace

// SA_RESTART: the read the stop cut goes on as if nothing had happened.
void promptStarts() {
  waiting = 0;
  if (!handled) {
    struct sigaction action = {};
    action.sa_handler = onContinue;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    handled = sigaction(SIGCONT, &action, nullptr) == 0;
  }
  length = 0;
  recording = 1;
}

// A prompt too long to keep is not drawn again, rather than drawn in part.
void promptBytes(const char* bytes, std::size_t size) {
  if (recording == 0) return;
  if (size > kPromptCapacity - length) {
    recording = 0;
    length = 0;
    return;
  }
  std::memcpy(shown + length, bytes, size);
  length += size;
}

void promptWaits(bool wait) {
  recording = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the prompt is whole before the handler may read it
  waiting = wait ? 1 : 0;
}
