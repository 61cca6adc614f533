// solver.cpp: the convergence test, the method re-prompt, the report and the rounding.
#include "solver.h"

#include <unistd.h>

#include <cmath>
#include <iostream>

#include "console.h"
#include "input.h"
#include "iteration.h"
#include "norms.h"
#include "progress.h"

// ---- Rounding --------------------------------------------------------------

// The test comes before each multiplication; a NaN never equals 1.0.
int decimalCount(double eps) {
  double e = eps;
  for (int d = 0; d <= kMaxDecimals; d++) {
    if (e == 1.0) return d;
    e = e * 10;
  }
  return -1;
}

// A tie goes toward plus infinity: 2.5 -> 3, -2.5 -> -2. 1.005 at 0.01 gives
// 1, since 100 * 1.005 is 100.49999999999999 in double.
double roundToPrecision(double x, double eps) {
  const int d = decimalCount(eps);
  if (d < 0) return x;
  int m = 1;
  for (int k = 0; k < d; k++) m *= 10;
  return std::floor(m * x + 0.5) / m;
}

// ---- Report ----------------------------------------------------------------

namespace {

void writeNormLine(const char* text, double norm) {
  writeText(text);
  std::cout << norm;
  newline();
}

void report(const Matrix A, const Vector X, int N, double eps, PassCount passes) {
  writeHeading(kTextSolution);
  for (int i = 0; i < N; i++) {
    writeText(kTextVariable);
    std::cout << i;
    writeText(kTextEquals);
    std::cout << roundToPrecision(X[i], eps);
    newline();
  }
  writeText(kTextIterations);
  std::cout << passes - 1;
  newline();
  newline();
  writeNormLine(kTextFirstNorm, rowSumNorm(A, N, N));
  writeNormLine(kTextSecondNorm, columnSumNorm(A, N, N));
  writeNormLine(kTextThirdNorm, euclideanNorm(A, N, N));
  newline();
  newline();
}

}  // namespace

// ---- Solving ---------------------------------------------------------------

int solveSystem(const Matrix A, const Vector B, int N, double eps, int method) {
  const double q = euclideanNorm(A, N, N);
  if (!(q < 1)) {  // a NaN norm fails too
    writeHeading(kTextNotConvergent);
    return 0;
  }
  // Asked before the first pass: no later pass can change the code.
  while (method != kSimpleIteration && method != kSeidelIteration) {
    writeText(kTextWrongValue);
    newline();
    if (!readMethod(&method)) return reportInputEnded();
  }
  Vector X;
  Progress progress;
  progressStart(&progress, isatty(STDERR_FILENO) == 1);
  const IterationResult result = iterate(A, B, N, eps, q, method, X, &progress);
  progressClear(&progress);
  if (result.ending == Ending::Cycled) {
    writeText(kTextCycled);
    newline();
  }
  report(A, X, N, eps, result.passes);
  return 0;
}
