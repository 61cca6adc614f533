// options_test.cpp: the command line's files, as a script meets them with the
// real binary: answers read from a file, the history written to one (or to
// standard error), each of them failing, and no file ever lost or destroyed.
// (--help, --version and the usage errors are transcripts, under every
// character set.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "folder.h"
#include "history_rows.h"
#include "pass_loop.h"
#include "run_program.h"
#include "runner_paths.h"
#include "systems.h"
#include "history.h"
#include "transcript.h"

namespace {

const std::vector<std::string> kSettings = {"LC_ALL=C"};

// Built up in steps: GCC 12 at -O2 warns, wrongly, of a concatenation of
// a literal's string with others in one expression.
std::string joined(const char* first, const char* between, const std::string& last) {
  std::string text = first;
  text += between;
  text += last;
  return text;
}

std::string golden(const std::string& name) { return readFile(joined(ITERSOLVE_GOLDEN_DIR, "/", name)); }

Transcript transcriptOf(const std::string& name) {
  Transcript transcript;
  std::string problem;
  EXPECT_TRUE(parseTranscript(golden(name), &transcript, &problem)) << name << ": " << problem;
  return transcript;
}

ProgramRun run(const std::string& args, const std::string& input = "") {
  return runProgram(joined(ITERSOLVE_BINARY, " ", args), input, kSettings);
}

// ---- The answers from a file -----------------------------------------------

// FILE reads as "< FILE" does, and "-" is standard input.
TEST(AnswersFile, ReadAsStandardInputWouldBe) {
  const Transcript seidel = transcriptOf("two_by_two_seidel.txt");
  Folder folder("options");
  const std::string answers = folder.file("answers.txt", seidel.input);
  const std::string expected = inC(seidel.output);
  for (const auto& [args, input] : std::vector<std::pair<std::string, std::string>>{
           {answers, ""}, {"-", seidel.input}, {"-- " + answers, ""}}) {
    const ProgramRun result = run(args, input);
    EXPECT_EQ(result.output, expected) << args;
    EXPECT_EQ(result.status, 0) << args;
    EXPECT_EQ(result.error, "") << args;
  }
}

#if defined(__linux__)
// A read that fails after some bytes: the word it may have cut is not taken
// (the method's "2", which could have been "25"), and the error is said.
// Standard input is the end of a page of this test's own memory, read
// through /proc/self/mem, with no page mapped after it.
TEST(AnswersFile, WordCutByAFailedReadIsNotTaken) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char* pages = static_cast<char*>(mapped);
  munmap(pages + page, page);
  const std::string system = "2 0.001 0.1 0.4 0.1 0.2 1 1 2";  // the last word ends where the page does
  char* start = pages + page - system.size();
  std::memcpy(start, system.data(), system.size());
  int in = open("/proc/self/mem", O_RDONLY), out = temporaryFile("stdout", ""), err = temporaryFile("stderr", "");
  ASSERT_GE(in, 0);
  lseek(in, static_cast<off_t>(reinterpret_cast<uintptr_t>(start)), SEEK_SET);
  Child child(spawnProgram(ITERSOLVE_BINARY, kSettings, in, out, err));
  close(in);
  EXPECT_EQ(child.wait(), 1);
  EXPECT_EQ(readAll(err), inC("itersolve: ошибка чтения ввода: ") + std::strerror(EIO) + "\n");
  const std::string menu = inC("2. Метод Зейделя\n\n\n");  // the menu's prompt, closed
  const std::string output = readAll(out);
  EXPECT_EQ(output.substr(output.size() - std::min(output.size(), menu.size())), menu);
  munmap(pages, page);
}
#endif

// ---- The history -----------------------------------------------------------

struct TraceCase {
  const char* transcript;
  const char* history;
};

// One system a method, and one that overflows; each row's X, d and bound in
// the fewest digits that read back to the same doubles, or inf and nan.
const TraceCase kTraceCases[] = {
    {"two_by_two_simple.txt", "histories/two_by_two_simple.csv"},
    {"two_by_two_seidel.txt", "histories/two_by_two_seidel.csv"},
    {"overflow_in_the_passes.txt", "histories/overflow_in_the_passes.csv"},
};

TEST(History, WrittenToAFileOrStandardError) {
  for (const TraceCase& c : kTraceCases) {
    SCOPED_TRACE(c.transcript);
    const Transcript transcript = transcriptOf(c.transcript);
    Folder folder("options");
    const std::string trace = folder.at("history.csv");
    for (const std::string& option : {"--trace=" + trace, "-t " + trace}) {
      std::filesystem::remove(trace);
      const ProgramRun result = run(option, transcript.input);
      EXPECT_EQ(result.output, inC(transcript.output)) << option;
      EXPECT_EQ(result.status, transcript.status);
      EXPECT_EQ(readFile(trace), golden(c.history)) << option;
    }
    const ProgramRun onError = run("-t -", transcript.input);
    EXPECT_EQ(onError.output, inC(transcript.output));
    EXPECT_EQ(onError.error, golden(c.history));
  }
}

// ---- The files: one table --------------------------------------------------
// Every case starts in a folder of its own holding the same files, runs the
// real binary, and is judged by its status, its standard error and the bytes
// of every file in the folder afterwards: no file is lost, and none but the
// history's changes.

// An earlier run's history, which a run without passes must leave.
const char* const kOldHistory = "k,x1,d,bound\n1,0.5,0.5,1\n";
// Longer than the history that replaces it: a file not emptied first would
// keep its tail.
const std::string kLongFile(1000, '#');

// What the folder holds at the start; link.txt and hard.txt name s.txt,
// the answers, and d is a directory.
std::map<std::string, std::string> startingFiles(const std::string& answers) {
  return {{"s.txt", answers}, {"link.txt", answers}, {"hard.txt", answers}, {"old.csv", kOldHistory},
          {"long.csv", kLongFile}};
}

void makeStartingFolder(const Folder& folder, const std::string& answers) {
  folder.file("s.txt", answers);
  folder.file("old.csv", kOldHistory);
  folder.file("long.csv", kLongFile);
  std::filesystem::create_symlink("s.txt", folder.at("link.txt"));
  std::filesystem::create_hard_link(folder.at("s.txt"), folder.at("hard.txt"));
  std::filesystem::create_directory(folder.at("d"));
}

// Every regular file of the folder, its bytes; a link as the bytes it reaches.
std::map<std::string, std::string> filesOf(const Folder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    if (!entry.is_directory())
      files[entry.path().lexically_relative(folder.path()).string()] = readFile(entry.path().string());
  return files;
}

enum class In {
  System,       // the two-by-two Seidel system, which makes passes
  Refused,      // a system that fails the convergence test: no pass
  Ending,       // input that ends in the matrix: no pass
  AnswersFile,  // s.txt itself
  Directory,    // d
  Waiting,      // a pipe nobody writes: the program waits at the first prompt
};

enum class Way {
  Run,
  Twice,              // a second run onto the same files
  SignalAtPrompt,     // SIGTERM while it waits for the first answer
  HistoryReaderGone,  // -t /dev/fd/# : a pipe whose reader goes before the passes
  ErrorReaderGone,    // standard error a pipe whose reader has gone (with -t -)
  ReportIntoFolder,   // standard output appends to out.txt
  ReportIntoAnswers,  // standard output appends to s.txt, the answers
};

// Standard output afterwards: nothing, the whole report, the first prompt
// (closed by a line end when the run ended there), or anything.
enum class Shown { Nothing, Report, Prompt, ClosedPrompt, Unchecked };

struct FileCase {
  const char* about;
  const char* args;  // "$" is the folder, "#" the pipe of HistoryReaderGone
  In in;
  Way way;
  int status;         // -1: ended by SIGTERM
  const char* error;  // UTF-8, "$" the folder, "%" the words for reason; null: not seen
  int reason;
  Shown shown;
  const char* empty = nullptr;    // a file made, empty afterwards
  const char* history = nullptr;  // a file holding the run's history afterwards
};

const FileCase kFileCases[] = {
    // Never the same file twice, whatever names reach it; nothing is touched.
    {"the answers by the same name", "-t $/s.txt $/s.txt", In::System, Way::Run, 64,
     "itersolve: файл истории совпадает с файлом ответов: $/s.txt", 0, Shown::Nothing},
    {"the answers by a symbolic link", "-t $/link.txt $/s.txt", In::System, Way::Run, 64,
     "itersolve: файл истории совпадает с файлом ответов: $/link.txt", 0, Shown::Nothing},
    {"the answers by a hard link", "-t $/hard.txt $/s.txt", In::System, Way::Run, 64,
     "itersolve: файл истории совпадает с файлом ответов: $/hard.txt", 0, Shown::Nothing},
    {"standard input's file", "-t $/s.txt", In::AnswersFile, Way::Run, 64,
     "itersolve: файл истории совпадает с файлом ответов: $/s.txt", 0, Shown::Nothing},
    {"standard input by /dev/fd/0", "--trace=/dev/fd/0", In::AnswersFile, Way::Run, 64,
     "itersolve: файл истории совпадает с файлом ответов: /dev/fd/0", 0, Shown::Nothing},
    {"standard output's file", "-t $/out.txt", In::System, Way::ReportIntoFolder, 64,
     "itersolve: файл истории совпадает со стандартным выводом: $/out.txt", 0, Shown::Unchecked, "out.txt"},
    // The answers are compared first: the one named is the one read.
    {"the answers' file, standard output's too", "-t $/s.txt $/s.txt", In::System, Way::ReportIntoAnswers, 64,
     "itersolve: файл истории совпадает с файлом ответов: $/s.txt", 0, Shown::Unchecked},
    // A device is read and written at once without harm.
    {"the null device as both", "-t /dev/null /dev/null", In::System, Way::Run, 1,
     "itersolve: ввод данных прерван", 0, Shown::ClosedPrompt},
    // The history replaces a file only when there is a history.
    {"a run without passes: a refused system", "-t $/old.csv", In::Refused, Way::Run, 0, "", 0, Shown::Unchecked},
    {"a run without passes: input that ends", "-t $/old.csv", In::Ending, Way::Run, 1,
     "itersolve: ввод данных прерван", 0, Shown::Unchecked},
    {"a run without passes: a signal at a prompt", "-t $/old.csv", In::Waiting, Way::SignalAtPrompt, -1, "", 0,
     Shown::Prompt},
    {"a history that did not exist, made empty by a run without passes", "-t $/new.csv", In::Ending, Way::Run, 1,
     "itersolve: ввод данных прерван", 0, Shown::Unchecked, "new.csv"},
    {"a longer file replaced by the history", "-t $/long.csv", In::System, Way::Run, 0, "", 0, Shown::Report,
     nullptr, "long.csv"},
    {"a second run onto the same history", "-t $/long.csv", In::System, Way::Twice, 0, "", 0, Shown::Report,
     nullptr, "long.csv"},
    // A history that cannot be written never takes the report with it.
    {"a history whose reader has gone", "-t /dev/fd/#", In::System, Way::HistoryReaderGone, 1,
     "itersolve: ошибка записи истории: /dev/fd/#: %", EPIPE, Shown::Report},
    {"a history on a standard error whose reader has gone", "-t -", In::System, Way::ErrorReaderGone, 1, nullptr, 0,
     Shown::Report},
    {"a history on a full disk", "--trace=/dev/full", In::System, Way::Run, 1,
     "itersolve: ошибка записи истории: /dev/full: %", ENOSPC, Shown::Report},
    {"a history that cannot be made", "-t $/none/h.csv", In::System, Way::Run, 73,
     "itersolve: не удаётся создать $/none/h.csv: %", ENOENT, Shown::Nothing},
    {"a directory as the history", "-t $/d", In::System, Way::Run, 73, "itersolve: не удаётся создать $/d: %",
     EISDIR, Shown::Nothing},
    {"an empty name, quoted", "--trace=", In::System, Way::Run, 73, "itersolve: не удаётся создать '': %", ENOENT,
     Shown::Nothing},
    // Read errors are errors, not the end of input.
    {"answers that do not exist", "$/absent.txt", In::System, Way::Run, 66,
     "itersolve: не удаётся открыть $/absent.txt: %", ENOENT, Shown::Nothing},
    {"a directory as the answers", "$/d", In::System, Way::Run, 66, "itersolve: не удаётся открыть $/d: %", EISDIR,
     Shown::Nothing},
    {"answers that fail to read", "/proc/self/mem", In::System, Way::Run, 66,
     "itersolve: не удаётся прочитать /proc/self/mem: %", EIO, Shown::ClosedPrompt},
    {"standard input that fails to read", "", In::Directory, Way::Run, 1, "itersolve: ошибка чтения ввода: %",
     EISDIR, Shown::ClosedPrompt},
};

std::string replaced(std::string text, const std::string& folder, const std::string& reason, int pipe) {
  for (size_t at; (at = text.find('$')) != std::string::npos;) text.replace(at, 1, folder);
  for (size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, reason);
  for (size_t at; (at = text.find('#')) != std::string::npos;) text.replace(at, 1, std::to_string(pipe));
  return text;
}

// Both ends of a pipe, each closed when the guard goes unless taken.
struct Pipe {
  int ends[2] = {-1, -1};
  explicit Pipe(int flags = O_CLOEXEC) {
    if (pipe2(ends, flags) != 0) ends[0] = ends[1] = -1;
  }
  ~Pipe() {
    for (int& end : ends) close(end);
  }
  void close(int& end) {
    if (end >= 0) ::close(end);
    end = -1;
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
};

// Waits until fd holds bytes: the program has shown its first prompt, and
// so has opened its files. False after a minute, or once the process has ended.
bool waitUntilWritten(int fd, int pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (struct stat status; fstat(fd, &status) == 0 && status.st_size == 0;) {
    siginfo_t ended = {};
    if (waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

struct Outcome {
  int status = -1;
  int signal = 0;
  std::string output, error;
};

// One run of the case in folder; its standard streams as the case says.
Outcome runCase(const FileCase& c, const Folder& folder, const std::string& system, int* pipeNumber) {
  const std::map<In, std::string> texts = {
      {In::System, system}, {In::Refused, "1\n1\n2\n1\n1\n"}, {In::Ending, "2\n0.001\n"}};
  Pipe waiting, history(0), gone;
  fcntl(history.ends[0], F_SETFD, FD_CLOEXEC);  // the program holds only the writing end
  *pipeNumber = history.ends[1];
  int in = -1;
  switch (c.in) {
    case In::AnswersFile: in = open(folder.at("s.txt").c_str(), O_RDONLY); break;
    case In::Directory: in = open(folder.at("d").c_str(), O_RDONLY); break;
    case In::Waiting: in = dup(waiting.ends[0]); break;
    default: in = temporaryFile("stdin", texts.at(c.in)); break;
  }
  if (c.way == Way::HistoryReaderGone) {  // the answers come once the reader has gone
    close(in);
    in = dup(waiting.ends[0]);
  }
  const bool intoFolder = c.way == Way::ReportIntoFolder || c.way == Way::ReportIntoAnswers;
  const int out = intoFolder ? open(folder.at(c.way == Way::ReportIntoFolder ? "out.txt" : "s.txt").c_str(),
                                    O_WRONLY | O_APPEND | O_CREAT, 0666)
                             : temporaryFile("stdout", "");
  gone.close(gone.ends[0]);
  const int err = c.way == Way::ErrorReaderGone ? dup(gone.ends[1]) : temporaryFile("stderr", "");
  Child child(spawnProgram(joined(ITERSOLVE_BINARY, " ", replaced(c.args, folder.path(), "", *pipeNumber)),
                           kSettings, in, out, err));
  close(in);
  history.close(history.ends[1]);
  waiting.close(waiting.ends[0]);
  Outcome outcome;
  if (c.way == Way::SignalAtPrompt || c.way == Way::HistoryReaderGone) {
    EXPECT_TRUE(waitUntilWritten(out, child.pid()) && waitUntilBlocked(child.pid()));
    if (c.way == Way::SignalAtPrompt) kill(child.pid(), SIGTERM);
    history.close(history.ends[0]);  // the reader goes
    if (c.way == Way::HistoryReaderGone &&
        write(waiting.ends[1], system.data(), system.size()) != static_cast<ssize_t>(system.size()))
      ADD_FAILURE() << "cannot give the answers";
    waiting.close(waiting.ends[1]);
  }
  outcome.status = child.wait(&outcome.signal);
  outcome.output = intoFolder ? "" : readAll(out);
  if (intoFolder) close(out);
  outcome.error = c.way == Way::ErrorReaderGone ? "" : readAll(err);
  if (c.way == Way::ErrorReaderGone) close(err);
  return outcome;
}

TEST(Files, NeverLostNorDestroyed) {
  const Transcript seidel = transcriptOf("two_by_two_seidel.txt");
  const std::string history = golden("histories/two_by_two_seidel.csv");
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.about);
    Folder folder("options");
    makeStartingFolder(folder, seidel.input);
    int pipeNumber = -1;
    Outcome outcome = runCase(c, folder, seidel.input, &pipeNumber);
    if (c.way == Way::Twice) outcome = runCase(c, folder, seidel.input, &pipeNumber);
    if (c.status < 0) {
      EXPECT_EQ(outcome.signal, SIGTERM);
    } else {
      EXPECT_EQ(outcome.signal, 0);
      EXPECT_EQ(outcome.status, c.status);
    }
    if (c.error) {
      const std::string reason = c.reason ? std::strerror(c.reason) : "";
      const std::string expected = *c.error ? replaced(c.error, folder.path(), reason, pipeNumber) + "\n" : "";
      EXPECT_EQ(outcome.error, inC(expected));
    }
    const std::map<Shown, std::string> shown = {{Shown::Nothing, ""},
                                                {Shown::Report, inC(seidel.output)},
                                                {Shown::Prompt, inC("Введите размер квадратной матрицы: ")},
                                                {Shown::ClosedPrompt, inC("Введите размер квадратной матрицы: \n")}};
    if (c.shown != Shown::Unchecked) {
      EXPECT_EQ(outcome.output, shown.at(c.shown));
    }
    std::map<std::string, std::string> expected = startingFiles(seidel.input);
    if (c.empty) expected[c.empty] = "";
    if (c.history) expected[c.history] = history;
    EXPECT_EQ(filesOf(folder), expected);
  }
}

long long iterationsOf(const std::string& output) {
  const std::string label = inC("Число итераций: ");
  return std::stoll(output.substr(output.find(label) + label.size()));
}

// Two hundred million passes write every one of the first 10 000, then a
// hundred for each doubling, and the last pass.
TEST(History, LongRunThinsOutAndEndsWithTheLastPass) {
  Folder folder("options");
  const std::string trace = folder.at("long.csv");
  const ProgramRun result = run("-t " + trace, "1 1e-9 0.9999999 1 1\n");
  ASSERT_EQ(result.status, 0);
  const std::vector<HistoryRow> rows = historyRows(readFile(trace));
  ASSERT_FALSE(rows.empty());
  const long long passes = iterationsOf(result.output) + 1;
  EXPECT_EQ(rows.back().pass, passes);
  EXPECT_GT(passes, 100000000);
  EXPECT_LE(rows.size(), 10000u + 100u * 15u + 1u) << passes << " passes";
  EXPECT_GT(rows.size(), 10000u);
}

#if defined(__linux__)
// A run stopped by a signal keeps its history, flushed, to the pass it ended on.
TEST(History, InterruptedRunKeepsItsHistory) {
  Folder folder("options");
  const std::string trace = folder.at("stopped.csv");
  int in = temporaryFile("stdin", kEndlessRun), out = temporaryFile("stdout", ""),
      err = temporaryFile("stderr", "");
  Child child(spawnProgram(joined(ITERSOLVE_BINARY, " --trace=", trace), kSettings, in, out, err));
  close(in);
  ASSERT_TRUE(waitUntilCatching(child.pid(), SIGTERM));
  kill(child.pid(), SIGTERM);
  int signal = 0;
  child.wait(&signal);
  EXPECT_EQ(signal, SIGTERM);
  const std::string output = readAll(out);
  const std::vector<HistoryRow> rows = historyRows(readFile(trace));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().pass, iterationsOf(output) + 1);
  EXPECT_EQ(readAll(err), "");
}

// A run stopped early, its history a pipe nobody reads yet: stopped while
// its rows wait there, it has each row once, k = 1, 2, ..., 10 000 and on as
// the schedule thins them, to the pass it ended on.
TEST(History, CutEarlyHasEachRowOnce) {
  Pipe history(0);  // the writing end inherited, as -t /dev/fd/N
  fcntl(history.ends[0], F_SETFD, FD_CLOEXEC);
  int in = temporaryFile("stdin", "1\n0.1\n0.999999999999\n1\n1\n"), out = temporaryFile("stdout", ""),
      err = temporaryFile("stderr", "");
  const std::string option = " -t /dev/fd/" + std::to_string(history.ends[1]);
  Child child(spawnProgram(joined(ITERSOLVE_BINARY, "", option), kSettings, in, out, err));
  close(in);
  history.close(history.ends[1]);
  ASSERT_TRUE(waitUntilCatching(child.pid(), SIGTERM));
  ASSERT_TRUE(waitUntilBlocked(child.pid()));  // the pipe is full
  kill(child.pid(), SIGTERM);
  const std::string rows = readAll(history.ends[0]);
  history.ends[0] = -1;  // closed by readAll
  int signal = 0;
  child.wait(&signal);
  EXPECT_EQ(signal, SIGTERM);
  // The rows follow the schedule, each once; the last is the last pass, at
  // the end of the stretch the request came in (the pipe fills long before).
  std::vector<PassCount> passes;
  for (size_t at = rows.find('\n') + 1; at < rows.size(); at = rows.find('\n', at) + 1)
    passes.push_back(std::stoll(rows.substr(at)));
  ASSERT_GE(passes.size(), 2u);
  PassCount due = 1;
  for (size_t row = 0; row + 1 < passes.size(); row++, due = rowDueAfter(due))
    ASSERT_EQ(passes[row], due) << "row " << row + 1;
  EXPECT_GT(passes.back(), passes[passes.size() - 2]);
  EXPECT_EQ(passes.back(), iterationsOf(readAll(out)) + 1);
  EXPECT_EQ(passes.back(), stretchOf(1));
  close(err);
}
#endif

// ---- --help and --version --------------------------------------------------

// Their text that cannot be written is said, with status 1, as a report's.
TEST(Options, TextThatCannotBeWrittenEndsWithOne) {
  for (const char* option : {"--help", "--version"}) {
    int in = temporaryFile("stdin", ""), out = open("/dev/full", O_WRONLY), err = temporaryFile("stderr", "");
    Child child(spawnProgram(joined(ITERSOLVE_BINARY, " ", option), kSettings, in, out, err));
    close(in);
    close(out);
    EXPECT_EQ(child.wait(), 1) << option;
    EXPECT_EQ(readAll(err), inC("itersolve: ошибка вывода: ") + std::strerror(ENOSPC) + "\n") << option;
  }
}

}  // namespace
