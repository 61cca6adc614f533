// terminal_test.cpp: long runs on a real pseudo-terminal: the progress line,
// a narrow terminal, and Ctrl-C typed while the passes run.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "pseudo_terminal.h"
#include "run_program.h"

namespace {

// q = 0.99999998 with eps = 1e-9: about 9.5e8 Seidel passes, until X stops
// changing; some seconds, so that drawings come well before the end.
const std::string kLongRun = "1\n1e-9\n0.99999998\n1\n2\n";
// q = 0.999999999999: about 3e13 passes, 35 hours; only an interrupt ends it.
const std::string kEndlessRun = "1\n0.1\n0.999999999999\n1\n1\n";

const std::vector<std::string> kSettings = {"LC_ALL=ru_RU.UTF-8",
                                            std::string("LOCPATH=") + ITERSOLVE_LOCALES};

const std::string kErase = "\r\x1b[K";
const std::string kProgress = "Итерации: ";

// A pseudo-terminal of the given width that passes bytes as written (no \r
// added, no echo) but still turns Ctrl-C into SIGINT and delivers lines.
Terminal openRawTerminal(unsigned short columns) {
  Terminal terminal = openTerminal(columns, 24);
  if (terminal.master < 0) return terminal;
  termios mode;
  tcgetattr(terminal.slave, &mode);
  cfmakeraw(&mode);
  mode.c_lflag |= ISIG | ICANON;
  tcsetattr(terminal.slave, TCSANOW, &mode);
  return terminal;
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

// A drawing of the progress line and when it reached the terminal.
struct Drawing {
  std::string text;
  double seconds;
};

// Runs the long system with standard error on a pseudo-terminal and standard
// output in a file; returns what the terminal received, and each drawing of
// the line with the time it came, on a clock that ends when the program does.
std::string runOnTerminal(std::string* output, int* status, std::vector<Drawing>* drawings) {
  Terminal terminal = openRawTerminal(120);  // wide enough for the whole line
  int in = memoryFile("stdin", kLongRun), out = memoryFile("stdout", "");
  const auto start = std::chrono::steady_clock::now();
  int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, terminal.slave);
  close(terminal.slave);
  close(in);
  std::string screen;
  std::vector<double> arrived;  // when the screen reached each length
  while (readScreen(terminal.master, &screen, 1000))
    arrived.resize(screen.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  const double end = arrived.empty() ? 0 : arrived.back();
  close(terminal.master);
  *status = waitProgram(pid);
  *output = readAll(out);
  for (size_t at = screen.find(kErase); at != std::string::npos;) {
    const size_t from = at + kErase.size(), next = screen.find(kErase, from);
    if (next == std::string::npos) break;
    drawings->push_back({screen.substr(from, next - from), end - arrived[next - 1]});
    at = next;
  }
  return screen;
}

TEST(Progress, ShownOnATerminalThenErased) {
  std::string output;
  int status = -1;
  std::vector<Drawing> drawings;
  const std::string screen = runOnTerminal(&output, &status, &drawings);
  EXPECT_EQ(status, 0);

  EXPECT_NE(screen.find(kErase + kProgress), std::string::npos) << "no progress line in: " << screen;
  EXPECT_NE(screen.find(", нужно меньше 2e-17"), std::string::npos) << screen;
  ASSERT_GE(screen.size(), kErase.size());
  EXPECT_EQ(screen.substr(screen.size() - kErase.size()), kErase) << "last line not erased";

  // From the second drawing on, the time left, within a small factor of the
  // time the run then truly took, wherever that was long enough to tell. At
  // the very end d steps by units of X's last place and may stand still.
  ASSERT_GE(drawings.size(), 2u) << screen;
  EXPECT_EQ(drawings[0].text.find(", осталось"), std::string::npos) << drawings[0].text;
  int judged = 0;
  for (size_t i = 1; i < drawings.size(); i++) {
    const std::string& text = drawings[i].text;
    const size_t at = text.find(", осталось ≈ ");
    if (at == std::string::npos) {
      EXPECT_NE(text.find(", изменение не убывает"), std::string::npos) << text;
      continue;
    }
    const double shown = std::stod(text.substr(at + std::string(", осталось ≈ ").size()));
    if (text.find(" с", at) == std::string::npos || drawings[i].seconds < 0.5) continue;
    // Shown in whole seconds: half a second either way is the rounding's.
    EXPECT_GT(shown, drawings[i].seconds / 2.5 - 0.5) << text;
    EXPECT_LT(shown, drawings[i].seconds * 2.5 + 0.5) << text;
    judged++;
  }
  EXPECT_GE(judged, 1) << screen;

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
Session typeThenInterrupt(unsigned short width, int drawings,
                          const std::vector<std::string>& settings = kSettings,
                          const std::string& progress = kProgress) {
  Terminal terminal = openRawTerminal(width);
  int pid = spawnOnTerminal(ITERSOLVE_BINARY, settings, terminal.name);
  close(terminal.slave);
  Session session;
  const std::string typed = kEndlessRun;
  if (write(terminal.master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
    ADD_FAILURE() << "cannot type the input";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (count(session.screen, progress) < drawings && std::chrono::steady_clock::now() < deadline)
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

// A terminal whose set has no ≈ (Windows-1251 here) gets a ~ in its place.
TEST(Progress, AlmostEqualSignFallsBackWhereTheSetLacksIt) {
  const std::vector<std::string> settings = {"LC_ALL=ru_RU.CP1251",
                                             std::string("LOCPATH=") + ITERSOLVE_LOCALES};
  const Session session = typeThenInterrupt(80, 2, settings, fromUtf8(kProgress, "CP1251"));
  EXPECT_NE(session.screen.find(fromUtf8(", осталось ~ ", "CP1251")), std::string::npos) << session.screen;
}

}  // namespace
