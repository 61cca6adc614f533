// solver.cpp: the convergence test, the method re-prompt, the passes under a watch for a request to stop, and the report.
#include "solver.h"

#include "details.h"
#include "equations.h"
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

// The convergence-failure text of the norm tested.
const char* refusalOf(Norm norm) {
  switch (norm) {
    case Norm::Rows: return kTextNotConvergentRows;
    case Norm::Columns: return kTextNotConvergentColumns;
    default: return kTextNotConvergent;
  }
}

// The passes, then the report, in the one order that loses neither the
// report nor a request to stop: the signals are caught before the first
// pass (a request then only sets a flag the passes look at); released once
// the passes are over, the handlers staying while a request's copies may
// still come; the progress line erased; the report (and its details)
// written; and only then the program ended by the request's signal. A
// report or a history that could not be written ends it with status 1
// instead, which says so.
int passesThenReport(const Matrix A, const Vector B, int N, double eps, double q, int method,
                     const Solving& solving, const TypedSystem* typed, History* history) {
  Vector X;
  const Vector zero = {};
  const double* start = solving.fromZero ? zero : B;
  Progress progress;
  // A history on standard error would be cut by the line.
  progressStart(&progress, standardErrorIsTerminal() && !historyToError(history), progressClock());
  interruptsCatch();
  const IterationResult result = iterate(A, B, N, eps, q, method, solving.norm, start, X, &progress, history);
  const int request = interruptsRelease();
  progressClear(&progress);
  const char* missed = notReached(result.ending);
  if (missed) {
    writeText(missed);
    newline();
  }
  report(A, X, N, eps, result.passes);
  if (solving.details)
    writeDetails({A, B, N, eps, method, solving.norm, q, start, X, result.passes, result.change, typed});
  const bool lost = outputFailed() || historyFailed(history);
  interruptsFinish(lost ? 0 : request);
  return lost ? 1 : missed ? 2 : 0;
}

}  // namespace

// ---- Solving ---------------------------------------------------------------

int solveSystem(const Matrix A, const Vector B, int N, double eps, int method, const Solving& solving,
                const TypedSystem* typed, const int* reorder, History* history) {
  const double q = matrixNorm(A, N, solving.norm);
  TestedSystem tested = {A, B, N, eps, rowSumNorm(A, N, N), columnSumNorm(A, N, N), euclideanNorm(A, N, N),
                         solving.norm, method, q < 1, nullptr};
  if (!tested.accepted) {  // a NaN norm fails too
    // Judged once, for the sink and the details: by the method typed, or by
    // simple iteration's where the code is neither.
    const Verdict verdict = judgeRefused(A, N, method == kSeidelIteration ? method : kSimpleIteration, solving.norm);
    tested.verdict = &verdict;
    historyTested(history, tested);
    writeHeading(refusalOf(solving.norm));
    if (reorder) pointToOrder(reorder, N);
    if (solving.details) writeRefusalDetails(A, N, method, solving.norm, verdict);
    return 0;
  }
  // Asked before the first pass: no later pass can change the code.
  while (method != kSimpleIteration && method != kSeidelIteration) {
    refuseMethodCode();
    if (!readMethod(&method)) return reportInputEnded();
  }
  tested.method = method;
  historyTested(history, tested);
  return passesThenReport(A, B, N, eps, q, method, solving, typed, history);
}
