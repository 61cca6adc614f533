// options_test.cpp: the command line's files, as a script meets them with the
// real binary: answers read from a file, the history written to one (or to
// standard error), and each of them failing. (--help, --version and the
// usage errors are transcripts, under every character set.)
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "history_rows.h"
#include "run_program.h"
#include "runner_paths.h"
#include "systems.h"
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

// A folder of the test's own, removed with what it holds however the test ends.
class Folder {
 public:
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/itersolve-options-XXXXXX";
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name, const std::string& content) const {
    const std::string path = path_ + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
    return path;
  }
  std::string at(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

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
  Folder folder;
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

TEST(AnswersFile, ThatCannotBeOpenedIsNamedWithTheReason) {
  Folder folder;
  const std::string path = folder.at("absent.txt");
  const ProgramRun result = run(path);
  EXPECT_EQ(result.status, 66);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error, inC("itersolve: не удаётся открыть ") + path + ": " + std::strerror(ENOENT) + "\n");
}

// ---- The history -----------------------------------------------------------

struct TraceCase {
  const char* transcript;
  const char* history;
};

// One system a method; each row's X, d and bound in the fewest digits that
// read back to the same doubles.
const TraceCase kTraceCases[] = {
    {"two_by_two_simple.txt", "traces/two_by_two_simple.csv"},
    {"two_by_two_seidel.txt", "traces/two_by_two_seidel.csv"},
};

TEST(History, WrittenToAFileOrStandardError) {
  for (const TraceCase& c : kTraceCases) {
    SCOPED_TRACE(c.transcript);
    const Transcript transcript = transcriptOf(c.transcript);
    Folder folder;
    const std::string trace = folder.at("history.csv");
    for (const std::string& option : {"--trace=" + trace, "-t " + trace}) {
      std::filesystem::remove(trace);
      const ProgramRun result = run(option, transcript.input);
      EXPECT_EQ(result.output, inC(transcript.output)) << option;
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(readFile(trace), golden(c.history)) << option;
    }
    const ProgramRun onError = run("-t -", transcript.input);
    EXPECT_EQ(onError.output, inC(transcript.output));
    EXPECT_EQ(onError.error, golden(c.history));
  }
}

// A history that cannot be written is said like a report that cannot be,
// with status 1; the report is still printed.
TEST(History, ThatCannotBeWrittenIsSaidAndTheReportStillPrinted) {
  const Transcript transcript = transcriptOf("two_by_two_seidel.txt");
  const ProgramRun full = run("--trace=/dev/full", transcript.input);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.output, inC(transcript.output));
  EXPECT_EQ(full.error, inC("Ошибка записи истории: /dev/full: ") + std::strerror(ENOSPC) + "\n");

  Folder folder;
  const ProgramRun uncreatable = run("-t " + folder.at("none/h.csv"), transcript.input);
  EXPECT_EQ(uncreatable.status, 73);
  EXPECT_EQ(uncreatable.output, "");
  EXPECT_EQ(uncreatable.error,
            inC("itersolve: не удаётся создать ") + folder.at("none/h.csv") + ": " + std::strerror(ENOENT) + "\n");
}

long long iterationsOf(const std::string& output) {
  const std::string label = inC("Число итераций: ");
  return std::stoll(output.substr(output.find(label) + label.size()));
}

// Two hundred million passes write every one of the first 10 000, then a
// hundred for each doubling, and the last pass.
TEST(History, LongRunThinsOutAndEndsWithTheLastPass) {
  Folder folder;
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
  Folder folder;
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
#endif

}  // namespace
