// terminal_test.cpp: long runs on a real pseudo-terminal, as a person meets
// them: the progress line drawn and erased, Ctrl-C typed while the passes
// run, the window made narrower under the line (in tmux, a terminal that
// wraps its lines anew), a job in the background, and a report the terminal
// holds back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "interrupt.h"
#include "pass_loop.h"
#include "pseudo_terminal.h"
#include "run_program.h"
#include "runner_paths.h"
#include "systems.h"
#include "transcript.h"

namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, the program's clock of a request

const std::vector<std::string> kSettings = localeSettings("LC_ALL=ru_RU.UTF-8");

// Back to the line's start and erase to the end of the screen; a drawing
// then leaves the cursor at the line's start.
const std::string kErase = "\r\x1b[J";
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

// Reads until text has been shown times times; false when the program closes
// its side first or a minute passes.
bool readUntilShown(int master, std::string* screen, const std::string& text, int times) {
  return readScreenUntil(master, screen, [&](const std::string& shown) { return count(shown, text) >= times; });
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---- The program's clock, steered -------------------------------------------

// The program's monotonic clock, where the test sets it: a file of the
// test's own that steered_clock.cpp, preloaded into the program, reads its
// nanoseconds from, so that the time between two signals is what the test
// says however loaded the machine is. With a step (nanoseconds), each of
// the program's readings moves its clock on by that step, so that its pass
// rate is the same on every machine.
class SteeredClock {
 public:
  explicit SteeredClock(std::int64_t nanoseconds, std::int64_t step = 0) : step_(step) {
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/itersolve-clock-XXXXXX";
    fd_ = mkstemp(path_.data());
    if (fd_ < 0 || ftruncate(fd_, sizeof(std::int64_t)) != 0) return;
    void* mapped = mmap(nullptr, sizeof(std::int64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (mapped != MAP_FAILED) now_ = static_cast<std::int64_t*>(mapped);
    set(nanoseconds);
  }
  ~SteeredClock() {
    if (now_) munmap(now_, sizeof(std::int64_t));
    if (fd_ >= 0) {
      close(fd_);
      unlink(path_.c_str());
    }
  }
  SteeredClock(const SteeredClock&) = delete;
  SteeredClock& operator=(const SteeredClock&) = delete;

  bool ready() const { return now_ != nullptr; }
  void set(std::int64_t nanoseconds) {
    if (now_) __atomic_store_n(now_, nanoseconds, __ATOMIC_RELEASE);
  }
  // kSettings, and the preload that puts the program on this clock (under
  // AddressSanitizer, whose runtime then is not the first library loaded).
  std::vector<std::string> settings(const std::vector<std::string>& locale = kSettings) const {
    std::vector<std::string> all = locale;
    const char* preloaded = std::getenv("LD_PRELOAD");  // the coverage build's, say
    all.push_back(std::string("LD_PRELOAD=") + (preloaded && *preloaded ? std::string(preloaded) + " " : "") +
                  ITERSOLVE_STEERED_CLOCK_LIBRARY);
    all.push_back("ITERSOLVE_STEERED_CLOCK=" + path_);
    if (step_ > 0) all.push_back("ITERSOLVE_STEERED_CLOCK_STEP=" + std::to_string(step_));
    const char* asan = std::getenv("ASAN_OPTIONS");
    all.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                  "verify_asan_link_order=0");
    return all;
  }

 private:
  std::string path_;
  std::int64_t step_;
  int fd_ = -1;
  std::int64_t* now_ = nullptr;
};

// True when the process has the steered clock's library loaded.
bool onSteeredClock(int pid) {
  return readFile("/proc/" + std::to_string(pid) + "/maps").find(ITERSOLVE_STEERED_CLOCK_LIBRARY) !=
         std::string::npos;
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
Session typeThenInterrupt(unsigned short width, int drawings, const std::vector<std::string>& settings = kSettings,
                          const std::string& progress = kProgress, const std::string& input = kEndlessRun) {
  Session session;
  Terminal terminal = openRawTerminal(width);
  if (terminal.master < 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return session;
  }
  Child child(spawnOnTerminal(ITERSOLVE_BINARY, settings, terminal.name));
  close(terminal.slave);
  if (write(terminal.master, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
    ADD_FAILURE() << "cannot type the input";
  if (!readUntilShown(terminal.master, &session.screen, progress, drawings))
    ADD_FAILURE() << "the progress line was not drawn " << drawings << " times:\n" << session.screen;
  for (const std::string& setting : settings)
    if (setting.rfind("ITERSOLVE_STEERED_CLOCK=", 0) == 0 && !onSteeredClock(child.pid()))
      ADD_FAILURE() << "the clock's library was not preloaded";
  if (write(terminal.master, "\x03", 1) != 1) ADD_FAILURE() << "cannot type Ctrl-C";
  readToTheEnd(terminal.master, &session.screen);
  close(terminal.master);
  session.status = child.wait(&session.signal);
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

  // Each drawing runs from an erase to the carriage return that takes the
  // cursor back to its start, and fits in the width.
  ASSERT_GE(count(screen, kErase + kProgress), 2) << screen;
  for (size_t from = screen.find(kErase + kProgress); from != std::string::npos;
       from = screen.find(kErase + kProgress, from + 1)) {
    const size_t start = from + kErase.size(), end = screen.find('\r', start);
    if (end == std::string::npos) break;  // the last drawing, cut by Ctrl-C
    const std::string drawing = screen.substr(start, end - start);
    EXPECT_LT(columns(drawing), width) << '"' << drawing << '"';
  }
}

// A millisecond a reading: some 16 million passes a second at N = 1, two
// readings a stretch, whatever the machine's speed or load, so that what a
// drawing can tell of the time left is the same on every machine.
constexpr std::int64_t kReadingStep = 1000000;
constexpr std::int64_t kClockStart = 1000000000;

// A terminal whose set has no ≈ (Windows-1251 here) gets a ~ in its place.
TEST(Progress, AlmostEqualSignFallsBackWhereTheSetLacksIt) {
  const SteeredClock clock(kClockStart, kReadingStep);
  ASSERT_TRUE(clock.ready());
  const std::vector<std::string> settings = clock.settings(localeSettings("LC_ALL=ru_RU.CP1251"));
  const Session session = typeThenInterrupt(80, 3, settings, fromUtf8(kProgress, "CP1251"));
  EXPECT_NE(session.screen.find(fromUtf8(", осталось ~ ", "CP1251")), std::string::npos) << session.screen;
}

// The whole drawings on screen: each from an erase to the carriage return
// that takes the cursor back to its start.
std::vector<std::string> drawingsOn(const std::string& screen) {
  std::vector<std::string> drawings;
  for (size_t from = screen.find(kErase); from != std::string::npos; from = screen.find(kErase, from + 1)) {
    const size_t start = from + kErase.size(), end = screen.find('\r', start);
    if (end == std::string::npos) break;  // the last drawing, cut by Ctrl-C
    if (end > start) drawings.push_back(screen.substr(start, end - start));
  }
  return drawings;
}

// The two practically endless systems as the program shows them, from its
// first drawing on: at 80 columns the whole line with the time left, at 30
// the count and the time. The program's clock moves by its readings: on the
// machine's own, a loaded machine that gives the run less of its second
// half-second than of its first shows a first drawing with no time, the
// fall not yet clear of d's rounding. Which unit the time is in, and how
// far off it is, are held at several speeds in progress_test's
// EndlessSystemsByTheirPassRate; here every drawing a real run makes holds
// a time, or says it is beyond a century.
TEST(Progress, TimeLeftInEveryDrawingAtEightyAndThirtyColumns) {
  const SteeredClock clock(kClockStart, kReadingStep);
  ASSERT_TRUE(clock.ready());
  const struct {
    const char* input;
    unsigned short width;
    const char* fields;  // in every drawing
  } kRuns[] = {
      {"1\n1e-9\n0.999999999999999\n1\n1\n", 80, ", нужно меньше 1e-24, осталось "},
      {"1\n1e-9\n0.999999999999\n1\n1\n", 30, ", "},
  };
  for (const auto& run : kRuns) {
    SCOPED_TRACE(testing::Message() << run.width << " columns");
    const Session session = typeThenInterrupt(run.width, 8, clock.settings(), kErase, run.input);
    const std::vector<std::string> drawings = drawingsOn(session.screen);
    EXPECT_GE(drawings.size(), 7u) << session.screen;
    for (const std::string& drawing : drawings) {
      EXPECT_NE(drawing.find(run.fields), std::string::npos) << '"' << drawing << '"';
      EXPECT_TRUE(drawing.find("≈ ") != std::string::npos || drawing.find("100 лет") != std::string::npos)
          << '"' << drawing << '"';
      EXPECT_LT(columns(drawing), run.width) << '"' << drawing << '"';
    }
  }
}

// The count a drawing shows and the report's «Число итераций» are one
// count, the passes less one: each drawing's, at the end of a stretch, and
// the report's, at the end of the stretch the request came in, are a
// multiple of the stretch less one, and the report's is the largest.
TEST(Progress, CountsAsTheReportCounts) {
  const Session session = typeThenInterrupt(80, 3);
  const std::vector<std::string> drawings = drawingsOn(session.screen);
  ASSERT_GE(drawings.size(), 2u) << session.screen;
  const auto number = [](const std::string& text, size_t at) {
    std::string digits;
    for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ' '); at++)
      if (text[at] != ' ') digits += text[at];
    return digits.empty() ? -1LL : std::stoll(digits);
  };
  const std::string label = "Число итераций: ";
  const long long reported = number(session.screen, session.screen.rfind(label) + label.size());
  const long long stretch = stretchOf(1);
  EXPECT_EQ((reported + 1) % stretch, 0) << reported;
  for (const std::string& drawing : drawings) {
    ASSERT_EQ(drawing.rfind(kProgress, 0), 0u) << drawing;
    const long long drawn = number(drawing, kProgress.size());
    EXPECT_EQ((drawn + 1) % stretch, 0) << '"' << drawing << '"';
    EXPECT_LT(drawn, reported) << '"' << drawing << '"';
  }
}

// The process id a shell wrote as "job PID" on screen, read until its line is whole.
int jobOn(int master, std::string* screen) {
  const bool shown = readScreenUntil(master, screen, [](const std::string& text) {
    const size_t job = text.find("job ");
    return job != std::string::npos && text.find('\n', job) != std::string::npos;
  });
  return shown ? std::stoi(screen->substr(screen->find("job ") + 4)) : -1;
}

// Ctrl-Z at a shell's foreground job: the line is erased before the job
// stops, so the shell's word on it and what is typed next meet a clean line;
// fg draws it again at the next tick, and Ctrl-C still ends the run with its
// report.
// The program as an interactive shell's foreground job, on a terminal of
// 80 columns: the job, the shell's child, is killed however the test ends,
// and the shell with its guard.
struct ForegroundJob {
  int master = -1;
  std::unique_ptr<Child> shell;
  int job = -1;
  std::string screen;
  ~ForegroundJob() {
    if (job > 0) kill(job, SIGKILL);
    if (master >= 0) close(master);
  }
  // Reads the terminal until the shell has ended, and collects it.
  void finish() {
    readToTheEnd(master, &screen);
    close(master);
    master = -1;
    shell->wait();
  }
};

void startForegroundJob(ForegroundJob* run) {
  Terminal terminal = openRawTerminal(80);
  ASSERT_GE(terminal.master, 0);
  run->master = terminal.master;
  run->shell = std::make_unique<Child>(spawnForegroundJob(ITERSOLVE_BINARY, kSettings, terminal.name));
  close(terminal.slave);
  run->job = jobOn(run->master, &run->screen);
  ASSERT_GT(run->job, 0) << run->screen;
}

TEST(Progress, CtrlZErasesTheLineBeforeTheStop) {
  ForegroundJob run;
  ASSERT_NO_FATAL_FAILURE(startForegroundJob(&run));
  const int master = run.master, job = run.job;
  std::string& screen = run.screen;
  ASSERT_EQ(write(master, kEndlessRun.data(), kEndlessRun.size()), static_cast<ssize_t>(kEndlessRun.size()));
  ASSERT_TRUE(readUntilShown(master, &screen, kErase + kProgress, 2)) << screen;
  ASSERT_EQ(write(master, "\x1a", 1), 1);
  ASSERT_TRUE(waitUntilJobStopped(job));
  ASSERT_TRUE(readUntilShown(master, &screen, "stopped", 1)) << screen;
  // The last drawing, whole, and then at once the erase.
  const size_t last = screen.rfind(kErase + kProgress), end = screen.find('\r', last + kErase.size());
  ASSERT_NE(end, std::string::npos) << screen;
  EXPECT_EQ(screen.compare(end + 1, kErase.size(), kErase), 0) << "the line is left on the stopped screen:\n"
                                                              << screen.substr(last);

  const int drawn = count(screen, kErase + kProgress);
  ASSERT_EQ(write(master, "\n", 1), 1);  // fg
  EXPECT_TRUE(readUntilShown(master, &screen, kErase + kProgress, drawn + 1)) << screen;
  ASSERT_EQ(write(master, "\x03", 1), 1);
  run.finish();
  EXPECT_NE(screen.find(kErase + "Точность не достигнута: счёт прерван.\n"), std::string::npos) << screen;
  EXPECT_TRUE(endsWith(screen, kReportEnd)) << screen;
}

// Ctrl-Z at a prompt, with half an answer typed, then fg: the terminal has
// dropped what was typed, and the prompt is drawn again on the line after
// the shell's, where the user then types; the dialogue goes on from it.
TEST(Prompt, DrawnAgainAfterCtrlZAndFg) {
  const struct {
    const char* typed;   // the answers before the stop
    const char* prompt;  // the prompt it stops at
  } kStops[] = {
      {"", "Введите размер квадратной матрицы: "},
      {"1\n0.1\n", "A[0][0] = "},
      {"1\n0.1\n0.5\n1\n", "Выберите метод решения системы:\n\n1. Метод Гаусса\n2. Метод Зейделя\n\n"},
  };
  const std::string answers = "1\n0.1\n0.5\n1\n1\n";
  for (const auto& stop : kStops) {
    SCOPED_TRACE(stop.prompt);
    ForegroundJob run;
    ASSERT_NO_FATAL_FAILURE(startForegroundJob(&run));
    const int master = run.master, job = run.job;
    std::string& screen = run.screen;
    const std::string typed = stop.typed;
    ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ASSERT_TRUE(readUntilShown(master, &screen, stop.prompt, 1)) << screen;
    ASSERT_TRUE(waitUntilReading(job, 0));
    ASSERT_EQ(write(master, "0.\x1a", 3), 3);  // half an answer, then Ctrl-Z
    ASSERT_TRUE(waitUntilJobStopped(job));
    ASSERT_TRUE(readUntilShown(master, &screen, "stopped\n", 1)) << screen;
    ASSERT_EQ(write(master, "\n", 1), 1);  // fg
    ASSERT_TRUE(readUntilShown(master, &screen, stop.prompt, 2)) << screen;
    EXPECT_EQ(screen.substr(screen.find("stopped\n") + 8), stop.prompt) << "the prompt, and only it, again";
    ASSERT_TRUE(waitUntilReading(job, 0));
    const std::string rest = answers.substr(typed.size());
    ASSERT_EQ(write(master, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    run.finish();
    EXPECT_TRUE(endsWith(screen, "Третья норма матрицы A: 0.5\n\n\n")) << screen;
  }
}

// The history on the terminal, as standard error or by its own name: the
// line would cut its rows, so none is drawn, however long the passes run.
TEST(Progress, NotDrawnWhileTheHistoryGoesToTheTerminal) {
  for (const char* history : {"-", "/dev/tty"}) {
    SCOPED_TRACE(history);
    Terminal terminal = openRawTerminal(80);
    ASSERT_GE(terminal.master, 0);
    std::string command = ITERSOLVE_BINARY;  // in steps: GCC 12 warns, wrongly, of one expression
    command += " -t ";
    command += history;
    Child child(spawnOnTerminal(command, kSettings, terminal.name));
    close(terminal.slave);
    ASSERT_EQ(write(terminal.master, kEndlessRun.data(), kEndlessRun.size()),
              static_cast<ssize_t>(kEndlessRun.size()));
    // The rows flow while the passes run: read them all the while, until the
    // program closes the terminal (killed first on a failure's way out).
    std::string screen;
    std::thread reader([&] { readToTheEnd(terminal.master, &screen); });
    struct Join {
      std::thread& thread;
      Child& child;
      void now() {
        if (!thread.joinable()) return;
        if (child.pid() > 0) kill(child.pid(), SIGKILL);
        thread.join();
      }
      ~Join() { now(); }
    } join{reader, child};
    // Well past the quiet first second of the passes, on the program's own clock.
    EXPECT_TRUE(waitUntilCatching(child.pid(), SIGINT));
    EXPECT_TRUE(waitUntilRunFor(child.pid(), 1.5));
    EXPECT_EQ(write(terminal.master, "\x03", 1), 1);
    int signal = 0;
    child.wait(&signal);
    join.now();
    close(terminal.master);
    EXPECT_EQ(signal, SIGINT);
    EXPECT_NE(screen.find("k,x1,d,bound\n1,"), std::string::npos) << "no history on the terminal";
    EXPECT_EQ(screen.find(kProgress), std::string::npos) << "a progress line among the rows";
    EXPECT_EQ(screen.find(kErase), std::string::npos) << "a progress line erased among the rows";
  }
}

// ---- The window made narrower under the line -------------------------------

// A tmux server of the test's own (its own socket, no configuration), with
// one window running a command. The server is this process's child, run in
// the foreground (-D) rather than as a daemon, so that it dies with the
// runner, as the window's run then does with its terminal; every client
// command is waited for a minute at most, and none starts a server (-N).
class Tmux {
 public:
  Tmux(const std::string& command, int width) {
    const char* tmp = std::getenv("TMPDIR");
    socket_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/itersolve-tmux-" + std::to_string(getpid());
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    server_ = std::make_unique<Child>(spawnWords(words({"-D"}), {}, null, null, null));
    close(null);
    // The server answers once it listens: until then a client finds no server.
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    while (!run({"list-sessions"}, false)) {
      if (Clock::now() > deadline) {
        ADD_FAILURE() << "tmux's server does not answer";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run({"new-session", "-d", "-s", "run", "-x", std::to_string(width), "-y", "24", command, ";", "set-option", "-g",
         "remain-on-exit", "on"});
  }
  ~Tmux() {
    run({"kill-server"}, false);
    server_->wait();
    unlink(socket_.c_str());
  }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // The window's whole text, the rows scrolled off included.
  std::string screen() {
    return runWords(words({"-N", "capture-pane", "-p", "-J", "-S", "-", "-t", "run"}), "", {}).output;
  }
  // Keys as tmux names them ("1", "Enter", "C-c").
  void keys(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", "run"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    run(arguments);
  }
  void resize(int width) { run({"resize-window", "-t", "run", "-x", std::to_string(width), "-y", "24"}); }

  // Waits until the screen shows text; false after a minute.
  bool waitFor(const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    while (screen().find(text) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // Waits until the screen shows none of pieces; false after a minute.
  bool waitUntilGone(const std::vector<std::string>& pieces) {
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    for (;;) {
      const std::string shown = screen();
      bool any = false;
      for (const std::string& piece : pieces) any = any || shown.find(piece) != std::string::npos;
      if (!any) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  std::vector<std::string> words(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = {ITERSOLVE_TMUX, "-u", "-f", "/dev/null", "-S", socket_};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
  }
  // A client command, which must succeed when must.
  bool run(const std::vector<std::string>& arguments, bool must = true) {
    std::vector<std::string> command = {"-N"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const bool done = runWords(words(command), "", {}).status == 0;
    if (!done && must) ADD_FAILURE() << "tmux " << arguments[0] << " failed";
    return done;
  }

  std::string socket_;
  std::unique_ptr<Child> server_;
};

// The endless run typed into tmux, each answer once its prompt shows, as a
// person types them; returns once the line shows the time left.
void typeTheEndlessRun(Tmux* tmux) {
  const struct {
    const char* prompt;
    const char* answer;
  } kAnswers[] = {{"квадратной матрицы:", "1"},
                  {"точность вычислений:", "0.1"},
                  {"A[0][0] =", "0.999999999999"},
                  {"В[1] =", "1"},
                  {"2. Метод Зейделя", "1"}};
  for (const auto& a : kAnswers) {
    ASSERT_TRUE(tmux->waitFor(a.prompt)) << tmux->screen();
    tmux->keys({a.answer, "Enter"});
  }
  ASSERT_TRUE(tmux->waitFor(", осталось ")) << tmux->screen();
}

std::string commandWithSettings() {
  std::string command = "env";
  for (const std::string& setting : kSettings) command += " " + setting;
  return command + " " + ITERSOLVE_BINARY;
}

const std::vector<std::string> kLinePieces = {"Итерации", "изменение", "нужно меньше", "осталось"};

// From 80 columns to 40 during the passes, then Ctrl-C: the rows the old
// line wrapped into are cleared with it, and nothing of any line is left
// above the report.
TEST(Progress, NarrowedWindowLeavesNothingBehind) {
  Tmux tmux(commandWithSettings(), 80);
  typeTheEndlessRun(&tmux);
  if (HasFatalFailure()) return;
  tmux.resize(40);
  tmux.keys({"C-c"});
  ASSERT_TRUE(tmux.waitFor("Третья норма матрицы A: 1")) << tmux.screen();
  const std::string screen = tmux.screen();
  for (const std::string& piece : kLinePieces)
    EXPECT_EQ(screen.find(piece), std::string::npos) << piece << " is left on the screen:\n" << screen;
  EXPECT_NE(screen.find("1. Метод Гаусса\n2. Метод Зейделя\n\n1\n\n\nТочность не достигнута: счёт прерван."),
            std::string::npos)
      << screen;
}

// Narrowed during the passes to 6 columns, where not even the count fits:
// the old line, wrapped into the rows below, is erased at the next tick
// while the passes go on, not left there until they end.
TEST(Progress, WindowTooNarrowForTheCountErasesTheLine) {
  Tmux tmux(commandWithSettings(), 80);
  typeTheEndlessRun(&tmux);
  if (HasFatalFailure()) return;
  tmux.resize(6);
  EXPECT_TRUE(tmux.waitUntilGone(kLinePieces)) << tmux.screen();
  tmux.resize(80);
  tmux.keys({"C-c"});
  EXPECT_TRUE(tmux.waitFor("Третья норма матрицы A: 1")) << tmux.screen();
}

// ---- A job in the background -----------------------------------------------

// "itersolve < system.txt > out.txt &" in an interactive shell: the terminal
// belongs to the shell and to what the user types there, so nothing is drawn
// on it, however long the passes run.
TEST(Progress, NotDrawnByAJobInTheBackground) {
  Terminal terminal = openRawTerminal(80);
  ASSERT_GE(terminal.master, 0);
  int in = temporaryFile("stdin", kEndlessRun), out = temporaryFile("stdout", "");
  Child shell(spawnBackgroundJob(ITERSOLVE_BINARY, kSettings, terminal.name, in, out));
  close(terminal.slave);
  close(in);
  std::string screen;
  const int job = jobOn(terminal.master, &screen);
  ASSERT_GT(job, 0) << screen;
  // The job is the shell's child, which the shell collects; still, it must
  // not outlive a failed check.
  struct KillJob {
    int pid;
    ~KillJob() { kill(pid, SIGKILL); }
  } killJob{job};
  // Well past the quiet first second of the passes, on the job's own clock.
  ASSERT_TRUE(waitUntilCatching(job, SIGTERM));
  ASSERT_TRUE(waitUntilRunFor(job, 1.5));
  kill(job, SIGTERM);
  readToTheEnd(terminal.master, &screen);
  close(terminal.master);
  shell.wait();
  EXPECT_EQ(screen.find(kProgress), std::string::npos) << screen;
  EXPECT_EQ(screen.find(kErase), std::string::npos) << screen;
  EXPECT_TRUE(endsWith(readAll(out), kReportEnd));
}

// ---- A report the terminal holds back --------------------------------------

// Closes fd unless it is closed already.
void closeOnce(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// The endless run with its output on a terminal whose output is stopped (as
// Ctrl-S stops it), the request (SIGTERM, or signal) sent once the passes
// run; returns once the report's first write is blocked. On the steered
// clock when there is one.
struct HeldReport {
  Terminal terminal;
  int err = -1;
  std::unique_ptr<SteeredClock> clock;  // the program's, where it is steered
  std::unique_ptr<Child> child;
  ~HeldReport() {
    child.reset();
    closeOnce(&terminal.master);
    closeOnce(&terminal.slave);
    closeOnce(&err);
  }
};

void holdTheReport(HeldReport* held, int signal = SIGTERM, const SteeredClock* clock = nullptr) {
  held->terminal = openRawTerminal(80);
  ASSERT_GE(held->terminal.master, 0);
  int in = temporaryFile("stdin", kEndlessRun);
  held->err = temporaryFile("stderr", "");
  held->child = std::make_unique<Child>(
      spawnProgram(ITERSOLVE_BINARY, clock ? clock->settings() : kSettings, in, held->terminal.slave, held->err));
  close(in);
  const int pid = held->child->pid();
  ASSERT_TRUE(waitUntilCatching(pid, signal));
  if (clock) {
    ASSERT_TRUE(onSteeredClock(pid)) << "the clock's library was not preloaded";
  }
  ASSERT_EQ(tcflow(held->terminal.slave, TCOOFF), 0);
  kill(pid, signal);
  ASSERT_TRUE(waitUntilDelivered(pid, signal));
  ASSERT_TRUE(waitUntilBlocked(pid));  // in the report's first write
}

// The whole report, once the terminal takes output again, and the end by
// signal: a copy of the request changed nothing.
void expectTheWholeReport(HeldReport* held, int signal) {
  ASSERT_EQ(tcflow(held->terminal.slave, TCOON), 0);
  closeOnce(&held->terminal.slave);
  std::string screen;
  readToTheEnd(held->terminal.master, &screen);
  int ended = 0;
  held->child->wait(&ended);
  EXPECT_EQ(ended, signal);
  EXPECT_NE(screen.find("\n\n\n\nТочность не достигнута: счёт прерван.\nРешение системы:\n\nX0 = "),
            std::string::npos)
      << screen;
  EXPECT_TRUE(endsWith(screen, kReportEnd)) << screen;
  EXPECT_EQ(readAll(held->err), "");
  held->err = -1;  // closed by readAll
}

constexpr std::int64_t kMillisecond = 1000000;

// The report held on a steered clock: the request at at, then the same
// signal again later after it, delivered.
void holdTheReportThenSignalAgain(HeldReport* held, int signal, std::int64_t at, std::int64_t later) {
  held->clock = std::make_unique<SteeredClock>(at);
  ASSERT_TRUE(held->clock->ready());
  holdTheReport(held, signal, held->clock.get());
  if (testing::Test::HasFatalFailure()) return;
  held->clock->set(at + later);
  kill(held->child->pid(), signal);
  ASSERT_TRUE(waitUntilDelivered(held->child->pid(), signal));
}

// A copy of the request while the report waits (timeout's second SIGTERM,
// a millisecond after the first on the program's clock, steered) changes
// nothing: the write goes on once the terminal takes output again, and the
// whole report arrives before the program ends by the signal.
TEST(Interrupt, CopyOfTheRequestDuringTheReportKeepsItWhole) {
  HeldReport held;
  holdTheReportThenSignalAgain(&held, SIGTERM, 1000 * kMillisecond, kMillisecond);
  if (HasFatalFailure()) return;
  expectTheWholeReport(&held, SIGTERM);
}

// A person's double Ctrl-C, the second a tenth of a second after the first,
// comes while the report is being written: a copy of the request, it
// changes nothing, and the whole report arrives before the program ends by
// SIGINT. The tenth is on the program's clock, steered, across a second's
// boundary (1.95 s, then 2.05 s): a difference taken of whole seconds alone
// would make it a whole second.
TEST(Interrupt, SecondCtrlCATenthOfASecondLaterKeepsTheReport) {
  HeldReport held;
  holdTheReportThenSignalAgain(&held, SIGINT, 1950 * kMillisecond, 100 * kMillisecond);
  if (HasFatalFailure()) return;
  expectTheWholeReport(&held, SIGINT);
}

// A second signal a whole window after the request is not a copy of it: it
// ends the program at once, report or not. On the program's clock, steered
// from 1.05 s to the window's end within the same second, where a copy would
// be told by a difference of whole seconds alone. Once the signal is
// delivered the terminal takes output again: a report then shown was kept.
TEST(Interrupt, LaterSignalEndsAStuckReport) {
  HeldReport held;
  holdTheReportThenSignalAgain(&held, SIGTERM, 1050 * kMillisecond, kRequestGraceMilliseconds * kMillisecond);
  if (HasFatalFailure()) return;
  ASSERT_EQ(tcflow(held.terminal.slave, TCOON), 0);
  closeOnce(&held.terminal.slave);
  std::string screen;
  readToTheEnd(held.terminal.master, &screen);
  int signal = 0;
  held.child->wait(&signal);
  EXPECT_EQ(signal, SIGTERM);
  EXPECT_EQ(screen.find("Решение системы:"), std::string::npos) << screen;
}

}  // namespace
