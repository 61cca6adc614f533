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

// UTF-16 of an ASCII text, as Notepad saves «Юникод» (little end first,
// with a byte-order mark) and «Юникод big endian».
std::string utf16(const std::string& text, bool little, bool mark) {
  std::string bytes = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char c : text) bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
  return bytes;
}

// An answers file in UTF-16, either byte order, with its mark or without
// (told by its NUL bytes): the report of the same file in UTF-8.
TEST(AnswersFile, Utf16ReadAsItsText) {
  const Transcript seidel = transcriptOf("two_by_two_seidel.txt");
  Folder folder("options");
  for (const bool little : {true, false}) {
    for (const bool mark : {true, false}) {
      SCOPED_TRACE(testing::Message() << (little ? "little" : "big") << " end first" << (mark ? "" : ", no mark"));
      const std::string answers = folder.file("utf16.txt", utf16(seidel.input, little, mark));
      const ProgramRun result = run(answers);
      EXPECT_EQ(result.output, inC(seidel.output));
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.error, "");
    }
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
    if (entry.is_regular_file())  // a FIFO is no file's bytes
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
  CommaFirst,   // the system, after a word refused with a line on standard error (0,1)
  WordsLeft,    // the system and two words more
  PipeLeft,     // the same in a pipe, its writer gone
};

enum class Way {
  Run,
  Twice,              // a second run onto the same files
  SignalAtPrompt,     // SIGTERM while it waits for the first answer
  HistoryReaderGone,  // -t /dev/fd/# : a pipe whose reader goes before the passes
  ErrorReaderGone,    // standard error a pipe whose reader has gone (with -t -)
  ReportIntoFolder,   // standard output appends to out.txt
  ReportOntoAnswers,  // standard output appends to s.txt (itersolve F >> F)
  ReportOverAnswers,  // standard output is s.txt, emptied by the shell (itersolve F > F)
  HistoryFifo,        // -t $/p, a FIFO whose reader comes once the program says it waits
};

// Standard output afterwards: nothing, the whole report, the first prompt
// (closed by a line end when the run ended there), or anything.
enum class Shown { Nothing, Report, Prompt, ClosedPrompt, Unchecked };

struct FileCase {
  const char* about;
  const char* args;  // "$/" is the folder's, "#" the pipe of HistoryReaderGone, "&" this test's binary
  In in;
  Way way;
  int status;         // -1: ended by SIGTERM
  const char* error;  // UTF-8, "$/" the folder's, "%" the words for reason; null: not seen
  int reason = 0;
  Shown shown;
  const char* empty = nullptr;    // a file made, empty afterwards
  const char* history = nullptr;  // a file holding the run's history afterwards
  int limit = 0;  // bytes a file may reach (ulimit -f): the output and the history cut there; 0: none
  const char* errorInto = nullptr;  // a file of the folder standard error writes to, opened so:
  int errorFlags = 0;               // O_APPEND (2>>F) or O_TRUNC (2>F)
  int passed = -1;                  // old.csv opened so, as descriptor "#" (3>>F, 3<>F, 3<F)
  const char* changed = nullptr;    // a file of the folder holding into afterwards,
  const char* into = nullptr;       // "@O" the old history, "@H" the run's, "@S" the answers, "$/" the folder's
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
    // Nor are the answers standard output's file: the prompts would be read back as answers.
    {"the answers appended to by standard output", "$/s.txt", In::System, Way::ReportOntoAnswers, 64,
     "itersolve: файл ответов совпадает со стандартным выводом: $/s.txt", 0, Shown::Unchecked},
    {"the answers emptied as standard output", "$/link.txt", In::System, Way::ReportOverAnswers, 64,
     "itersolve: файл ответов совпадает со стандартным выводом: $/link.txt", 0, Shown::Unchecked},
    {"standard input appended to by standard output", "", In::AnswersFile, Way::ReportOntoAnswers, 64,
     "itersolve: стандартный ввод совпадает со стандартным выводом", 0, Shown::Unchecked},
    // History, answers and report all one file: the answers onto standard
    // output is said first, by the answers' name, before the history is opened.
    {"the answers' file, standard output's too", "-t $/s.txt $/s.txt", In::System, Way::ReportOntoAnswers, 64,
     "itersolve: файл ответов совпадает со стандартным выводом: $/s.txt", 0, Shown::Unchecked},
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
    // A descriptor the program was started with, by its name, is written as
    // it is open: an append stays an append, and what its file held stays.
    {.about = "a history through /dev/stderr, appended to", .args = "-t /dev/stderr", .in = In::System,
     .way = Way::Run, .status = 0, .error = nullptr, .shown = Shown::Report, .errorInto = "old.csv",
     .errorFlags = O_APPEND, .changed = "old.csv", .into = "@O@H"},
    {.about = "two runs through /dev/fd/N, appended to", .args = "-t /dev/fd/#", .in = In::System,
     .way = Way::Twice, .status = 0, .error = "", .shown = Shown::Report, .passed = O_WRONLY | O_APPEND,
     .changed = "old.csv", .into = "@O@H@H"},
    {.about = "a history through /proc/self/fd/N, appended to", .args = "-t /proc/self/fd/#", .in = In::System,
     .way = Way::Run, .status = 0, .error = "", .shown = Shown::Report, .passed = O_WRONLY | O_APPEND,
     .changed = "old.csv", .into = "@O@H"},
    {.about = "a descriptor that would write over its file's bytes", .args = "-t /dev/fd/#", .in = In::System,
     .way = Way::Run, .status = 64, .error = "itersolve: история затёрла бы содержимое файла: /dev/fd/#",
     .shown = Shown::Nothing, .passed = O_RDWR},
    {.about = "a descriptor open for reading alone", .args = "-t /dev/fd/#", .in = In::System, .way = Way::Run,
     .status = 73, .error = "itersolve: не удаётся записать /dev/fd/#: %", .reason = EBADF,
     .shown = Shown::Nothing, .passed = O_RDONLY},
    // A file that is standard error's too is written through its descriptor:
    // a message and the rows never overwrite one another.
    {.about = "a history named as the file standard error appends to", .args = "-t $/old.csv", .in = In::System,
     .way = Way::Run, .status = 0, .error = nullptr, .shown = Shown::Report, .errorInto = "old.csv",
     .errorFlags = O_APPEND, .changed = "old.csv", .into = "@O@H"},
    {.about = "a message before the rows, in the history's file as standard error", .args = "-t $/old.csv",
     .in = In::CommaFirst, .way = Way::Run, .status = 0, .error = nullptr, .shown = Shown::Unchecked,
     .errorInto = "old.csv", .errorFlags = O_TRUNC, .changed = "old.csv",
     .into = "itersolve: дробная часть отделяется точкой: 0.1\n@H"},
    // The history on standard error is never the answers' file either.
    {.about = "a history on a standard error that appends to the answers", .args = "-t - $/s.txt",
     .in = In::System, .way = Way::Run, .status = 64, .error = nullptr, .shown = Shown::Nothing,
     .errorInto = "s.txt", .errorFlags = O_APPEND, .changed = "s.txt",
     .into = "@Sitersolve: файл истории совпадает с файлом ответов: -\n"},
    // A FIFO nobody reads yet: the program says that it waits for a reader.
    {.about = "a FIFO whose reader comes later", .args = "-t $/p", .in = In::System, .way = Way::HistoryFifo,
     .status = 0, .error = "itersolve: ожидание, пока канал истории откроют для чтения: $/p",
     .shown = Shown::Report},
    // Words left after the last answer are counted where they can be
    // without waiting for them: in a file, not in a pipe.
    {"words left after the last answer", "", In::WordsLeft, Way::Run, 0,
     "itersolve: после последнего ответа осталось слов: 2, первое: 0.5", 0, Shown::Report},
    {"words left in a pipe", "", In::PipeLeft, Way::Run, 0, "", 0, Shown::Report},
    // A file-size limit fails the write that passes it, as a full disk does:
    // the history's is said, and the report still comes, whole; a report cut
    // by it is said as any failed output.
    {"a history past the file-size limit", "-t $/h.csv", In::System, Way::Run, 1,
     "itersolve: ошибка записи истории: $/h.csv: %", EFBIG, Shown::Report, nullptr, "h.csv", 450},
    {"a report past the file-size limit", "", In::System, Way::Run, 1, "itersolve: ошибка вывода: %", EFBIG,
     Shown::Report, nullptr, nullptr, 200},
    {"a history that cannot be made", "-t $/none/h.csv", In::System, Way::Run, 73,
     "itersolve: не удаётся создать $/none/h.csv: %", ENOENT, Shown::Nothing},
    {"a directory as the history", "-t $/d", In::System, Way::Run, 73, "itersolve: не удаётся записать $/d: %",
     EISDIR, Shown::Nothing},
    {"a file there that cannot be written: this test's running binary", "-t &", In::System, Way::Run, 73,
     "itersolve: не удаётся записать &: %", ETXTBSY, Shown::Nothing},
    {"an empty name, quoted", "--trace=", In::System, Way::Run, 73, "itersolve: не удаётся создать '': %", ENOENT,
     Shown::Nothing},
    // Control characters never reach the terminal: quoted as the shell
    // would take the name back.
    {"a name holding a line end and an ESC, quoted", "-t $/none/a\nb\033[0m", In::System, Way::Run, 73,
     "itersolve: не удаётся создать '$/none/a'$'\\n''b'$'\\033''[0m': %", ENOENT, Shown::Nothing},
    {"a name holding a quote and a space, quoted", "$/it's\tx", In::System, Way::Run, 66,
     "itersolve: не удаётся открыть '$/it'\\''s'$'\\t''x': %", ENOENT, Shown::Nothing},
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

// This test's own binary: a file that is there, and that no process may
// write while it runs.
std::string ownBinary() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string replaced(std::string text, const std::string& folder, const std::string& reason, int pipe) {
  for (size_t at; (at = text.find("$/")) != std::string::npos;) text.replace(at, 1, folder);
  for (size_t at; (at = text.find('&')) != std::string::npos;) text.replace(at, 1, ownBinary());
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
  std::string piped;  // what the reader of HistoryFifo read
};

// One run of the case in folder; its standard streams as the case says.
Outcome runCase(const FileCase& c, const Folder& folder, const std::string& system, int* pipeNumber) {
  const std::map<In, std::string> texts = {{In::System, system},
                                           {In::Refused, "1\n1\n2\n1\n1\n"},
                                           {In::Ending, "2\n0.001\n"},
                                           {In::CommaFirst, "2\n0.001\n0,1\n" + system.substr(8)},
                                           {In::WordsLeft, system + "0.5 7\n"}};
  Pipe waiting, history(0), gone;
  fcntl(history.ends[0], F_SETFD, FD_CLOEXEC);  // the program holds only the writing end
  *pipeNumber = history.ends[1];
  const int passed = c.passed < 0 ? -1 : open(folder.at("old.csv").c_str(), c.passed);  // inherited
  if (passed >= 0) *pipeNumber = passed;
  if (c.way == Way::HistoryFifo && mkfifo(folder.at("p").c_str(), 0666) != 0) ADD_FAILURE() << "no FIFO";
  int in = -1;
  switch (c.in) {
    case In::AnswersFile: in = open(folder.at("s.txt").c_str(), O_RDONLY); break;
    case In::Directory: in = open(folder.at("d").c_str(), O_RDONLY); break;
    case In::Waiting: in = dup(waiting.ends[0]); break;
    case In::PipeLeft: {
      Pipe left;
      const std::string text = system + "0.5 7\n";
      if (write(left.ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) ADD_FAILURE();
      in = dup(left.ends[0]);
      break;
    }
    default: in = temporaryFile("stdin", texts.at(c.in)); break;
  }
  if (c.way == Way::HistoryReaderGone) {  // the answers come once the reader has gone
    close(in);
    in = dup(waiting.ends[0]);
  }
  const std::map<Way, std::pair<const char*, int>> reports = {
      {Way::ReportIntoFolder, {"out.txt", O_APPEND | O_CREAT}},
      {Way::ReportOntoAnswers, {"s.txt", O_APPEND}},
      {Way::ReportOverAnswers, {"s.txt", O_TRUNC}}};
  const auto report = reports.find(c.way);
  const bool intoFolder = report != reports.end();
  const int out = intoFolder ? open(folder.at(report->second.first).c_str(), O_WRONLY | report->second.second, 0666)
                             : temporaryFile("stdout", "");
  gone.close(gone.ends[0]);
  const int err = c.way == Way::ErrorReaderGone ? dup(gone.ends[1])
                  : c.errorInto ? open(folder.at(c.errorInto).c_str(), O_WRONLY | c.errorFlags)
                                : temporaryFile("stderr", "");
  const std::string limit = c.limit ? "prlimit --fsize=" + std::to_string(c.limit) + " " : "";
  Child child(spawnProgram(limit + joined(ITERSOLVE_BINARY, " ", replaced(c.args, folder.path(), "", *pipeNumber)),
                           kSettings, in, out, err));
  close(in);
  if (passed >= 0) close(passed);
  history.close(history.ends[1]);
  waiting.close(waiting.ends[0]);
  Outcome outcome;
  if (c.way == Way::HistoryFifo) {  // once it says it waits, a reader opens the FIFO and reads to its end
    EXPECT_TRUE(waitUntilWritten(err, child.pid()));
    const int reader = open(folder.at("p").c_str(), O_RDONLY | O_CLOEXEC);
    outcome.piped = readAll(reader);
  }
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
  const bool errorElsewhere = c.way == Way::ErrorReaderGone || c.errorInto;
  outcome.error = errorElsewhere ? "" : readAll(err);
  if (errorElsewhere) close(err);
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
    const auto cut = [&](const std::string& bytes) { return c.limit ? bytes.substr(0, c.limit) : bytes; };
    if (c.shown != Shown::Unchecked) {
      EXPECT_EQ(outcome.output, cut(shown.at(c.shown)));
    }
    // The shell empties the answers before the program starts, as "> F" does.
    std::map<std::string, std::string> expected =
        startingFiles(c.way == Way::ReportOverAnswers ? "" : seidel.input);
    if (c.empty) expected[c.empty] = "";
    if (c.history) expected[c.history] = cut(history);
    if (c.changed) {
      std::string into = replaced(c.into, folder.path(), "", pipeNumber);
      for (const auto& [token, bytes] : std::vector<std::pair<std::string, std::string>>{
               {"@O", kOldHistory}, {"@H", history}, {"@S", seidel.input}})
        for (size_t at; (at = into.find(token)) != std::string::npos;) into.replace(at, token.size(), bytes);
      into = inC(into);
      // The answers' three names reach one file.
      for (const char* name : {"s.txt", "link.txt", "hard.txt"})
        if (std::string(c.changed) == "s.txt") expected[name] = into;
      expected[c.changed] = into;
    }
    if (c.way == Way::HistoryFifo) {
      EXPECT_EQ(outcome.piped, history);
    }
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
