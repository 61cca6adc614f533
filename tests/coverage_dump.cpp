// coverage_dump.cpp: a coverage build's counts written before the program ends by a signal, preloaded (LD_PRELOAD) by the coverage preset's tests.
//
// gcov writes a program's counts as it exits, and a run that a request to
// stop ends by its signal (interrupt_posix.cpp's raise, its default action
// restored) never exits: what its passes, its progress line and its handlers
// ran would count as never run. raise is the C library's, so a library
// preloaded before it defines it first. Before the signal ends the program,
// a copy of it (fork) with every descriptor closed exits, which writes the
// counts it holds, the program's own, and nothing else (its buffered output
// has nowhere to go); the program waits for it, then raises the signal as the
// C library would. Only in the program itself (an executable named itersolve):
// the other programs the tests start raise as ever. The product holds no
// seam of the tests'.
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool counted = false;  // this process is the program, built for coverage

__attribute__((constructor)) void isTheProgram() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  path[length] = '\0';
  const char* name = std::strrchr(path, '/');
  counted = std::strcmp(name ? name + 1 : path, "itersolve") == 0;
}

// A signal whose default action ends the program (a stop does not: the
// counts are written once, at the end).
bool ends(int signal) { return signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGPIPE; }

// The counts so far, written by a copy of the process that exits.
void writeTheCounts() {
  const pid_t copy = fork();
  if (copy == 0) {
    for (int fd = 0; fd < 1024; fd++) close(fd);
    std::exit(0);
  }
  if (copy < 0) return;
  int status = 0;
  while (waitpid(copy, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

extern "C" int raise(int signal) {
  if (counted && ends(signal)) {
    struct sigaction action;
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_DFL) writeTheCounts();
  }
  return static_cast<int>(syscall(SYS_tgkill, getpid(), gettid(), signal));
}
