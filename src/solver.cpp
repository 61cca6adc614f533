// solver.cpp: the convergence test, the method re-prompt, the passes under a watch for a request to stop, and the report.
#include "solver.h"

#include "input.h"
#include "interrupt.h"
#include "iteration.h"
#include "norms.h"
#include "output.h"
#include "progress.h"
#include "rounding.h"
#include "terminal.h"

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

// The passes, then the report, in the one order that loses neither the
// report nor a request to stop: the signals are caught before the first
// pass (a request then only sets a flag the passes look at); released once
// the passes are over, the handlers staying while a request's copies may
// still come; the progress line erased; the report written; and only then
// the program ended by the request's signal. A report or a history that
// could not be written ends it with status 1 instead, which says so.
int passesThenReport(const Matrix A, const Vector B, int N, double eps, double q, int method, History* history) {
  Vector X;
  Progress progress;
  // A history on standard error would be cut by the line.
  progressStart(&progress, standardErrorIsTerminal() && !historyToError(history), progressClock());
  interruptsCatch();
  const IterationResult result = iterate(A, B, N, eps, q, method, X, &progress, history);
  const int request = interruptsRelease();
  progressClear(&progress);
  const char* missed = notReached(result.ending);
  if (missed) {
    writeText(missed);
    newline();
  }
  report(A, X, N, eps, result.passes);
  const bool lost = outputFailed() || historyFailed(history);
  interruptsFinish(lost ? 0 : request);
  return lost ? 1 : missed ? 2 : 0;
}

}  // namespace

// ---- Solving ---------------------------------------------------------------

int solveSystem(const Matrix A, const Vector B, int N, double eps, int method, History* history) {
  const double q = euclideanNorm(A, N, N);
  TestedSystem tested = {A, B, N, eps, rowSumNorm(A, N, N), columnSumNorm(A, N, N), q, q < 1};
  if (!tested.accepted) {  // a NaN norm fails too
    historyTested(history, tested);
    writeHeading(kTextNotConvergent);
    return 0;
  }
  // Asked before the first pass: no later pass can change the code.
  while (method != kSimpleIteration && method != kSeidelIteration) {
    refuseMethodCode();
    if (!readMethod(&method)) return reportInputEnded();
  }
  historyTested(history, tested);
  return passesThenReport(A, B, N, eps, q, method, history);
}
