// details.cpp: the --details block in words: the estimates, the residual, rho and its verdict, the first pass with its numbers.
#include "details.h"

#include <cmath>
#include <cstring>

#include "format.h"
#include "output.h"

namespace {

// ---- Texts ------------------------------------------------------------------
// Its own, as options.cpp's are. Only Cyrillic and ASCII, which every
// terminal's set holds: ||x|| for the norm, * for the product, x1^(1) for
// x with the pass above it, E for the unit matrix as Russian textbooks
// write it. A '\n' ends a line of prose where its sense ends, before the
// width would.

constexpr const char* kTextHeading[] = {
    "Подробности в m-норме (по строкам):\n||x|| = max |xi|, ||A|| = max по i (|ai1| + ... + |aiN|).",
    "Подробности в l-норме (по столбцам):\n||x|| = |x1| + ... + |xN|, ||A|| = max по j (|a1j| + ... + |aNj|).",
    "Подробности в k-норме (евклидовой):\n||x|| = sqrt(x1^2 + ... + xN^2), ||A|| = sqrt(a11^2 + a12^2 + ... + aNN^2).",
};
constexpr const char* kTextNormName[] = {"m-норме", "l-норме", "k-норме"};
constexpr const char* kTextNormOption[] = {"--norm=m", "--norm=l", "--norm=k"};

constexpr const char* kTextAPriori = "Априорная оценка числа итераций: ";  // then K
constexpr const char* kTextAPrioriNone = "не определена";
constexpr const char* kTextPassesMade = " (выполнено ";                    // then the passes
constexpr const char* kTextPassesInReport = ", в отчёте - на одну меньше)";
constexpr const char* kTextAPosteriori = "Апостериорная оценка погрешности q/(1 - q) * ||X(k) - X(k-1)||: ";
constexpr const char* kTextStoodStill =
    " (X перестал меняться в арифметике double; ошибки округления эта оценка не учитывает)";
constexpr const char* kTextResidualForm = "Невязка ||X - (AX + B)||: ";
constexpr const char* kTextResidualTyped = "Невязка ||b - Ax|| исходной системы: ";

constexpr const char* kTextRadiusSimple = "Спектральный радиус матрицы перехода A: ";
constexpr const char* kTextRadiusSeidel = "Спектральный радиус матрицы перехода метода Зейделя (E - L)^-1 U: ";
constexpr const char* kTextSeidelParts = "(E - единичная матрица, L - часть A под диагональю, U - остальная часть A.)";
constexpr const char* kTextRadiusUnknown = "вычислить не удалось";
constexpr const char* kTextBelowOne = "\nОн меньше 1: итерации сходятся при любом начальном приближении.";
constexpr const char* kTextNotBelowOne = "\nОн не меньше 1: итерации, вообще говоря, расходятся.";

constexpr const char* kTextNorms = "Нормы матрицы A: ||A||m = ";  // then m, l and k
constexpr const char* kTextNormsL = ", ||A||l = ";
constexpr const char* kTextNormsK = ", ||A||k = ";
constexpr const char* kTextVerdict = "Вывод: ";
constexpr const char* kTextVerdictSimple = "Вывод для метода простой итерации: ";
constexpr const char* kTextVerdictSeidel = "Вывод для метода Зейделя: ";
constexpr const char* kTextAnotherForm =
    " Может помочь другое приведение системы к виду X = AX + B: перестановка уравнений исходной системы "
    "или их линейные комбинации.";
constexpr const char* kTextDiverges = "итерации расходятся, и выбор нормы этого не изменит.";
constexpr const char* kTextConvergesTest = "итерации сходятся, хотя условие сходимости по ";  // then the norm
constexpr const char* kTextConvergesFails = " не выполнено: это условие достаточное, но не необходимое. По ";
constexpr const char* kTextConvergesHolds = " условие выполнено: решите систему с параметром ";  // then --norm
constexpr const char* kTextUnbounded =
    "итерации сходятся, но ни одна из трёх норм матрицы A не меньше 1: без такой нормы погрешность не "
    "оценить, и программа систему не решает.";
constexpr const char* kTextUnknown = "спектральный радиус вычислить не удалось, и о сходимости судить нельзя.";

constexpr const char* kTextFirstPassSimple = "Первая итерация (метод простой итерации, X(0) = ";
constexpr const char* kTextFirstPassSeidel = "Первая итерация (метод Зейделя, X(0) = ";
constexpr const char* kTextStartB = "B";
constexpr const char* kTextStartZero = "0";
constexpr const char* kTextNumbering = "; x1 - это X0 отчёта):";
constexpr const char* kTextRuleSimple = "xi^(1) = ai1*x1^(0) + ... + aiN*xN^(0) + bi";
constexpr const char* kTextRuleSeidel =
    "xi^(1) = ai1*x1^(1) + ... + ai,i-1*x(i-1)^(1)\n"
    "       + aii*xi^(0) + ... + aiN*xN^(0) + bi";
constexpr const char* kTextAbridged = "...";
constexpr const char* kTextSuperscriptFirst = "^(1) = ";
constexpr const char* kTextTimes = "*";

int normIndex(Norm norm) { return static_cast<int>(norm); }

// ---- Prose in lines of a console's width ------------------------------------
// Every line of words fits 79 columns, so that an 80-column console never
// breaks one inside a word: words are kept until a space or a line's end
// shows where they end, and a word that would pass the width starts a new
// line. A '\n' in a text ends the line there. The first pass's rows are
// formulas, written whole.

constexpr int kWidth = 79;

struct Prose {
  char word[4 * kNumberCapacity + 4 * kWidth];  // the word being gathered, UTF-8
  int wordBytes = 0, wordColumns = 0;
  int columns = 0;     // of the line written so far
  bool spaced = false;  // a space came before the word
};

// The word gathered, on this line or, past the width, at the next one's start.
void flushWord(Prose* p) {
  if (p->wordBytes == 0) return;
  p->word[p->wordBytes] = '\0';
  if (p->spaced && p->columns > 0) {
    if (p->columns + 1 + p->wordColumns > kWidth) {
      newline();
      p->columns = 0;
    } else {
      writeText(" ");
      p->columns++;
    }
  }
  writeText(p->word);
  p->columns += p->wordColumns;
  p->wordBytes = p->wordColumns = 0;
  p->spaced = false;
}

// Ends the line written so far, if any.
void endLine(Prose* p) {
  flushWord(p);
  if (p->columns > 0) newline();
  p->columns = 0;
  p->spaced = false;
}

// text's words; a piece that starts with no space goes on with the word before.
void say(Prose* p, const char* text) {
  for (const char* c = text; *c; c++) {
    if (*c == ' ' || *c == '\n') {
      flushWord(p);
      if (*c == '\n') endLine(p);
      else p->spaced = true;
      continue;
    }
    if (p->wordBytes + 1 >= static_cast<int>(sizeof p->word)) flushWord(p);  // no word is this long
    p->word[p->wordBytes++] = *c;
    if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) p->wordColumns++;  // a UTF-8 character's first byte
  }
}

void sayReal(Prose* p, double value) {
  NumberText digits;
  formatReal(value, digits);
  say(p, digits);
}

void sayInteger(Prose* p, PassCount value) {
  NumberText digits;
  formatInteger(value, digits);
  say(p, digits);
}

// A line of prose: text, and the line ended.
void sayLine(Prose* p, const char* text) {
  say(p, text);
  endLine(p);
}

// A value compared with 1, as a norm or rho is: in six digits, unless they
// would read as 1 for a value that is not, then in as many more as tell it
// from 1 ("0.9999999 ... меньше 1", never "1 ... меньше 1").
void sayAgainstOne(Prose* p, double value) {
  NumberText digits;
  formatReal(value, digits);
  for (int significant = 7; value != 1 && std::strcmp(digits, "1") == 0 && significant <= 17; significant++)
    formatGeneral(value, significant, digits);
  say(p, digits);
}

// The heading, then its empty line.
void sayHeading(Prose* p, Norm norm) {
  sayLine(p, kTextHeading[normIndex(norm)]);
  newline();
}

// "rho", what it means, or that it could not be computed, for method's matrix.
void sayRadius(Prose* p, int method, double radius) {
  say(p, method == kSeidelIteration ? kTextRadiusSeidel : kTextRadiusSimple);
  if (std::isnan(radius)) {
    sayLine(p, kTextRadiusUnknown);
    if (method == kSeidelIteration) sayLine(p, kTextSeidelParts);
    return;
  }
  sayAgainstOne(p, radius);
  endLine(p);
  if (method == kSeidelIteration) say(p, kTextSeidelParts);
  sayLine(p, radius < 1 ? kTextBelowOne : kTextNotBelowOne);
}

void sayVerdict(Prose* p, const char* lead, const Verdict& verdict, Norm tested) {
  say(p, lead);
  switch (verdict.outcome) {
    case Outcome::Diverges:
      say(p, kTextDiverges);
      say(p, kTextAnotherForm);
      break;
    case Outcome::ConvergesUnbounded:
      say(p, kTextUnbounded);
      say(p, kTextAnotherForm);
      break;
    case Outcome::Unknown: say(p, kTextUnknown); break;
    case Outcome::ConvergesByNorm:
      say(p, kTextConvergesTest);
      say(p, kTextNormName[normIndex(tested)]);
      say(p, kTextConvergesFails);
      say(p, kTextNormName[normIndex(verdict.holds)]);
      say(p, kTextConvergesHolds);
      say(p, kTextNormOption[normIndex(verdict.holds)]);
      say(p, ".");
      break;
  }
  endLine(p);
}

void writeLine(const char* text) {
  writeText(text);
  newline();
}

// "x<i+1>" as the history names it.
void writeUnknown(int i) {
  writeText("x");
  writeInteger(i + 1);
}

// The numbers of the first pass are written as a textbook writes them: a
// zero of either sign as 0 (a -0 of --ax-b's form, which its echo shows as
// 0, or of X made from it).
void writeNumber(double value) { writeReal(value + 0.0); }

// A value as a factor: in parentheses when negative, so that "0.4*(-1)" reads
// as a product.
void writeFactor(double value) {
  const bool negative = value < 0;
  if (negative) writeText("(");
  writeNumber(value);
  if (negative) writeText(")");
}

// " + v" or " - |v|" after the first term, "v" as the first.
void writeSigned(double value, bool first) {
  const bool negative = value < 0;
  if (!first) writeText(negative ? " - " : " + ");
  writeNumber(first || !negative ? value : -value);
}

// Row i of the first pass with its numbers: x_i^(1) = a_i1*x_1 + ... + b_i =
// value, the x_j being those the method used (the new ones above i for
// Seidel's) and value the pass's own.
void writeFirstPassRow(const Matrix A, const Vector B, int N, int i, const double* used, double value) {
  writeUnknown(i);
  writeText(kTextSuperscriptFirst);
  for (int j = 0; j < N; j++) {
    writeSigned(A[i][j], j == 0);
    writeText(kTextTimes);
    writeFactor(used[j]);
  }
  writeSigned(B[i], N == 0);
  writeText(kTextEquals);
  writeNumber(value);
  newline();
}

// Rows written out: all of a small system's; of a larger one the first two
// and the last.
constexpr int kRowsInFull = 4;
bool rowShown(int i, int N) { return N <= kRowsInFull || i < 2 || i == N - 1; }

// The first pass, X_0 -> X_1, row by row.
void writeFirstPass(Prose* p, const RunFacts& run, const Vector X1) {
  const bool seidel = run.method == kSeidelIteration;
  say(p, seidel ? kTextFirstPassSeidel : kTextFirstPassSimple);
  say(p, run.start == run.B ? kTextStartB : kTextStartZero);
  sayLine(p, kTextNumbering);
  writeLine(seidel ? kTextRuleSeidel : kTextRuleSimple);
  Vector used;  // X_0, and for Seidel each new value in its place from then on
  for (int i = 0; i < run.N; i++) used[i] = run.start[i];
  for (int i = 0; i < run.N; i++) {
    if (rowShown(i, run.N)) writeFirstPassRow(run.A, run.B, run.N, i, used, X1[i]);
    else if (i == 2) writeLine(kTextAbridged);
    if (seidel) used[i] = X1[i];
  }
}

}  // namespace

// ---- Writing them ------------------------------------------------------------

void writeDetails(const RunFacts& run) {
  Prose p;
  sayHeading(&p, run.norm);
  Vector X1, move;
  firstPass(run, X1);
  for (int i = 0; i < run.N; i++) move[i] = run.start[i] - X1[i];
  const PassCount K = aPrioriCount(run.q, vectorLength(move, run.N, run.norm), run.eps);
  say(&p, kTextAPriori);
  if (K < 0) say(&p, kTextAPrioriNone);
  else sayInteger(&p, K);
  say(&p, kTextPassesMade);
  sayInteger(&p, run.passes);
  sayLine(&p, kTextPassesInReport);
  say(&p, kTextAPosteriori);
  sayReal(&p, run.q / (1 - run.q) * run.change);  // q/(1 - q) * d
  if (run.change == 0 && run.N > 0) say(&p, kTextStoodStill);
  endLine(&p);
  say(&p, run.typed ? kTextResidualTyped : kTextResidualForm);
  sayReal(&p, residualLength(run));
  endLine(&p);
  sayRadius(&p, run.method, iterationRadius(run.A, run.N, run.method));
  if (run.N > 0) writeFirstPass(&p, run, X1);
  newline();
}

void writeRefusalDetails(const Matrix A, int N, int method, Norm tested, const Verdict& judged) {
  Prose p;
  sayHeading(&p, tested);
  say(&p, kTextNorms);
  sayAgainstOne(&p, rowSumNorm(A, N, N));
  say(&p, kTextNormsL);
  sayAgainstOne(&p, columnSumNorm(A, N, N));
  say(&p, kTextNormsK);
  sayAgainstOne(&p, euclideanNorm(A, N, N));
  endLine(&p);
  const bool known = method == kSimpleIteration || method == kSeidelIteration;
  sayRadius(&p, judged.method, judged.radius);
  sayVerdict(&p, known ? kTextVerdict : kTextVerdictSimple, judged, tested);
  if (!known) {  // Seidel's too, where the code typed named neither
    const Verdict seidel = judgeRefused(A, N, kSeidelIteration, tested);
    sayRadius(&p, seidel.method, seidel.radius);
    sayVerdict(&p, kTextVerdictSeidel, seidel, tested);
  }
  newline();
}
