// dialogue.cpp: the input dialogue in its fixed order, with the echo of the matrix.
#include "dialogue.h"

#include "input.h"
#include "output.h"
#include "solver.h"

namespace {

// ---- Prompts ---------------------------------------------------------------
// Shown before an item and again after a refused word.

void promptSize(int, int) { writeText(kTextAskSize); }

void promptPrecision(int, int) { writeText(kTextAskPrecision); }

// "A[i][j] = ", indices from 0.
void promptElement(int i, int j) {
  writeText(kTextElementOpen);
  writeInteger(i);
  writeText(kTextIndexJoin);
  writeInteger(j);
  writeText(kTextItemClose);
}

// "В[i] = ", numbered from 1.
void promptFreeTerm(int i, int) {
  writeText(kTextFreeTermOpen);
  writeInteger(i + 1);
  writeText(kTextItemClose);
}

}  // namespace

// ---- Dialogue --------------------------------------------------------------

int runDialogue(Trace* trace) {
  int N;
  double eps;
  Matrix A;
  Vector B;
  int method;

  if (!readItem(promptSize, 0, 0, acceptSize, &N, true)) return reportInputEnded();
  if (!readItem(promptPrecision, 0, 0, acceptPrecision, &eps)) return reportInputEnded();

  writeHeading(kTextFillMatrix);
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++)
      if (!readItem(promptElement, i, j, acceptReal, &A[i][j])) return reportInputEnded();
  newline();
  newline();

  writeHeading(kTextYourMatrix);
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) {
      writeReal(A[i][j]);
      writeText(kTextEchoGap);
    }
    newline();
  }
  newline();

  writeHeading(kTextFillFreeTerms);
  for (int i = 0; i < N; i++)
    if (!readItem(promptFreeTerm, i, 0, acceptReal, &B[i])) return reportInputEnded();
  newline();
  newline();

  if (!readMethod(&method)) return reportInputEnded();
  const int status = solveSystem(A, B, N, eps, method, trace);
  return outputFailed() ? 1 : status;  // the failure itself was reported when it happened
}
