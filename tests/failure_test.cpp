// failure_test.cpp: output that cannot be written, and SIGTERM during the
// passes, as a script or a full disk meets the real binary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// The C locale, found everywhere: the texts in Windows-1251, the system's
// reasons in English.
const std::vector<std::string> kSettings = {"LC_ALL=C"};

std::string inC(const std::string& text) { return fromUtf8(text, "CP1251"); }

const std::string kSystem = "2\n0.001\n0.1 0.4 0.1 0.2\n1 1\n2\n";

// ---- Output that cannot be written -----------------------------------------

struct Sink {
  const char* about;
  int errorNumber;  // the reason the program must give
};

// Opens where standard output goes; -1 leaves it closed.
int openSink(int errorNumber) {
  if (errorNumber == ENOSPC) return open("/dev/full", O_WRONLY);
  if (errorNumber == EPIPE) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    close(ends[0]);  // nobody will read
    return ends[1];
  }
  return -1;
}

const Sink kSinks[] = {
    {"a full disk", ENOSPC},
    {"a closed descriptor", EBADF},
    {"a pipe whose reader has gone, SIGPIPE ignored", EPIPE},
};

TEST(OutputFailure, SaidOnStandardErrorWithStatusOne) {
  // Ignored dispositions are inherited: the program sees EPIPE, not the signal.
  struct sigaction ignore = {}, saved;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  for (const Sink& sink : kSinks) {
    SCOPED_TRACE(sink.about);
    int in = temporaryFile("stdin", kSystem), out = openSink(sink.errorNumber),
        err = temporaryFile("stderr", "");
    int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err);
    close(in);
    if (out >= 0) close(out);
    EXPECT_EQ(waitProgram(pid), 1);
    EXPECT_EQ(readAll(err), inC("Ошибка вывода: ") + std::strerror(sink.errorNumber) + "\n");
  }
  sigaction(SIGPIPE, &saved, nullptr);
}

// ---- Signals during the passes --------------------------------------------
// Each waits until the program's handlers are in place, which they are only
// while the passes run: a signal at a prompt ends the program at once.
#if defined(__linux__)

// q = 0.999999999999: about 3e13 passes; only a signal ends it.
const std::string kEndlessRun = "1\n0.1\n0.999999999999\n1\n1\n";

// The report of the X reached when the passes were stopped.
bool reportsAnInterruptedRun(const std::string& output) {
  const std::string tail = inC("Третья норма матрицы A: 1\n\n\n");
  return output.find(inC("\n\n\nТочность не достигнута: счёт прерван.\nРешение системы:\n\nX0 = ")) !=
             std::string::npos &&
         output.size() >= tail.size() && output.compare(output.size() - tail.size(), tail.size(), tail) == 0;
}

struct SignalCase {
  const char* about;
  std::vector<int> sent;  // back to back
  int endedBy;
};

const SignalCase kSignalCases[] = {
    // GNU timeout: SIGTERM to the program, then to its process group.
    {"two SIGTERMs back to back, as from timeout", {SIGTERM, SIGTERM}, SIGTERM},
    {"Ctrl-C, then SIGTERM", {SIGINT, SIGTERM}, SIGINT},
    // A dropped session, with the output in a file.
    {"SIGHUP", {SIGHUP}, SIGHUP},
};

TEST(Interrupt, OneRequestGivesOneReportThenTheSignal) {
  for (const SignalCase& c : kSignalCases) {
    SCOPED_TRACE(c.about);
    int in = temporaryFile("stdin", kEndlessRun), out = temporaryFile("stdout", ""),
        err = temporaryFile("stderr", "");
    int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err);
    close(in);
    ASSERT_TRUE(waitUntilCatching(pid, c.sent[0]));
    for (int signal : c.sent) kill(pid, signal);
    int signal = 0;
    waitProgram(pid, &signal);
    EXPECT_EQ(signal, c.endedBy);
    EXPECT_TRUE(reportsAnInterruptedRun(readAll(out)));
    EXPECT_EQ(readAll(err), "");
  }
}

TEST(Interrupt, ReportGoesToAPipeToo) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int in = temporaryFile("stdin", kEndlessRun), err = temporaryFile("stderr", "");
  int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, ends[1], err);
  close(in);
  close(ends[1]);
  ASSERT_TRUE(waitUntilCatching(pid, SIGTERM));
  kill(pid, SIGTERM);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) != 0;)
    if (n > 0) output.append(buffer, n);
  close(ends[0]);
  int signal = 0;
  waitProgram(pid, &signal);
  EXPECT_EQ(signal, SIGTERM);
  EXPECT_TRUE(reportsAnInterruptedRun(output)) << output;
  EXPECT_EQ(readAll(err), "");
}

// nohup, or a shell's background job without job control: a signal ignored
// when the program starts is left ignored; the others still stop the passes.
TEST(Interrupt, SignalIgnoredAtStartStaysIgnored) {
  struct sigaction ignore = {}, saved;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTERM, &ignore, &saved);  // inherited across exec
  int in = temporaryFile("stdin", kEndlessRun), out = temporaryFile("stdout", ""),
      err = temporaryFile("stderr", "");
  int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err);
  sigaction(SIGTERM, &saved, nullptr);
  close(in);
  ASSERT_TRUE(waitUntilCatching(pid, SIGINT));
  kill(pid, SIGTERM);  // discarded as it is sent
  ASSERT_TRUE(waitUntilDelivered(pid, SIGTERM));
  kill(pid, SIGINT);
  int signal = 0;
  waitProgram(pid, &signal);
  EXPECT_EQ(signal, SIGINT);
  EXPECT_TRUE(reportsAnInterruptedRun(readAll(out)));
}

#endif  // __linux__

}  // namespace
