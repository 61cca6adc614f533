// progress_test.cpp: the progress line of a long run, on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// q = 0.99999997 with eps = 1e-9: about 6.7e8 Seidel passes, a few seconds.
const std::string kLongRun = "1\n1e-9\n0.99999997\n1\n2\n";

const std::vector<std::string> kSettings = {"LC_ALL=ru_RU.UTF-8",
                                            std::string("LOCPATH=") + ITERSOLVE_LOCALES};

// Runs the long system with standard error on a pseudo-terminal and standard
// output in a file; returns what the terminal received.
std::string runOnTerminal(std::string* output, int* status) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "";
  termios raw;
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);  // bytes as written, no \r added
  tcsetattr(slave, TCSANOW, &raw);
  int in = memoryFile("stdin", kLongRun), out = memoryFile("stdout", "");
  int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, slave);
  close(slave);
  close(in);
  std::string terminal;
  char buffer[4096];
  for (;;) {  // until the child closes its side (EIO)
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) terminal.append(buffer, n);
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  close(master);
  *status = waitProgram(pid);
  *output = readAll(out);
  return terminal;
}

TEST(Progress, ShownOnATerminalThenErased) {
  std::string output;
  int status = -1;
  const std::string terminal = runOnTerminal(&output, &status);
  EXPECT_EQ(status, 0);

  const std::string erase = "\r\x1b[K";
  const std::string line = erase + "Итерации: ";
  EXPECT_NE(terminal.find(line), std::string::npos) << "no progress line in: " << terminal;
  EXPECT_NE(terminal.find(", нужно меньше 3e-17"), std::string::npos) << terminal;
  ASSERT_GE(terminal.size(), erase.size());
  EXPECT_EQ(terminal.substr(terminal.size() - erase.size()), erase) << "last line not erased";

  // Standard output is the same as with no terminal at all.
  ProgramRun plain = runProgram(ITERSOLVE_BINARY, kLongRun, kSettings);
  EXPECT_EQ(output, plain.output);
  EXPECT_EQ(plain.error, "");  // not a terminal: nothing on standard error
}

}  // namespace
