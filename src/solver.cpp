// solver.cpp: the convergence test, the method re-prompt, the passes' ending and the report.
#include "solver.h"

#include "console.h"
#include "input.h"
#include "interrupt.h"
#include "iteration.h"
#include "norms.h"
#include "progress.h"
#include "rounding.h"

// ---- Report ----------------------------------------------------------------

namespace {

void writeNormLine(const char* text, double norm) {
  writeText(text);
  writeReal(norm);
  newline();
}

void report(const Matrix A, const Vector X, int N, double eps, PassCount passes) {
  writeHeading(kTextSolution);
  for (int i = 0; i < N; i++) {
    writeText(kTextVariable);
    writeInteger(i);
    writeText(kTextEquals);
    writeReal(roundToPrecision(X[i], eps));
    newline();
  }
  writeText(kTextIterations);
  writeInteger(passes - 1);
  newline();
  newline();
  writeNormLine(kTextFirstNorm, rowSumNorm(A, N, N));
  writeNormLine(kTextSecondNorm, columnSumNorm(A, N, N));
  writeNormLine(kTextThirdNorm, euclideanNorm(A, N, N));
  newline();
  newline();
}

// The line that says why the precision was not met, or null when it was.
const char* notReached(Ending ending) {
  switch (ending) {
    case Ending::Cycled: return kTextCycled;
    case Ending::Overflowed: return kTextOverflowed;
    case Ending::Interrupted: return kTextInterrupted;
    default: return nullptr;
  }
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
  progressStart(&progress, errorIsTerminal(), progressClock());
  interruptsCatch();
  const IterationResult result = iterate(A, B, N, eps, q, method, X, &progress);
  const int signal = interruptsRelease();
  progressClear(&progress);
  const char* missed = notReached(result.ending);
  if (missed) {
    writeText(missed);
    newline();
  }
  report(A, X, N, eps, result.passes);
  // A request that came as the passes ended anyway still ends the program.
  interruptsFinish(signal);
  return missed ? 2 : 0;
}
