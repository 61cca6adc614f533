// run_program_test.cpp: the runners' guard of what they start: a runner
// killed in the middle of a test, or a guard that goes out of scope, leaves
// nothing of the endless run behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "runner_paths.h"
#include "systems.h"

namespace {

const std::vector<std::string> kSettings = {"LC_ALL=C"};

// The process id written on fd; -1 when fd closes first or a minute passes.
int readProcessId(int fd) {
  pollfd ready = {fd, POLLIN, 0};
  int pid = -1;
  if (poll(&ready, 1, 60000) != 1 || read(fd, &pid, sizeof pid) != sizeof pid) return -1;
  return pid;
}

// This process adopts the orphans among its descendants, so that a run
// whose parent is killed comes back here, to be seen ending and collected.
// (Adopted, it is a child, whose guard and waits work as for any other.)
void adoptOrphans() { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

// A runner killed by SIGKILL (as ctest kills one past its time limit) takes
// the endless run it started with it, though it runs no guard.
TEST(Child, DiesWithItsRunnerKilledMidTest) {
  adoptOrphans();
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const pid_t runner = fork();
  ASSERT_GE(runner, 0);
  if (runner == 0) {  // the runner, mid-test: its run started, it waits
    int in = temporaryFile("stdin", kEndlessRun), out = temporaryFile("stdout", ""),
        err = temporaryFile("stderr", "");
    Child run(spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err));
    const int pid = run.pid();
    if (write(ends[1], &pid, sizeof pid) != sizeof pid) _exit(1);
    for (;;) pause();
  }
  close(ends[1]);
  Child runnerGuard(runner);
  const int pid = readProcessId(ends[0]);
  close(ends[0]);
  ASSERT_GT(pid, 0);
  Child run(pid);  // this process's own once its runner is gone
  ASSERT_TRUE(waitUntilCatching(pid, SIGTERM));  // its passes run
  kill(runner, SIGKILL);
  int signal = 0;
  runnerGuard.wait(&signal);
  ASSERT_EQ(signal, SIGKILL);
  ASSERT_TRUE(waitUntilEnded(pid)) << "the run outlived its runner";  // its guard kills it
  run.wait(&signal);
  EXPECT_EQ(signal, SIGKILL);
}

// A guard that goes out of scope kills what its process started too: here
// a shell's own child, which no death signal of the runner's reaches.
TEST(Child, TakesItsProcessGroupWithIt) {
  adoptOrphans();
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  int in = temporaryFile("stdin", kEndlessRun);
  // Without job control, a shell gives the input of a command it runs in
  // the background only by a descriptor it names itself.
  const std::vector<std::string> words = {
      "sh", "-c", "exec 3<&0; \"$0\" <&3 3<&- >/dev/null 2>&1 & echo \"$!\"; wait", ITERSOLVE_BINARY};
  int pid = -1;
  {
    Child shell(spawnWords(words, kSettings, in, ends[1], -1));
    close(in);
    close(ends[1]);
    std::string line;
    char c;
    pollfd ready = {ends[0], POLLIN, 0};
    while (poll(&ready, 1, 60000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n') line += c;
    close(ends[0]);
    ASSERT_FALSE(line.empty()) << "the shell told no process id";
    pid = std::stoi(line);
    ASSERT_TRUE(waitUntilCatching(pid, SIGTERM));  // its passes run
  }
  Child run(pid);  // adopted once the shell is gone
  ASSERT_TRUE(waitUntilEnded(pid)) << "the shell's child outlived the guard";  // its guard kills it
  int signal = 0;
  run.wait(&signal);
  EXPECT_EQ(signal, SIGKILL);
}

}  // namespace
