// run_program.cpp: spawning the binary on temporary files, and character-set conversion.
#include "run_program.h"

#include "runner_paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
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

// The test's environment less its locale variables, plus settings.
std::vector<std::string> environmentFor(const std::vector<std::string>& settings) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; entry++)
    if (!isLocaleVariable(*entry)) environment.push_back(*entry);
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

int spawn(std::vector<std::string> words, const std::vector<std::string>& settings,
          const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attributes) {
  std::vector<std::string> environment = environmentFor(settings);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  if (words.empty()) throw std::runtime_error("no command to start");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], actions, attributes, argv.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start " + words[0]);
  return pid;
}

// Starts words in a session of its own, on terminal as its controlling
// terminal and its three standard descriptors, with passed as 3, 4, ...
int spawnInSession(std::vector<std::string> words, const std::vector<std::string>& settings,
                   const std::string& terminal, const std::vector<int>& passed) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) != 0)
    throw std::runtime_error("cannot start a session");
  // The session leader's first terminal opened becomes its controlling one,
  // and its process group the terminal's foreground group.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (size_t i = 0; i < passed.size(); i++)
    posix_spawn_file_actions_adddup2(&actions, passed[i], 3 + static_cast<int>(i));
  posix_spawn_file_actions_addopen(&actions, 0, terminal.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  int pid = spawn(std::move(words), settings, &actions, &attributes);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

}  // namespace

int spawnProgram(const std::string& command, const std::vector<std::string>& settings, int in,
                 int out, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int descriptors[] = {in, out, err};
  for (int target = 0; target < 3; target++) {
    if (descriptors[target] < 0) posix_spawn_file_actions_addclose(&actions, target);
    else posix_spawn_file_actions_adddup2(&actions, descriptors[target], target);
  }
  int pid = spawn(wordsOf(command), settings, &actions, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int spawnOnTerminal(const std::string& command, const std::vector<std::string>& settings,
                    const std::string& terminal) {
  return spawnInSession(wordsOf(command), settings, terminal, {});
}

int spawnBackgroundJob(const std::string& command, const std::vector<std::string>& settings,
                       const std::string& terminal, int in, int out) {
  // sh with job control (-m) gives the job a process group of its own and
  // keeps the terminal's foreground for itself, as an interactive shell does.
  std::vector<std::string> words = {
      "sh", "-c", "set -m; \"$@\" <&3 >&4 3<&- 4<&- & echo \"job $!\"; exec 3<&- 4<&-; wait", "sh"};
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
    kill(pid, SIGKILL);
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (signal) *signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

Child::~Child() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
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

// True once the process has ended; it is left to be collected.
bool hasEnded(int pid) {
  siginfo_t ended = {};
  return waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid;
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

bool waitUntilStopped(int pid) {
  return waitFor(pid, [&] { return stateOf(pid) == 'T'; });
}

bool waitUntilEnded(int pid) {
  return pollForAMinute([&] { return hasEnded(pid); });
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
  int in = temporaryFile("stdin", input), out = temporaryFile("stdout", ""), err = temporaryFile("stderr", "");
  Child child(spawnProgram(command, settings, in, out, err));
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
