// terminal_test.cpp: long runs on a real pseudo-terminal, as a person meets
// them: the progress line drawn and erased, Ctrl-C typed while the passes
// run, a job in the background, and a report the terminal holds back.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pseudo_terminal.h"
#include "run_program.h"

namespace {

// q = 0.999999999999: about 3e13 passes, 35 hours; only an interrupt ends it.
const std::string kEndlessRun = "1\n0.1\n0.999999999999\n1\n1\n";

const std::vector<std::string> kSettings = {"LC_ALL=ru_RU.UTF-8",
                                            std::string("LOCPATH=") + ITERSOLVE_LOCALES};

const std::string kErase = "\r\x1b[K";
const std::string kProgress = "Итерации: ";
const std::string kReportEnd =
    "Первая норма матрицы A: 1\nВторая норма матрицы A: 1\nТретья норма матрицы A: 1\n\n\n";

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

// Reads what the terminal shows until the program closes its side.
void readToTheEnd(int master, std::string* screen) {
  while (readScreen(master, screen, 1000)) {
  }
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---- A whole session typed at the terminal, then Ctrl-C --------------------

struct Session {
  std::string screen;
  int status = 0;
  int signal = 0;
};

// Types the endless system at a terminal of the given width, waits until the
// progress line has been drawn drawings times, then types Ctrl-C. (The
// terminal then discards what it has not yet shown: only drawings before the
// last one are whole.)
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
  while (count(session.screen, progress) < drawings)
    if (!readScreen(terminal.master, &session.screen, 100)) break;
  if (write(terminal.master, "\x03", 1) != 1) ADD_FAILURE() << "cannot type Ctrl-C";
  readToTheEnd(terminal.master, &session.screen);
  close(terminal.master);
  session.status = waitProgram(pid, &session.signal);
  return session;
}

// The line is drawn within the terminal's width, erased, and the report of
// the X reached so far follows; then the program ends by the signal.
TEST(Interrupt, CtrlCEndsThePassesWithAReportThenTheSignal) {
  const unsigned short width = 40;
  const Session session = typeThenInterrupt(width, 2);
  const std::string& screen = session.screen;
  EXPECT_EQ(session.signal, SIGINT) << "status " << session.status;

  const std::string interrupted = kErase + "Точность не достигнута: счёт прерван.\nРешение системы:\n\nX0 = ";
  const size_t at = screen.find(interrupted);
  ASSERT_NE(at, std::string::npos) << screen;
  EXPECT_EQ(screen.find(kProgress, at), std::string::npos) << "drawn after the erase";
  EXPECT_NE(screen.find("Число итераций: ", at), std::string::npos);
  EXPECT_TRUE(endsWith(screen, kReportEnd)) << screen;

  // Each drawing runs from an erase to the next erase.
  ASSERT_GE(count(screen, kErase + kProgress), 2) << screen;
  for (size_t from = screen.find(kErase); from != std::string::npos;) {
    const size_t start = from + kErase.size();
    const size_t next = screen.find(kErase, start);
    const std::string drawing = screen.substr(start, next == std::string::npos ? 0 : next - start);
    EXPECT_LT(columns(drawing), width) << '"' << drawing << '"';
    from = next;
  }
}

// A terminal whose set has no ≈ (Windows-1251 here) gets a ~ in its place.
TEST(Progress, AlmostEqualSignFallsBackWhereTheSetLacksIt) {
  const std::vector<std::string> settings = {"LC_ALL=ru_RU.CP1251",
                                             std::string("LOCPATH=") + ITERSOLVE_LOCALES};
  const Session session = typeThenInterrupt(80, 3, settings, fromUtf8(kProgress, "CP1251"));
  EXPECT_NE(session.screen.find(fromUtf8(", осталось ~ ", "CP1251")), std::string::npos) << session.screen;
}

// ---- A job in the background -----------------------------------------------

// "itersolve < system.txt > out.txt &" in an interactive shell: the terminal
// belongs to the shell and to what the user types there, so nothing is drawn
// on it, however long the passes run.
TEST(Progress, NotDrawnByAJobInTheBackground) {
  Terminal terminal = openRawTerminal(80);
  int in = temporaryFile("stdin", kEndlessRun), out = temporaryFile("stdout", "");
  int shell = spawnBackgroundJob(ITERSOLVE_BINARY, kSettings, terminal.name, in, out);
  close(terminal.slave);
  close(in);
  std::string screen;
  while (screen.find('\n', screen.find("job ")) == std::string::npos)
    ASSERT_TRUE(readScreen(terminal.master, &screen, 100)) << screen;
  const int job = std::stoi(screen.substr(screen.find("job ") + 4));
  // Well past the quiet first second of the passes, on the job's own clock.
  ASSERT_TRUE(waitUntilCatching(job, SIGTERM));
  ASSERT_TRUE(waitUntilRunFor(job, 1.5));
  kill(job, SIGTERM);
  readToTheEnd(terminal.master, &screen);
  close(terminal.master);
  waitProgram(shell);
  EXPECT_EQ(screen.find(kProgress), std::string::npos) << screen;
  EXPECT_EQ(screen.find(kErase), std::string::npos) << screen;
  EXPECT_TRUE(endsWith(readAll(out), kReportEnd));
}

// ---- A report the terminal holds back --------------------------------------

// With the terminal's output stopped (as Ctrl-S stops it), the report cannot
// be written. A second signal a second after the request is not a copy of it:
// it ends the program at once.
TEST(Interrupt, LaterSignalEndsAStuckReport) {
  Terminal terminal = openTerminal(80, 24);
  int in = temporaryFile("stdin", kEndlessRun), err = temporaryFile("stderr", "");
  int pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, terminal.slave, err);
  close(in);
  ASSERT_TRUE(waitUntilCatching(pid, SIGTERM));
  ASSERT_EQ(tcflow(terminal.slave, TCOOFF), 0);
  kill(pid, SIGTERM);
  ASSERT_TRUE(waitUntilDelivered(pid, SIGTERM));
  ASSERT_TRUE(waitUntilBlocked(pid));  // in the report's first write
  std::this_thread::sleep_for(std::chrono::seconds(1));  // at least this long after the request
  kill(pid, SIGTERM);
  const bool ended = waitUntilEnded(pid);
  if (!ended) kill(pid, SIGKILL);
  tcflow(terminal.slave, TCOON);
  int signal = 0;
  waitProgram(pid, &signal);
  EXPECT_TRUE(ended) << "the second signal did not end the stuck report";
  EXPECT_EQ(signal, SIGTERM);
  std::string screen;
  close(terminal.slave);
  readToTheEnd(terminal.master, &screen);
  close(terminal.master);
  EXPECT_EQ(screen.find("Решение системы:"), std::string::npos) << screen;
}

}  // namespace
