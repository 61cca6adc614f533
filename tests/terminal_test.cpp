// terminal_test.cpp: long runs on a real pseudo-terminal: the progress line,
// a narrow terminal, and Ctrl-C typed while the passes run.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// q = 0.99999997 with eps = 1e-9: about 6.7e8 Seidel passes, a few seconds.
const std::string kLongRun = "1\n1e-9\n0.99999997\n1\n2\n";
// q = 0.999999999999: about 3e13 passes, 35 hours; only an interrupt ends it.
const std::string kEndlessRun = "1\n0.1\n0.999999999999\n1\n1\n";

const std::vector<std::string> kSettings = {"LC_ALL=ru_RU.UTF-8",
                                            std::string("LOCPATH=") + ITERSOLVE_LOCALES};

const std::string kErase = "\r\x1b[K";
const std::string kProgress = "Итерации: ";

// A pseudo-terminal of the given width that passes bytes as written (no \r
// added, no echo) but still turns Ctrl-C into SIGINT and delivers lines.
struct Terminal {
  int master = -1, slave = -1;
  std::string name;
};

Terminal openTerminal(unsigned short columns) {
  Terminal terminal;
  winsize size = {};
  size.ws_row = 24;
  size.ws_col = columns;
  char name[256];
  if (openpty(&terminal.master, &terminal.slave, name, nullptr, &size) != 0) return terminal;
  terminal.name = name;
  termios mode;
  tcgetattr(terminal.slave, &mode);
  cfmakeraw(&mode);
  mode.c_lflag |= ISIG | ICANON;
  tcsetattr(terminal.slave, TCSANOW, &mode);
  return terminal;
}

// Appends what the terminal shows within the time left; false once the
// program has closed its side.
bool readScreen(int master, std::string* screen, int milliseconds) {
  pollfd ready = {master, POLLIN, 0};
  if (poll(&ready, 1, milliseconds) <= 0) return true;
  char buffer[4096];
  ssize_t n = read(master, buffer, sizeof buffer);
  if (n > 0) screen->append(buffer, n);
  return n > 0 || (n < 0 && errno == EINTR);
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

// Letters (UTF-8 code points) in text.
int columns(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// ---- Progress line with standard error alone on the terminal ---------------

// Runs the long system with standard error on a pseudo-terminal and standard
// output in a file; returns what the terminal received.
std::string runOnTerminal(std::string* output, int* status) {
  Terminal terminal = openTerminal(80);
  int in = memoryFile("stdin", kLongRun), out = memoryFile("stdout", "");
  int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, terminal.slave);
  close(terminal.slave);
  close(in);
  std::string screen;
  while (readScreen(terminal.master, &screen, 1000)) {
  }
  close(terminal.master);
  *status = waitProgram(pid);
  *output = readAll(out);
  return screen;
}

TEST(Progress, ShownOnATerminalThenErased) {
  std::string output;
  int status = -1;
  const std::string screen = runOnTerminal(&output, &status);
  EXPECT_EQ(status, 0);

  EXPECT_NE(screen.find(kErase + kProgress), std::string::npos) << "no progress line in: " << screen;
  EXPECT_NE(screen.find(", нужно меньше 3e-17"), std::string::npos) << screen;
  ASSERT_GE(screen.size(), kErase.size());
  EXPECT_EQ(screen.substr(screen.size() - kErase.size()), kErase) << "last line not erased";

  // Standard output is the same as with no terminal at all.
  ProgramRun plain = runProgram(ITERSOLVE_BINARY, kLongRun, kSettings);
  EXPECT_EQ(output, plain.output);
  EXPECT_EQ(plain.error, "");  // not a terminal: nothing on standard error
}

// ---- A whole session typed at the terminal, then Ctrl-C --------------------

struct Session {
  std::string screen;
  int status = 0;
  int signal = 0;
};

// Types the endless system at a terminal of the given width, waits for the
// progress line to be drawn drawings times, then types Ctrl-C.
Session typeThenInterrupt(unsigned short width, int drawings) {
  Terminal terminal = openTerminal(width);
  int pid = spawnOnTerminal(ITERSOLVE_BINARY, kSettings, terminal.name);
  close(terminal.slave);
  Session session;
  const std::string typed = kEndlessRun;
  if (write(terminal.master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
    ADD_FAILURE() << "cannot type the input";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (count(session.screen, kProgress) < drawings && std::chrono::steady_clock::now() < deadline)
    readScreen(terminal.master, &session.screen, 100);
  if (write(terminal.master, "\x03", 1) != 1) ADD_FAILURE() << "cannot type Ctrl-C";
  while (readScreen(terminal.master, &session.screen, 1000)) {
  }
  close(terminal.master);
  session.status = waitProgram(pid, &session.signal);
  return session;
}

TEST(Interrupt, CtrlCEndsThePassesWithAReportThenTheSignal) {
  const Session session = typeThenInterrupt(80, 2);
  const std::string& screen = session.screen;
  EXPECT_EQ(session.signal, SIGINT) << "status " << session.status;

  // The line is erased, then the report of the X reached so far follows.
  const std::string interrupted = kErase + "Точность не достигнута: счёт прерван.\nРешение системы:\n\nX0 = ";
  const size_t at = screen.find(interrupted);
  ASSERT_NE(at, std::string::npos) << screen;
  EXPECT_EQ(screen.find(kProgress, at), std::string::npos) << "drawn after the erase";
  const std::string tail =
      "Первая норма матрицы A: 1\nВторая норма матрицы A: 1\nТретья норма матрицы A: 1\n\n\n";
  ASSERT_GE(screen.size(), tail.size());
  EXPECT_EQ(screen.substr(screen.size() - tail.size()), tail);
  EXPECT_NE(screen.find("Число итераций: ", at), std::string::npos);
}

TEST(Progress, NeverWiderThanANarrowTerminal) {
  const unsigned short width = 40;
  const Session session = typeThenInterrupt(width, 3);
  const std::string& screen = session.screen;
  ASSERT_GE(count(screen, kProgress), 3) << screen;
  // Each drawing runs from an erase to the next erase.
  for (size_t at = screen.find(kErase); at != std::string::npos;) {
    const size_t start = at + kErase.size();
    const size_t next = screen.find(kErase, start);
    const std::string drawing = screen.substr(start, next == std::string::npos ? 0 : next - start);
    EXPECT_LT(columns(drawing), width) << '"' << drawing << '"';
    at = next;
  }
}

}  // namespace
