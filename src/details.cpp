// details.cpp: the --details block: the a-priori count, the a-posteriori estimate, the residual, rho and its verdict, the first pass.
#include "details.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "format.h"
#include "output.h"
#include "spectral.h"

namespace {

// ---- Texts ------------------------------------------------------------------
// Its own, as options.cpp's are. Only Cyrillic and ASCII, which every
// terminal's set holds: ||x|| for the norm, * for the product, x1^(1) for
// x with the pass above it.

constexpr const char* kTextHeading[] = {
    "Подробности в m-норме: ||x|| = max |xi|, ||A|| - наибольшая сумма модулей элементов строки.",
    "Подробности в l-норме: ||x|| = |x1| + ... + |xN|, ||A|| - наибольшая сумма модулей элементов столбца.",
    "Подробности в k-норме: ||x|| - евклидова длина, ||A|| - корень из суммы квадратов элементов.",
};
constexpr const char* kTextNormName[] = {"m-норме", "l-норме", "k-норме"};
constexpr const char* kTextNormOption[] = {"--norm=m", "--norm=l", "--norm=k"};

constexpr const char* kTextAPriori = "Априорная оценка числа итераций: ";  // then K
constexpr const char* kTextAPrioriNone = "не определена";
constexpr const char* kTextPassesMade = " (сделано итераций: ";                // then the passes
constexpr const char* kTextPassesInReport = "; в отчёте - на одну меньше)";
constexpr const char* kTextAPosteriori = "Апостериорная оценка погрешности q/(1 - q) * ||X(k) - X(k-1)||: ";
constexpr const char* kTextStoodStill = " (X перестал меняться в арифметике double: ошибок округления оценка не учитывает)";
constexpr const char* kTextResidualForm = "Невязка ||X - (AX + B)||: ";
constexpr const char* kTextResidualTyped = "Невязка ||b - Ax|| исходной системы: ";

constexpr const char* kTextRadiusSimple = "Спектральный радиус матрицы перехода A: ";
constexpr const char* kTextRadiusSeidel = "Спектральный радиус матрицы перехода метода Зейделя (E - L)^-1 U: ";
constexpr const char* kTextSeidelParts = "(L - часть A под диагональю, U - остальная её часть.)";
constexpr const char* kTextRadiusUnknown = "не вычисляется";
constexpr const char* kTextBelowOne = " - меньше 1: итерации сходятся при любом X(0).";
constexpr const char* kTextNotBelowOne = " - не меньше 1: итерации расходятся.";

constexpr const char* kTextNorms = "Нормы матрицы A: m ";  // then m, l and k
constexpr const char* kTextNormsL = ", l ";
constexpr const char* kTextNormsK = ", k ";
constexpr const char* kTextVerdict = "Вывод: ";
constexpr const char* kTextVerdictSimple = "Вывод для простой итерации: ";
constexpr const char* kTextVerdictSeidel = "Вывод для метода Зейделя: ";
constexpr const char* kTextDiverges =
    "итерации расходятся, и никакая норма этого не изменит. Может помочь перестановка уравнений или "
    "другое приведение системы к виду X = AX + B.";
constexpr const char* kTextConvergesTest = "итерации сходятся, хотя условие сходимости по ";  // then the norm
constexpr const char* kTextConvergesFails = " не выполняется: оно достаточное, но не необходимое. По ";
constexpr const char* kTextConvergesHolds = " условие выполняется: решите систему с параметром ";  // then --norm
constexpr const char* kTextUnbounded =
    "итерации сходятся, но ни одна из норм матрицы A не меньше 1, и погрешность так не оценить. Может "
    "помочь перестановка уравнений или другое приведение системы к виду X = AX + B.";
constexpr const char* kTextUnknown = "спектральный радиус не вычисляется, и сходимость так не проверить.";

constexpr const char* kTextFirstPassSimple = "Первая итерация методом простой итерации, X(0) = ";
constexpr const char* kTextFirstPassSeidel = "Первая итерация методом Зейделя, X(0) = ";
constexpr const char* kTextStartB = "B";
constexpr const char* kTextStartZero = "0";
constexpr const char* kTextNumbering = " (x1 - это X0 отчёта):";
constexpr const char* kTextRuleSimple = "xi^(1) = ai1*x1^(0) + ... + aiN*xN^(0) + bi";
constexpr const char* kTextRuleSeidel =
    "xi^(1) = ai1*x1^(1) + ... + ai,i-1*x(i-1)^(1) + aii*xi^(0) + ... + aiN*xN^(0) + bi";
constexpr const char* kTextAbridged = "...";
constexpr const char* kTextSuperscriptFirst = "^(1) = ";
constexpr const char* kTextTimes = "*";

int normIndex(Norm norm) { return static_cast<int>(norm); }

// ---- The verdict ------------------------------------------------------------

// The norm whose test holds, other than tested: m, then l, then k.
bool normThatHolds(const Matrix A, int N, Norm tested, Norm* holds) {
  for (Norm norm : {Norm::Rows, Norm::Columns, Norm::Frobenius})
    if (norm != tested && matrixNorm(A, N, norm) < 1) {
      *holds = norm;
      return true;
    }
  return false;
}

// ---- Pieces of text ---------------------------------------------------------

void writeLine(const char* text) {
  writeText(text);
  newline();
}

// A value compared with 1, as a norm or rho is: in six digits, unless they
// would read as 1 for a value that is not, then in as many more as tell it
// from 1 ("0.9999999 - меньше 1", never "1 - меньше 1").
void writeAgainstOne(double value) {
  NumberText digits;
  formatReal(value, digits);
  for (int significant = 7; value != 1 && std::strcmp(digits, "1") == 0 && significant <= 17; significant++)
    formatGeneral(value, significant, digits);
  writeText(digits);
}

void writeNumberLine(const char* text, double value) {
  writeText(text);
  writeReal(value);
  newline();
}

// "rho - меньше 1: ..." or "не вычисляется", for method's matrix.
void writeRadius(int method, double radius) {
  writeText(method == kSeidelIteration ? kTextRadiusSeidel : kTextRadiusSimple);
  if (std::isnan(radius)) {
    writeText(kTextRadiusUnknown);
  } else {
    writeAgainstOne(radius);
    writeText(radius < 1 ? kTextBelowOne : kTextNotBelowOne);
  }
  newline();
  if (method == kSeidelIteration) writeLine(kTextSeidelParts);
}

void writeVerdict(const char* lead, const Verdict& verdict, Norm tested) {
  writeText(lead);
  switch (verdict.outcome) {
    case Outcome::Diverges: writeText(kTextDiverges); break;
    case Outcome::ConvergesUnbounded: writeText(kTextUnbounded); break;
    case Outcome::Unknown: writeText(kTextUnknown); break;
    case Outcome::ConvergesByNorm:
      writeText(kTextConvergesTest);
      writeText(kTextNormName[normIndex(tested)]);
      writeText(kTextConvergesFails);
      writeText(kTextNormName[normIndex(verdict.holds)]);
      writeText(kTextConvergesHolds);
      writeText(kTextNormOption[normIndex(verdict.holds)]);
      writeText(".");
      break;
  }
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
void writeFirstPass(const RunFacts& run, const Vector X1) {
  const bool seidel = run.method == kSeidelIteration;
  writeText(seidel ? kTextFirstPassSeidel : kTextFirstPassSimple);
  writeText(run.start == run.B ? kTextStartB : kTextStartZero);
  writeLine(kTextNumbering);
  writeLine(seidel ? kTextRuleSeidel : kTextRuleSimple);
  Vector used;  // X_0, and for Seidel each new value in its place from then on
  for (int i = 0; i < run.N; i++) used[i] = run.start[i];
  for (int i = 0; i < run.N; i++) {
    if (rowShown(i, run.N)) writeFirstPassRow(run.A, run.B, run.N, i, used, X1[i]);
    else if (i == 2) writeLine(kTextAbridged);
    if (seidel) used[i] = X1[i];
  }
}

// X_1 from X_0 = start by the method, as the passes make it: row by row,
// from B[i] up; Seidel's in place.
void firstPass(const RunFacts& run, Vector X1) {
  for (int i = 0; i < run.N; i++) X1[i] = run.start[i];
  Vector Y;
  for (int i = 0; i < run.N; i++) {
    double value = run.B[i];
    for (int j = 0; j < run.N; j++) value = run.A[i][j] * X1[j] + value;
    Y[i] = value;
    if (run.method == kSeidelIteration) X1[i] = value;
  }
  if (run.method != kSeidelIteration)
    for (int i = 0; i < run.N; i++) X1[i] = Y[i];
}

// ---- q^k to twice the precision of a double ------------------------------------
// Repeated squaring in doubles would lose a part in 2^53 at each of up to 62
// squarings, each error doubling with every squaring after it: for q near 1
// and k some 10^10, K would be off by dozens. Pairs hi + lo of doubles carry
// some 106 bits, with only IEEE additions and products (Dekker's and
// Veltkamp's exact splitting, no fused multiply-add), the same on every
// machine.

struct Pair {
  double hi, lo;
};

// a*b = hi + lo exactly, a's and b's halves of 26 bits multiplying exactly;
// for |a|, |b| <= 1, as every power of q is.
Pair exactProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ta = kSplitter * a, tb = kSplitter * b;
  const double aHi = ta - (ta - a), aLo = a - aHi;
  const double bHi = tb - (tb - b), bLo = b - bHi;
  const double p = a * b;
  const double error = ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo;
  return {p, error};
}

Pair times(Pair x, Pair y) {
  const Pair p = exactProduct(x.hi, y.hi);
  const double lo = p.lo + (x.hi * y.lo + x.lo * y.hi);
  const double hi = p.hi + lo;  // |p.hi| >= |lo|: the sum and its rounding error exactly
  return {hi, lo - (hi - p.hi)};
}

// q^k by repeated squaring of pairs.
double power(double q, PassCount k) {
  Pair result = {1, 0}, square = {q, 0};
  for (; k > 0; k /= 2) {
    if (k % 2) result = times(result, square);
    square = times(square, square);
  }
  return result.hi + result.lo;
}

bool boundMet(double q, double first, double eps, PassCount k) { return power(q, k) / (1 - q) * first < eps; }

}  // namespace

// ---- The verdict ------------------------------------------------------------

double iterationRadius(const Matrix A, int N, int method) {
  if (method != kSeidelIteration) return spectralRadius(A, N);
  Matrix T;
  seidelMatrix(A, N, T);
  return spectralRadius(T, N);
}

Verdict judgeRefused(const Matrix A, int N, int method, Norm tested) {
  Verdict verdict = {method, iterationRadius(A, N, method), Outcome::Unknown, Norm::Frobenius};
  if (std::isnan(verdict.radius)) return verdict;
  if (!(verdict.radius < 1)) {
    verdict.outcome = Outcome::Diverges;
    return verdict;
  }
  verdict.outcome = normThatHolds(A, N, tested, &verdict.holds) ? Outcome::ConvergesByNorm : Outcome::ConvergesUnbounded;
  return verdict;
}

// ---- The residual -------------------------------------------------------------

// ||r||, r = b - a x on the system as typed, or X - (AX + B) on the form.
double residualLength(const RunFacts& run) {
  Vector r;
  for (int i = 0; i < run.N; i++) {
    if (run.typed) {
      double sum = 0;  // sum_j a_ij x_j, j from 0 up
      for (int j = 0; j < run.N; j++) sum = run.typed->a[i][j] * run.X[j] + sum;
      r[i] = run.typed->b[i] - sum;
    } else {
      double value = run.B[i];  // (AX + B)_i, as a pass sums it
      for (int j = 0; j < run.N; j++) value = run.A[i][j] * run.X[j] + value;
      r[i] = run.X[i] - value;
    }
  }
  return vectorLength(r, run.N, run.norm);
}

// ---- The a-priori estimate ---------------------------------------------------

// The bound falls as k grows, so K is found by doubling k until it holds
// and then halving the gap. (Rounding could blur that order only for a q
// within some units of the last place of 1; the search is the same on every
// machine even then.)
PassCount aPrioriCount(double q, double first, double eps) {
  if (!std::isfinite(first)) return -1;
  if (boundMet(q, first, eps, 0)) return 0;
  PassCount high = 1;
  while (!boundMet(q, first, eps, high)) {
    if (high > (PassCount{1} << 61)) return -1;
    high *= 2;
  }
  PassCount low = high / 2;  // fails; high holds
  while (high - low > 1) {
    const PassCount middle = low + (high - low) / 2;
    if (boundMet(q, first, eps, middle)) high = middle;
    else low = middle;
  }
  return high;
}

// ---- Writing them ------------------------------------------------------------

void writeDetails(const RunFacts& run) {
  writeHeading(kTextHeading[normIndex(run.norm)]);
  Vector X1, move;
  firstPass(run, X1);
  for (int i = 0; i < run.N; i++) move[i] = run.start[i] - X1[i];
  const PassCount K = aPrioriCount(run.q, vectorLength(move, run.N, run.norm), run.eps);
  writeText(kTextAPriori);
  if (K < 0) writeText(kTextAPrioriNone);
  else writeInteger(K);
  writeText(kTextPassesMade);
  writeInteger(run.passes);
  writeLine(kTextPassesInReport);
  writeText(kTextAPosteriori);
  writeReal(run.q / (1 - run.q) * run.change);  // q/(1 - q) * d
  if (run.change == 0 && run.N > 0) writeText(kTextStoodStill);
  newline();
  writeNumberLine(run.typed ? kTextResidualTyped : kTextResidualForm, residualLength(run));
  writeRadius(run.method, iterationRadius(run.A, run.N, run.method));
  if (run.N > 0) writeFirstPass(run, X1);
  newline();
}

void writeRefusalDetails(const Matrix A, int N, int method, Norm tested) {
  writeHeading(kTextHeading[normIndex(tested)]);
  writeText(kTextNorms);
  writeAgainstOne(rowSumNorm(A, N, N));
  writeText(kTextNormsL);
  writeAgainstOne(columnSumNorm(A, N, N));
  writeText(kTextNormsK);
  writeAgainstOne(euclideanNorm(A, N, N));
  newline();
  const bool known = method == kSimpleIteration || method == kSeidelIteration;
  for (int judged : {kSimpleIteration, kSeidelIteration}) {
    if (known && judged != method) continue;
    const Verdict verdict = judgeRefused(A, N, judged, tested);
    writeRadius(judged, verdict.radius);
    writeVerdict(!known ? (judged == kSimpleIteration ? kTextVerdictSimple : kTextVerdictSeidel) : kTextVerdict,
                 verdict, tested);
  }
  newline();
}
