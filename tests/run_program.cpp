// run_program.cpp: spawning the binary on temporary files, and character-set conversion.
#include "run_program.h"

#include <fcntl.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

// An unlinked temporary file: memfd_create is Linux's alone.
int memoryFile(const char* name, const std::string& content) {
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

int spawn(const std::string& command, const std::vector<std::string>& settings,
          const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attributes) {
  std::vector<std::string> environment = environmentFor(settings);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = wordsOf(command);
  if (words.empty()) throw std::runtime_error("no command to start");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], actions, attributes, argv.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start " + command);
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
  int pid = spawn(command, settings, &actions, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int spawnOnTerminal(const std::string& command, const std::vector<std::string>& settings,
                    const std::string& terminal) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) != 0)
    throw std::runtime_error("cannot start a session");
  // The session leader's first terminal opened becomes its controlling one,
  // and its process group the terminal's foreground group.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, terminal.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  int pid = spawn(command, settings, &actions, &attributes);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

int waitProgram(int pid, int* signal) {
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (signal) *signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

ProgramRun runProgram(const std::string& command, const std::string& input,
                      const std::vector<std::string>& settings) {
  int in = memoryFile("stdin", input), out = memoryFile("stdout", ""), err = memoryFile("stderr", "");
  int pid = spawnProgram(command, settings, in, out, err);
  close(in);
  ProgramRun run;
  run.status = waitProgram(pid);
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
