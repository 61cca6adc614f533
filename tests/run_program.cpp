// run_program.cpp: spawning the binary on temporary files, and character-set conversion.
#include "run_program.h"

#include "runner_paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

// An unlinked temporary file: memfd_create is Linux's alone.
int temporaryFile(const char* name, const std::string& content) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/itersolve-" + name + "-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  unlink(path.c_str());
  if (!content.empty() && write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
    throw std::runtime_error("cannot write the input");
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string readAll(int fd) {
  std::string content;
  lseek(fd, 0, SEEK_SET);
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) content.append(buffer, n);
  close(fd);
  return content;
}

namespace {

bool isLocaleVariable(const std::string& entry) {
  return entry.rfind("LC_", 0) == 0 || entry.rfind("LANG=", 0) == 0 ||
         entry.rfind("LANGUAGE=", 0) == 0 || entry.rfind("LOCPATH=", 0) == 0;
}

// Whether entry ("NAME=value") sets a variable that one of settings sets.
bool isSetIn(const std::string& entry, const std::vector<std::string>& settings) {
  const std::string name = entry.substr(0, entry.find('=') + 1);
  for (const std::string& setting : settings)
    if (setting.rfind(name, 0) == 0) return true;
  return false;
}

// The test's environment less its locale variables and those settings
// give, plus settings.
std::vector<std::string> environmentFor(const std::vector<std::string>& settings) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; entry++)
    if (!isLocaleVariable(*entry) && !isSetIn(*entry, settings)) environment.push_back(*entry);
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

std::vector<std::string> wordsOf(const std::string& command) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < command.size()) {
    size_t end = command.find(' ', at);
    if (end == std::string::npos) end = command.size();
    if (end > at) words.push_back(command.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Where a command's program is: as named when the name holds a slash, else
// the first executable file of that name on PATH, as execvp looks.
std::string programPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t at = 0; at <= folders.size();) {
    size_t end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > at ? folders.substr(at, end - at) : ".";
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  throw std::runtime_error("cannot start " + name + ": not found on PATH");
}

// How a child's descriptors are set: in, out and err as its standard ones
// (a negative one closed), or all three on terminal, opened in a session of
// the child's own; passed as 3, 4, ...
struct Plan {
  int standard[3] = {-1, -1, -1};
  const char* terminal = nullptr;
  std::vector<int> passed;
  bool traced = false;  // stops at its start (SIGTRAP) for this process to trace it
};

// In the child between fork and exec, so async-signal-safe calls only. The
// child dies with this process's thread that started it (SIGKILL), however
// that ends, even by SIGKILL: a runner killed by ctest or CI leaves no run of
// hours behind. A parent gone before the request was made is seen as a
// changed parent, and the child ends itself. It leads a process group (or a
// session) of its own, which the guard kills whole.
[[noreturn]] void becomeChild(pid_t parent, const Plan& plan, const char* path, char* const* argv,
                              char* const* envp, int report) {
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
  if (plan.terminal ? setsid() < 0 : setpgid(0, 0) != 0) _exit(127);
  for (size_t i = 0; i < plan.passed.size(); i++)
    if (dup2(plan.passed[i], 3 + static_cast<int>(i)) < 0) _exit(127);
  if (plan.terminal) {
    // The session leader's first terminal opened becomes its controlling
    // one, and its process group the terminal's foreground group.
    const int terminal = open(plan.terminal, O_RDWR);
    if (terminal < 0) _exit(127);
    for (int target = 0; target < 3; target++)
      if (terminal != target && dup2(terminal, target) < 0) _exit(127);
    if (terminal > 2) close(terminal);
  } else {
    for (int target = 0; target < 3; target++) {
      if (plan.standard[target] < 0) close(target);
      else if (dup2(plan.standard[target], target) < 0) _exit(127);
    }
  }
  if (plan.traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(127);
  execve(path, argv, envp);
  const int reason = errno;
  if (write(report, &reason, sizeof reason) < 0) {  // nobody to tell
  }
  _exit(127);
}

int spawn(std::vector<std::string> words, const std::vector<std::string>& settings, const Plan& plan) {
  if (words.empty()) throw std::runtime_error("no command to start");
  std::vector<std::string> environment = environmentFor(settings);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string path = programPath(words[0]);
  // A failed exec's errno comes back on a pipe that a successful one closes.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) becomeChild(parent, plan, path.c_str(), argv.data(), envp.data(), report[1]);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    throw std::runtime_error("cannot start " + words[0]);
  }
  // Here too, so that the group is there before the guard can need it;
  // whichever side comes second fails harmlessly.
  if (!plan.terminal) setpgid(pid, pid);
  int reason = 0;
  ssize_t got;
  while ((got = read(report[0], &reason, sizeof reason)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got > 0) {
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    throw std::runtime_error("cannot start " + words[0] + ": " + std::strerror(reason));
  }
  return pid;
}

// SIGKILL to the process and to its process group, which it leads.
void killWithItsGroup(int pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

// Starts words in a session of its own, on terminal as its controlling
// terminal and its three standard descriptors, with passed as 3, 4, ...
int spawnInSession(std::vector<std::string> words, const std::vector<std::string>& settings,
                   const std::string& terminal, const std::vector<int>& passed) {
  Plan plan;
  plan.terminal = terminal.c_str();
  plan.passed = passed;
  return spawn(std::move(words), settings, plan);
}

}  // namespace

int spawnProgram(const std::string& command, const std::vector<std::string>& settings, int in,
                 int out, int err) {
  return spawnWords(wordsOf(command), settings, in, out, err);
}

int spawnWords(const std::vector<std::string>& words, const std::vector<std::string>& settings, int in,
               int out, int err) {
  Plan plan;
  plan.standard[0] = in;
  plan.standard[1] = out;
  plan.standard[2] = err;
  return spawn(words, settings, plan);
}

int spawnTraced(const std::string& command, const std::vector<std::string>& settings, int in, int out,
                int err) {
  Plan plan;
  plan.standard[0] = in;
  plan.standard[1] = out;
  plan.standard[2] = err;
  plan.traced = true;
  return spawn(wordsOf(command), settings, plan);
}

int spawnOnTerminal(const std::string& command, const std::vector<std::string>& settings,
                    const std::string& terminal) {
  return spawnInSession(wordsOf(command), settings, terminal, {});
}

int spawnBackgroundJob(const std::string& command, const std::vector<std::string>& settings,
                       const std::string& terminal, int in, int out) {
  // sh with job control (-m) gives the job a process group of its own and
  // keeps the terminal's foreground for itself, as an interactive shell does.
  // The job, the shell's child, dies with the shell (setpriv), as the shell
  // dies with the runner.
  std::vector<std::string> words = {
      "sh", "-c",
      "set -m; setpriv --pdeathsig KILL \"$@\" <&3 >&4 3<&- 4<&- & echo \"job $!\"; exec 3<&- 4<&-; wait",
      "sh"};
  for (std::string& word : wordsOf(command)) words.push_back(word);
  return spawnInSession(std::move(words), settings, terminal, {in, out});
}

int spawnForegroundJob(const std::string& command, const std::vector<std::string>& settings,
                       const std::string& terminal) {
  // Started in the background and brought to the foreground at once: a
  // foreground job of sh has no $! to tell.
  std::vector<std::string> words = {
      "sh", "-c", "set -m; \"$@\" & echo \"job $!\"; fg >/dev/null; echo stopped; read line; fg >/dev/null", "sh"};
  for (std::string& word : wordsOf(command)) words.push_back(word);
  return spawnInSession(std::move(words), settings, terminal, {});
}

int waitProgram(int pid, int* signal) {
  if (!waitUntilEnded(pid)) {
    ADD_FAILURE() << "process " << pid << " still runs after a minute: killed";
    killWithItsGroup(pid);
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (signal) *signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

Child::~Child() {
  if (pid_ <= 0) return;
  killWithItsGroup(pid_);
  int wstatus = 0;
  while (waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
  }
}

int Child::wait(int* signal) {
  const int status = waitProgram(pid_, signal);
  pid_ = -1;
  return status;
}

// ---- What a running process does -------------------------------------------

namespace {

// True once the process has ended; it is left to be collected. (A traced
// one's stops are reported too, whatever the flags say.)
bool hasEnded(int pid) {
  siginfo_t ended = {};
  return waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid &&
         (ended.si_code == CLD_EXITED || ended.si_code == CLD_KILLED || ended.si_code == CLD_DUMPED);
}

// Polls done until it holds, for a minute at most; false when the minute
// has passed. The polls start close together, for the many runs that end in
// a millisecond, and space out to one a millisecond.
template <typename Done>
bool pollForAMinute(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  auto pause = std::chrono::microseconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(1)) pause *= 2;
  }
  return true;
}

// Polls test until it holds; false when the process has ended first or the
// minute has passed.
template <typename Test>
bool waitFor(int pid, Test test) {
  bool held = false;
  pollForAMinute([&] { return (held = test()) || hasEnded(pid); });
  return held;
}

std::string procFile(int pid, const char* name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Whether signal is in a signal mask of /proc/PID/status ("SigCgt", ...).
bool inMask(const std::string& status, const char* mask, int signal) {
  const size_t at = status.find(std::string(mask) + ":\t");
  if (at == std::string::npos) return false;
  const unsigned long long bits = std::stoull(status.substr(at + 8, 16), nullptr, 16);
  return (bits >> (signal - 1) & 1) != 0;
}

}  // namespace

bool waitUntilCatching(int pid, int signal) {
  return waitFor(pid, [&] { return inMask(procFile(pid, "status"), "SigCgt", signal); });
}

bool waitUntilDelivered(int pid, int signal) {
  return waitFor(pid, [&] {
    const std::string status = procFile(pid, "status");
    return !status.empty() && !inMask(status, "SigPnd", signal) && !inMask(status, "ShdPnd", signal);
  });
}

namespace {

// The process's state in /proc/PID/stat: 'R', 'S', 'T', ...; 0 when gone.
char stateOf(int pid) {
  const std::string stat = procFile(pid, "stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

}  // namespace

bool waitUntilBlocked(int pid) {
  return waitFor(pid, [&] { return stateOf(pid) == 'S'; });
}

bool waitUntilJobStopped(int pid) {
  return waitFor(pid, [&] { return stateOf(pid) == 'T'; });
}

bool waitUntilReading(int pid, int fd) {
  return waitFor(pid, [&] {
    // The system call it sleeps in and its arguments, or "running".
    std::istringstream call(procFile(pid, "syscall"));
    long number = -1;
    std::string first;
    call >> number >> first;
    return number == SYS_read && !first.empty() && std::stol(first, nullptr, 16) == fd;
  });
}

bool waitUntilEnded(int pid) {
  return pollForAMinute([&] { return hasEnded(pid); });
}

int waitUntilStopped(int pid) {
  int stop = -1;
  const auto stoppedOrEnded = [&] {
    siginfo_t stopped = {};
    if (waitid(P_PID, pid, &stopped, WSTOPPED | WNOHANG) == 0 && stopped.si_pid == pid) stop = stopped.si_status;
    else if (hasEnded(pid)) stop = 0;
    return stop >= 0;
  };
  // A traced run stops at every system call, within microseconds: the
  // processor is given up to it a while before the polls begin to sleep.
  for (int turn = 0; turn < 1000; turn++) {
    if (stoppedOrEnded()) return stop;
    sched_yield();
  }
  pollForAMinute(stoppedOrEnded);
  return stop;
}

bool waitUntilRunFor(int pid, double seconds) {
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return waitFor(pid, [&] {
    // utime and stime, the 14th and 15th fields, after the command in ( ).
    std::istringstream stat(procFile(pid, "stat"));
    std::string field;
    std::getline(stat, field, ')');
    for (int i = 3; i <= 13; i++) stat >> field;
    double user = 0, system = 0;
    stat >> user >> system;
    return (user + system) / ticks >= seconds;
  });
}

// Built up in steps: GCC 12 at -O2 -march=native warns, wrongly, of a
// literal's string joined with another in an initialiser list.
std::vector<std::string> localeSettings(const std::string& setting) {
  std::vector<std::string> settings(2);
  settings[0] = setting;
  settings[1] = "LOCPATH=";
  settings[1] += ITERSOLVE_LOCALES;
  return settings;
}

ProgramRun runProgram(const std::string& command, const std::string& input,
                      const std::vector<std::string>& settings) {
  return runWords(wordsOf(command), input, settings);
}

ProgramRun runWords(const std::vector<std::string>& words, const std::string& input,
                    const std::vector<std::string>& settings) {
  int in = temporaryFile("stdin", input), out = temporaryFile("stdout", ""), err = temporaryFile("stderr", "");
  Child child(spawnWords(words, settings, in, out, err));
  close(in);
  ProgramRun run;
  run.status = child.wait();
  run.output = readAll(out);
  run.error = readAll(err);
  return run;
}

std::string fromUtf8(const std::string& text, const std::string& charset) {
  iconv_t cd = iconv_open(charset.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv knows no " + charset);
  std::string result(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* out = result.data();
  size_t outLeft = result.size();
  size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) throw std::runtime_error("text not in " + charset);
  result.resize(result.size() - outLeft);
  return result;
}

std::string inC(const std::string& text) { return fromUtf8(text, "CP1251"); }

// ---- The build under test --------------------------------------------------

Target programUnderTest(const std::string& binary) {
  Target target;
  target.command = binary;
  const char* named = std::getenv("ITERSOLVE_TARGET");
  if (!named || !*named) return target;
  const std::string entry = named;
  const size_t bar = entry.find('|');
  if (bar == std::string::npos) throw std::runtime_error("ITERSOLVE_TARGET is not STYLE|COMMAND");
  target.windows = entry.substr(0, bar) == "windows";
  target.command = entry.substr(bar + 1);
  return target;
}

ProgramRun runTarget(const Target& target, const std::string& input,
                     const std::vector<std::string>& settings) {
  ProgramRun run = runProgram(target.command, input, settings);
  for (int retry = 0; retry < 2 && target.windows && run.status != 0 && run.output.empty() &&
                      run.error.empty();
       retry++)
    run = runProgram(target.command, input, settings);
  return run;
}

std::string expectedText(const Target& target, const std::string& text, const std::string& charset) {
  if (!target.windows) return fromUtf8(text, charset);
  std::string crlf;
  for (char c : fromUtf8(text, "CP1251")) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}
