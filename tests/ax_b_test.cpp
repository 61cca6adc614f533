// ax_b_test.cpp: --ax-b with the real binary: a system typed as A·x = b runs,
// from the method menu on, byte for byte as the plain dialogue runs on its
// iteration form typed in the fewest digits that read back, its history
// included; a zero on the diagonal is named at its first row; and its
// answers come from FILE as the plain dialogue's do.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "run_program.h"
#include "runner_paths.h"
#include "transcript.h"

namespace {

const std::vector<std::string> kSettings = {"LC_ALL=C"};

std::string inC(const std::string& text) { return fromUtf8(text, "CP1251"); }

// Built up in steps: GCC 12 at -O2 warns, wrongly, of a concatenation of
// a literal's string with others in one expression.
std::string command(const char* arguments) {
  std::string text = ITERSOLVE_BINARY;
  text += " ";
  text += arguments;
  return text;
}

// Every digit a double needs to read back (the typed coefficients).
std::string exactly(double value) {
  char word[32];
  std::snprintf(word, sizeof word, "%.17g", value);
  return word;
}

// The fewest digits that read back (the iteration form, as a user would
// copy it from a history).
std::string shortest(double value) {
  char word[32];
  return std::string(word, std::to_chars(word, word + sizeof word, value).ptr);
}

struct Inputs {
  std::string equations;  // for --ax-b: N, eps, a_ij, b_i, the method
  std::string form;       // for the plain dialogue: N, eps, A, B, the method
};

// A diagonally dominant A·x = b: off the diagonal a_ij in (-1, 1) (now and
// then exactly 0, whose quotient is -0 over a positive a_ii); |a_ii| a random
// 1.05 to 4 times the rest of its row and a tenth more, of either sign; each
// row scaled by a power of ten, so that the quotients round as they come.
// Beside it the form A[i][j] = -a_ij / a_ii, A[i][i] = 0, B[i] = b_i / a_ii,
// worked out here, one division each.
// A lopsided system holds most of each row's rest in one element, next
// to the diagonal, which puts ||A||_F near sqrt(N) times the row sums.
Inputs diagonallyDominant(std::mt19937_64& random, int N, int decimals, int method, bool lopsided) {
  std::uniform_real_distribution<double> coefficient(-1, 1), dominance(1.05, 4), term(-10, 10), unit(0, 1);
  std::uniform_int_distribution<int> power(-3, 3);
  double a[10][10], b[10];
  for (int i = 0; i < N; i++) {
    const double scale = std::pow(10.0, power(random));
    double rest = 0;
    for (int j = 0; j < N; j++) {
      const double weight = lopsided && j != (i + 1) % N ? 0.05 : 1;
      a[i][j] = unit(random) < 0.1 ? 0.0 : coefficient(random) * weight * scale;
      if (j != i) rest += std::fabs(a[i][j]);
    }
    const double sign = unit(random) < 0.3 ? -1 : 1;
    a[i][i] = sign * (rest + 0.1 * scale) * dominance(random);  // never 0, though the rest may be
    b[i] = term(random) * scale;
  }
  std::string head = std::to_string(N);  // in steps, for GCC 12 (see command)
  head += " 1e-";
  head += std::to_string(decimals);
  head += "\n";
  Inputs inputs = {head, head};
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) {
      inputs.equations += exactly(a[i][j]) + " ";
      inputs.form += shortest(j == i ? 0.0 : -a[i][j] / a[i][i]) + " ";
    }
    inputs.equations += "\n";
    inputs.form += "\n";
  }
  for (int i = 0; i < N; i++) {
    inputs.equations += exactly(b[i]) + " ";
    inputs.form += shortest(b[i] / a[i][i]) + " ";
  }
  for (std::string* input : {&inputs.equations, &inputs.form}) {
    *input += "\n";
    *input += std::to_string(method);
    *input += "\n";
  }
  return inputs;
}

// What follows the echo: the method menu, any re-prompt, the convergence
// message or the report.
std::string fromTheMenu(const std::string& output) {
  const size_t menu = output.find(inC("Выберите метод решения системы:"));
  return menu == std::string::npos ? "(no menu) " + output : output.substr(menu);
}

// 40 systems, every size from 1 to 10 by both methods, precisions from 1 to
// 1e-9, a quarter of them lopsided (some refused for ||A||_F >= 1); each history (every pass's X in the fewest digits, on standard error)
// tells apart a form off by one unit in the last place of a single quotient.
TEST(EquationsForm, RunsAsThePlainDialogueOnItsIterationForm) {
  std::mt19937_64 random(20260332);
  int reports = 0, refusals = 0;
  for (int k = 0; k < 40; k++) {
    const Inputs inputs = diagonallyDominant(random, 1 + k / 2 % 10, k * 7 % 10, 1 + k % 2, k % 4 == 3);
    SCOPED_TRACE(testing::Message() << "system " << k << ":\n" << inputs.equations << "form:\n" << inputs.form);
    const ProgramRun equations = runProgram(command("--ax-b -t -"), inputs.equations, kSettings);
    const ProgramRun plain = runProgram(command("-t -"), inputs.form, kSettings);
    ASSERT_EQ(equations.status, plain.status);
    ASSERT_EQ(fromTheMenu(equations.output), fromTheMenu(plain.output));
    ASSERT_EQ(equations.error, plain.error);
    if (plain.output.find(inC("Решение системы:")) != std::string::npos) reports++;
    else refusals++;
  }
  // Not one kind of ending alone.
  EXPECT_GE(reports, 30);
  EXPECT_GE(refusals, 1);
}

// A zero a_ii (-0 too) refused at the first row that has one, wherever it
// lies: no right-hand sides asked for, status 0. Each row is typed as it echoes.
TEST(EquationsForm, ZeroOnTheDiagonalNamedAtTheFirstRowWithOne) {
  const struct {
    const char* about;
    const char* size;
    const char* rows;
    const char* named;     // the equation, from 1, as its b prompt numbers it
    const char* diagonal;  // its element's index, from 0, as its a prompts have it
  } kCases[] = {
      {"the only row", "1", "0 \n", "1", "0"},
      {"the first row alone, as -0", "3", "-0 1 0 \n1 2 1 \n0 1 3 \n", "1", "0"},
      {"the first and the last rows", "3", "0 1 0 \n1 2 1 \n0 1 0 \n", "1", "0"},
      {"the last row alone", "4", "1 0 0 0 \n0 1 0 0 \n0 0 1 0 \n0 0 0 0 \n", "4", "3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.about);
    std::string input = c.size;  // in steps, for GCC 12 (see command)
    input += " 0.01\n";
    input += c.rows;
    std::string expected = "Ваша матрица системы Ax = b: \n\n";
    expected += c.rows;
    expected += "\nНуль на диагонали в уравнении ";
    expected += c.named;
    expected += ": a[";
    expected += c.diagonal;
    expected += "][";
    expected += c.diagonal;
    expected += "] = 0.\nПереставьте уравнения так, чтобы диагональ не содержала нулей.\n\n";
    const ProgramRun result = runProgram(command("--ax-b"), input, kSettings);
    const size_t echo = result.output.find(inC("Ваша матрица системы Ax = b:"));
    ASSERT_NE(echo, std::string::npos) << result.output;
    EXPECT_EQ(result.output.substr(echo), inC(expected));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "");
  }
}

// A file of the test's own, removed however the test ends.
class AnswersFile {
 public:
  explicit AnswersFile(const std::string& content) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/itersolve-ax-b-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    path_ = pattern;
    written_ = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    close(fd);
  }
  ~AnswersFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  AnswersFile(const AnswersFile&) = delete;
  AnswersFile& operator=(const AnswersFile&) = delete;
  bool ready() const { return written_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool written_ = false;
};

// FILE and "-" read as standard input does.
TEST(EquationsForm, AnswersFromAFile) {
  Transcript seidel;
  std::string problem;
  const std::string golden = ITERSOLVE_GOLDEN_DIR "/ax_b_seidel.txt";
  ASSERT_TRUE(parseTranscript(readFile(golden), &seidel, &problem)) << problem;
  const AnswersFile file(seidel.input);
  ASSERT_TRUE(file.ready());
  for (const auto& [arguments, input] : std::vector<std::pair<std::string, std::string>>{
           {"--ax-b " + file.path(), ""}, {"--ax-b -", seidel.input}}) {
    const ProgramRun result = runProgram(command(arguments.c_str()), input, kSettings);
    EXPECT_EQ(result.output, inC(seidel.output)) << arguments;
    EXPECT_EQ(result.status, 0) << arguments;
    EXPECT_EQ(result.error, inC(seidel.error)) << arguments;
  }
}

}  // namespace
