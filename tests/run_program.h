// run_program.h: running the real itersolve binary with given input and locale.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  std::string output;  // standard output
  std::string error;   // standard error
  int status = -1;     // exit status; -1 when it did not exit normally
};

// A command is a program and its arguments, separated by spaces: the binary
// itself, or an emulator and then the binary. The program is found on PATH.

// A locale's setting ("LC_ALL=ru_RU.UTF-8") with the test's compiled locales
// (LOCPATH).
std::vector<std::string> localeSettings(const std::string& setting);

// Runs command with input as standard input, in the test's environment less
// its locale variables, plus settings ("NAME=value", in place of any the
// environment has).
ProgramRun runProgram(const std::string& command, const std::string& input,
                      const std::vector<std::string>& settings);
// runProgram for a program and its arguments as they are, spaces and all.
ProgramRun runWords(const std::vector<std::string>& words, const std::string& input,
                    const std::vector<std::string>& settings);

// Every process these start dies with the runner's thread that started it
// (SIGKILL, however the runner ends), and leads a process group of its own
// (or a session) for its guard to kill whole.

// Starts binary on the given descriptors (a negative one is left closed),
// with the environment runProgram gives it; returns its process id.
int spawnProgram(const std::string& command, const std::vector<std::string>& settings, int in,
                 int out, int err);
// spawnProgram for a program and its arguments as they are, spaces and all.
int spawnWords(const std::vector<std::string>& words, const std::vector<std::string>& settings, int in,
               int out, int err);
// spawnProgram, the program traced by this process (ptrace): it stops as it
// starts (SIGTRAP), for the tracer to go on with it.
int spawnTraced(const std::string& command, const std::vector<std::string>& settings, int in, int out,
                int err);

// Starts binary in a session of its own whose controlling terminal is the
// pseudo-terminal at terminal, on all three standard descriptors, as a shell
// starts it: Ctrl-C typed there reaches it as SIGINT.
int spawnOnTerminal(const std::string& command, const std::vector<std::string>& settings,
                    const std::string& terminal);

// Starts command as an interactive shell runs "command < in > out &": a job
// in the background of the pseudo-terminal at terminal, its standard error
// there. Returns the shell's process id; the shell writes "job PID" on the
// terminal, then waits for the job and ends. The job dies with the shell.
int spawnBackgroundJob(const std::string& command, const std::vector<std::string>& settings,
                       const std::string& terminal, int in, int out);

// Starts command as an interactive shell runs it in the foreground of the
// pseudo-terminal at terminal: a job, a process group of its own, whose
// parent, the shell, stays in the session, so that Ctrl-Z stops it. Returns
// the shell's process id; the shell writes "job PID" on the terminal, and
// once the job stops, "stopped", then waits for a line typed and brings the
// job back to the foreground (fg), and ends with it.
int spawnForegroundJob(const std::string& command, const std::vector<std::string>& settings,
                       const std::string& terminal);

// Waits for the process, a minute at most; its exit status, or -1 when it
// did not exit normally, in which case signal (if given) gets the signal that
// ended it. A process still running after the minute is a failure of the
// test: it is killed (SIGKILL) with its process group, and collected.
int waitProgram(int pid, int* signal = nullptr);

// A started process that is killed with its process group and collected
// when the guard goes out of scope, however the test leaves it (a failed
// ASSERT returns at once), unless it was collected already.
class Child {
 public:
  explicit Child(int pid) : pid_(pid) {}
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  int pid() const { return pid_; }
  // waitProgram, after which the guard has nothing left to do.
  int wait(int* signal = nullptr);

 private:
  int pid_;
};

// ---- What a running process does (Linux's /proc) ---------------------------
// The hand-shakes of the process tests: each waits for a state the program
// itself enters, not for a time. A minute without it is a failure (false).

// Waits until the process has a handler in place for signal: its passes run.
bool waitUntilCatching(int pid, int signal);
// Waits until signal, sent to the process, is no longer pending: handled, or
// discarded as ignored.
bool waitUntilDelivered(int pid, int signal);
// Waits until the process sleeps in a system call (a write that cannot go on).
bool waitUntilBlocked(int pid);
// Waits until the process sleeps in a read of descriptor fd: it waits for input.
bool waitUntilReading(int pid, int fd);
// Waits until the process is stopped (Ctrl-Z, SIGSTOP), without collecting
// the stop; any process, a child's child too.
bool waitUntilJobStopped(int pid);
// Waits until the process has ended, without collecting it.
bool waitUntilEnded(int pid);
// Waits until the process, traced by this one, stops: the stop's signal
// (SIGTRAP | 0x80 at a system call's entry and exit); 0 once it has ended,
// left to be collected; -1 after a minute.
int waitUntilStopped(int pid);
// Waits until the process has spent seconds of processor time running.
bool waitUntilRunFor(int pid, double seconds);

// An unlinked temporary file holding content, positioned at its start.
int temporaryFile(const char* name, const std::string& content);
// Everything in fd from its start; closes it.
std::string readAll(int fd);

// Converts UTF-8 text to charset with iconv; throws when it cannot.
std::string fromUtf8(const std::string& text, const std::string& charset);
// A UTF-8 text as the program writes it in the C locale: Windows-1251.
std::string inC(const std::string& text);

// ---- The build under test --------------------------------------------------

struct Target {
  std::string command;
  bool windows = false;  // a Windows exe: Windows-1251 and CRLF wherever its output is redirected
};

// This build's binary, or the build that ITERSOLVE_TARGET names as
// "STYLE|COMMAND" (STYLE "posix" or "windows").
Target programUnderTest(const std::string& binary);

// runProgram for the build under test. Under load Wine now and then fails to
// start a program at all, which then writes nothing anywhere (the program
// always writes a prompt first); such a start is tried again, twice at most.
ProgramRun runTarget(const Target& target, const std::string& input,
                     const std::vector<std::string>& settings);

// What target writes for a UTF-8 text that this build writes in charset.
std::string expectedText(const Target& target, const std::string& text, const std::string& charset);
