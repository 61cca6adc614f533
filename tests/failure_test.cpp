// failure_test.cpp: output that cannot be written, and SIGTERM during the
// passes, as a script or a full disk meets the real binary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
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
    int in = memoryFile("stdin", kSystem), out = openSink(sink.errorNumber),
        err = memoryFile("stderr", "");
    int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err);
    close(in);
    if (out >= 0) close(out);
    EXPECT_EQ(waitProgram(pid), 1);
    EXPECT_EQ(readAll(err), inC("Ошибка вывода: ") + std::strerror(sink.errorNumber) + "\n");
  }
  sigaction(SIGPIPE, &saved, nullptr);
}

// ---- SIGTERM during the passes ---------------------------------------------

// q = 0.999999999999: about 3e13 passes; only a signal ends it.
const std::string kEndlessRun = "1\n0.1\n0.999999999999\n1\n1\n";

// Reads the pipe until it holds text; false at its end.
bool readUntil(int fd, const std::string& text, std::string* received) {
  char buffer[4096];
  while (received->find(text) == std::string::npos) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR)) return false;
    if (n > 0) received->append(buffer, n);
  }
  return true;
}

TEST(Interrupt, TerminatedRunWithOutputToAPipeStillReports) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  int in = memoryFile("stdin", kEndlessRun), err = memoryFile("stderr", "");
  int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, ends[1], err);
  close(in);
  close(ends[1]);
  std::string output;
  // The method's two line ends come just before the passes start.
  ASSERT_TRUE(readUntil(ends[0], inC("2. Метод Зейделя\n\n\n\n"), &output));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGTERM);
  readUntil(ends[0], "\x01", &output);  // to the end of the pipe
  close(ends[0]);
  int signal = 0;
  waitProgram(pid, &signal);
  EXPECT_EQ(signal, SIGTERM);
  EXPECT_NE(output.find(inC("\n\n\nТочность не достигнута: счёт прерван.\nРешение системы:\n\nX0 = ")),
            std::string::npos);
  EXPECT_NE(output.find(inC("Третья норма матрицы A: 1\n\n\n")), std::string::npos);
  EXPECT_EQ(readAll(err), "");
}

}  // namespace
