// failure_test.cpp: output that cannot be written, and signals during the
// passes, as a script, a full disk or a closed pipe meets the real binary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#if defined(__linux__) && defined(__x86_64__)
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#endif

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "failure_said_once.h"
#include "run_program.h"
#include "runner_paths.h"
#include "systems.h"

namespace {

// The C locale, found everywhere: the texts in Windows-1251, the system's
// reasons in English.
const std::vector<std::string> kSettings = {"LC_ALL=C"};

// A signal ignored while it lives. Ignored dispositions are inherited: a
// program started meanwhile starts with it ignored (with SIGPIPE, it sees
// EPIPE where its reader has gone, not the signal).
class SignalIgnored {
 public:
  explicit SignalIgnored(int signal) : signal_(signal) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(signal_, &ignore, &saved_);
  }
  ~SignalIgnored() { sigaction(signal_, &saved_, nullptr); }
  SignalIgnored(const SignalIgnored&) = delete;
  SignalIgnored& operator=(const SignalIgnored&) = delete;

 private:
  int signal_;
  struct sigaction saved_;
};

// A pipe whose reader is gone: nobody will read.
int pipeWithoutReader() {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  close(ends[0]);
  return ends[1];
}

// ---- Output that cannot be written -----------------------------------------

struct Sink {
  const char* about;
  int errorNumber;  // the reason the program must give
};

// Opens where standard output goes; -1 leaves it closed.
int openSink(int errorNumber) {
  if (errorNumber == ENOSPC) return open("/dev/full", O_WRONLY);
  if (errorNumber == EPIPE) return pipeWithoutReader();
  return -1;
}

const Sink kSinks[] = {
    {"a full disk", ENOSPC},
    {"a closed descriptor", EBADF},
    {"a pipe whose reader has gone, SIGPIPE ignored", EPIPE},
};

TEST(OutputFailure, SaidOnStandardErrorWithStatusOne) {
  SignalIgnored ignored(SIGPIPE);
  for (const Sink& sink : kSinks) {
    SCOPED_TRACE(sink.about);
    int in = temporaryFile("stdin", kSystem), out = openSink(sink.errorNumber), err = temporaryFile("stderr", "");
    Child child(spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err));
    close(in);
    if (out >= 0) close(out);
    EXPECT_EQ(child.wait(), 1);
    EXPECT_EQ(readAll(err), inC("itersolve: ошибка вывода: ") + std::strerror(sink.errorNumber) + "\n");
  }
}

#if defined(__linux__)
// Output that cannot be written while input stays open, as from a terminal
// or a pipe whose writer waits: the program ends at once, and does not wait
// to read the answers it could no longer prompt for.
TEST(OutputFailure, EndsAtOnceWhileInputStaysOpen) {
  int input[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);  // the writer's end, held here alone
  int out = open("/dev/full", O_WRONLY | O_CLOEXEC), err = temporaryFile("stderr", "");
  Child child(spawnProgram(ITERSOLVE_BINARY, kSettings, input[0], out, err));
  close(input[0]);
  close(out);
  const bool reading = waitUntilReading(child.pid(), 0);
  const bool ended = !reading && waitUntilEnded(child.pid());  // before the input closes
  close(input[1]);
  EXPECT_FALSE(reading) << "it waits for input after its output failed";
  EXPECT_TRUE(ended);
  EXPECT_EQ(child.wait(), 1);
  EXPECT_EQ(readAll(err), inC("itersolve: ошибка вывода: ") + std::strerror(ENOSPC) + "\n");
}
#endif

#if defined(__linux__) && defined(__x86_64__)
// ---- Every write to the descriptor failed in turn --------------------------
// The program run under this process's ptrace, its k-th write to standard
// output failed as a full disk fails it, once, and every other write let
// through: so whatever it wrote after the failure (a buffer the C library
// still held, a write of a stream cleared again) would reach the file.

struct TracedRun {
  std::string output, error;
  int status = -1;
  std::vector<long long> written;  // what each write to descriptor 1 gave back
};

// Follows the traced program from its start to its end, failing its k-th
// write(2) or writev(2) to descriptor 1: the call is not made (an invalid
// number in its place) and returns ENOSPC.
void traceFailingWrite(int pid, size_t k, TracedRun* run) {
  if (waitUntilStopped(pid) != SIGTRAP) {  // as it starts
    ADD_FAILURE() << "the traced program did not start";
    return;
  }
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  bool aWrite = false, failing = false;
  for (int deliver = 0;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
    const int stop = waitUntilStopped(pid);
    if (stop <= 0) {
      if (stop < 0) ADD_FAILURE() << "the traced program neither stops nor ends";
      return;
    }
    deliver = stop == (SIGTRAP | 0x80) ? 0 : stop;  // a signal of its own goes on to it
    if (deliver) continue;
    __ptrace_syscall_info call = {};
    user_regs_struct registers;
    ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof call, &call);
    ptrace(PTRACE_GETREGS, pid, nullptr, &registers);
    if (call.op == PTRACE_SYSCALL_INFO_ENTRY) {
      aWrite = (call.entry.nr == SYS_write || call.entry.nr == SYS_writev) && call.entry.args[0] == 1;
      failing = aWrite && run->written.size() + 1 == k;
      if (failing) registers.orig_rax = static_cast<unsigned long long>(-1);
    } else if (call.op == PTRACE_SYSCALL_INFO_EXIT && aWrite) {
      if (failing) registers.rax = static_cast<unsigned long long>(-ENOSPC);
      run->written.push_back(static_cast<long long>(registers.rax));
      aWrite = false;
    }
    if (failing) ptrace(PTRACE_SETREGS, pid, nullptr, &registers);
    if (call.op == PTRACE_SYSCALL_INFO_EXIT) failing = false;
  }
}

// The C locale; LeakSanitizer, of the asan build, cannot work in a traced
// process.
const std::vector<std::string> kTracedSettings = {"LC_ALL=C", "ASAN_OPTIONS=detect_leaks=0"};

// answers typed, the k-th write failed (none for 0).
TracedRun runFailingWrite(const std::string& answers, size_t k) {
  int in = temporaryFile("stdin", answers), out = temporaryFile("stdout", ""), err = temporaryFile("stderr", "");
  Child child(spawnTraced(ITERSOLVE_BINARY, kTracedSettings, in, out, err));
  close(in);
  TracedRun run;
  traceFailingWrite(child.pid(), k, &run);
  run.status = child.wait();
  run.output = readAll(out);
  run.error = readAll(err);
  return run;
}

TEST(OutputFailure, EveryWriteToTheDescriptorFailedInTurn) {
  const std::string message = inC("itersolve: ошибка вывода: ") + std::strerror(ENOSPC) + "\n";
  for (const Dialogue& dialogue : kDialogues) {
    SCOPED_TRACE(dialogue.about);
    const TracedRun whole = runFailingWrite(dialogue.input, 0);
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(whole.error.find(message), std::string::npos);
    ASSERT_GT(whole.written.size(), 10u);
    size_t before = 0;  // the bytes of the writes before the k-th
    for (size_t k = 1; k <= whole.written.size(); k++) {
      SCOPED_TRACE(testing::Message() << "write " << k << " of " << whole.written.size());
      const TracedRun run = runFailingWrite(dialogue.input, k);
      EXPECT_EQ(run.status, 1);
      expectFailureSaidOnce(run.error, whole.error, message);
      EXPECT_EQ(run.written.size(), k) << "written to after it failed";
      EXPECT_EQ(run.output, whole.output.substr(0, before));
      if (HasFailure()) return;
      before += static_cast<size_t>(whole.written[k - 1]);
    }
    EXPECT_EQ(before, whole.output.size());
  }
}
#endif

// ---- Signals during the passes --------------------------------------------
// Each waits until the program's handlers are in place, which they are only
// while the passes run: a signal at a prompt ends the program at once.
#if defined(__linux__)

// The whole output of the endless run stopped by a request: the dialogue,
// the line saying why, and the report of the X reached, whose value and
// count depend on when the request came.
const std::string kBeforeX = inC(
    "Введите размер квадратной матрицы: Введите точность вычислений: Заполните матрицу А: \n\n"
    "A[0][0] = \n\nВаша матрица А: \n\n1 \n\nЗаполните столбец свободных членов: \n\nВ[1] = \n\n"
    "Выберите метод решения системы:\n\n1. Метод Гаусса\n2. Метод Зейделя\n\n\n\n"
    "Точность не достигнута: счёт прерван.\nРешение системы:\n\nX0 = ");
const std::string kAfterCount = inC(
    "\n\nПервая норма матрицы A: 1\nВторая норма матрицы A: 1\nТретья норма матрицы A: 1\n\n\n");

bool isNumber(const std::string& text, bool real) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(real && (c == '.' || c == 'e' || c == '+' || c == '-')))
      return false;
  return true;
}

// Every byte of the report is there: a line lost anywhere shows.
void expectInterruptedReport(const std::string& output) {
  const std::string count = inC("\nЧисло итераций: ");
  const size_t x = kBeforeX.size(), countAt = output.find(count, x);
  ASSERT_EQ(output.substr(0, x), kBeforeX) << output;
  ASSERT_NE(countAt, std::string::npos) << output;
  EXPECT_TRUE(isNumber(output.substr(x, countAt - x), true)) << output;
  const size_t digits = countAt + count.size(), after = output.find('\n', digits);
  ASSERT_NE(after, std::string::npos) << output;
  EXPECT_TRUE(isNumber(output.substr(digits, after - digits), false)) << output;
  EXPECT_EQ(output.substr(after), kAfterCount) << output;
}

enum class Where { File, Pipe, GonePipe };

struct SignalCase {
  const char* about;
  Where where;            // standard output
  std::vector<int> sent;  // back to back
  int endedBy;            // 0: exited, with status
  int status;
};

const SignalCase kSignalCases[] = {
    // GNU timeout: SIGTERM to the program, then to its process group.
    {"two SIGTERMs back to back, as from timeout", Where::File, {SIGTERM, SIGTERM}, SIGTERM, -1},
    {"Ctrl-C, then SIGTERM", Where::File, {SIGINT, SIGTERM}, SIGINT, -1},
    // A dropped session, with the output in a file.
    {"SIGHUP", Where::File, {SIGHUP}, SIGHUP, -1},
    {"SIGTERM, the report to a pipe", Where::Pipe, {SIGTERM}, SIGTERM, -1},
    // The report was never seen: the status of a failed write says so, not the signal.
    {"SIGTERM, the reader of the pipe gone, SIGPIPE ignored", Where::GonePipe, {SIGTERM}, 0, 1},
};

TEST(Interrupt, OneRequestGivesOneReportThenTheSignal) {
  SignalIgnored ignored(SIGPIPE);
  for (const SignalCase& c : kSignalCases) {
    SCOPED_TRACE(c.about);
    int ends[2] = {-1, -1};
    // Not inherited: the program must not hold the reader's end open itself.
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const bool toFile = c.where == Where::File;
    int in = temporaryFile("stdin", kEndlessRun), out = toFile ? temporaryFile("stdout", "") : ends[1],
        err = temporaryFile("stderr", "");
    Child child(spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err));
    close(in);
    close(ends[1]);
    if (toFile) close(ends[0]);
    // The dialogue is in the pipe by now; so a reader that goes loses the report.
    ASSERT_TRUE(waitUntilCatching(child.pid(), c.sent[0]));
    std::string output;
    if (c.where == Where::GonePipe) close(ends[0]);
    for (int signal : c.sent) kill(child.pid(), signal);
    if (c.where == Where::Pipe) output = readAll(ends[0]);
    int signal = 0;
    const int status = child.wait(&signal);
    EXPECT_EQ(signal, c.endedBy);
    if (c.endedBy == 0) {
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(readAll(err), inC("itersolve: ошибка вывода: ") + std::strerror(EPIPE) + "\n");
      continue;
    }
    if (toFile) output = readAll(out);
    expectInterruptedReport(output);
    EXPECT_EQ(readAll(err), "");
  }
}

// nohup, or a shell's background job without job control: a signal ignored
// when the program starts is left ignored; the others still stop the passes.
TEST(Interrupt, SignalIgnoredAtStartStaysIgnored) {
  int in = temporaryFile("stdin", kEndlessRun), out = temporaryFile("stdout", ""), err = temporaryFile("stderr", "");
  int pid = -1;
  {
    SignalIgnored ignored(SIGTERM);  // for the program only
    pid = spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err);
  }
  Child child(pid);
  close(in);
  ASSERT_TRUE(waitUntilCatching(child.pid(), SIGINT));
  kill(child.pid(), SIGTERM);  // discarded as it is sent
  ASSERT_TRUE(waitUntilDelivered(child.pid(), SIGTERM));
  kill(child.pid(), SIGINT);
  int signal = 0;
  child.wait(&signal);
  EXPECT_EQ(signal, SIGINT);
  expectInterruptedReport(readAll(out));
}

#endif  // __linux__

}  // namespace
