// dialogue.cpp: the input dialogue in its fixed order, with the echo of the matrix; and its A·x = b form.
#include "dialogue.h"

#include "equations.h"
#include "input.h"
#include "output.h"
#include "solver.h"

namespace {

// ---- Prompts ---------------------------------------------------------------
// Shown before an item and again after a refused word.

void promptSize(int, int) { writeText(kTextAskSize); }

void promptPrecision(int, int) { writeText(kTextAskPrecision); }

// "<open>i][j] = ", indices from 0.
void writeIndexPair(const char* open, int i, int j) {
  writeText(open);
  writeInteger(i);
  writeText(kTextIndexJoin);
  writeInteger(j);
  writeText(kTextItemClose);
}

// "<open>i] = ", numbered from 1.
void writeNumbered(const char* open, int i) {
  writeText(open);
  writeInteger(i + 1);
  writeText(kTextItemClose);
}

void promptElement(int i, int j) { writeIndexPair(kTextElementOpen, i, j); }

void promptFreeTerm(int i, int) { writeNumbered(kTextFreeTermOpen, i); }

// A·x = b: "a[i][j] = " from 0 and "b[i] = " from 1, as A and B are asked for.
void promptCoefficient(int i, int j) { writeIndexPair(kTextCoefficientOpen, i, j); }

void promptRightSide(int i, int) { writeNumbered(kTextRightSideOpen, i); }

// ---- Items -----------------------------------------------------------------
// Each false at end of input or once output has failed.

bool readSizeAndPrecision(int* N, double* eps) {
  return readItem(promptSize, 0, 0, acceptSize, N, true) &&
         readItem(promptPrecision, 0, 0, acceptPrecision, eps);
}

// The heading, the N x N elements row by row, and two line ends.
bool readMatrix(const char* heading, void (*prompt)(int, int), int N, Matrix A) {
  writeHeading(heading);
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++)
      if (!readItem(prompt, i, j, acceptReal, &A[i][j])) return false;
  newline();
  newline();
  return true;
}

// The heading, the N terms, and two line ends.
bool readColumn(const char* heading, void (*prompt)(int, int), int N, Vector B) {
  writeHeading(heading);
  for (int i = 0; i < N; i++)
    if (!readItem(prompt, i, 0, acceptReal, &B[i])) return false;
  newline();
  newline();
  return true;
}

// ---- Echo ------------------------------------------------------------------
// Each value followed by a space, also the last of a row; a line end after
// each row and one more after them all, also when there are none.

void echoValue(double value) {
  writeReal(value);
  writeText(kTextEchoGap);
}

void echoMatrix(const char* heading, const Matrix A, int N) {
  writeHeading(heading);
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) echoValue(A[i][j]);
    newline();
  }
  newline();
}

// The iteration form of A·x = b, B as a column. + 0.0 shows a -0 (a zero
// a_ij or b_i over a positive a_ii) as 0, as a textbook writes it; the -0
// itself is kept for the passes, where a typed "-0" would be -0 too.
void echoIterationForm(const Matrix A, const Vector B, int N) {
  writeHeading(kTextIterationForm);
  writeHeading(kTextFormMatrix);
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) echoValue(A[i][j] + 0.0);
    newline();
  }
  newline();
  writeHeading(kTextFormFreeTerms);
  for (int i = 0; i < N; i++) {
    echoValue(B[i] + 0.0);
    newline();
  }
  newline();
}

// ---- Refusals of A·x = b ---------------------------------------------------
// Row i is named both ways: as its equation, from 1, as the b prompts number
// it, and by its element a[i][i], from 0, as the a prompts index it.

void writeDiagonalElement(int i) {
  writeText(kTextCoefficientOpen);
  writeInteger(i);
  writeText(kTextIndexJoin);
  writeInteger(i);
  writeText(kTextIndexClose);
}

// "Нуль на диагонали в уравнении i + 1: a[i][i] = 0.", and that the
// equations must be put in another order.
void refuseZeroDiagonal(int i) {
  writeText(kTextZeroDiagonal);
  writeInteger(i + 1);
  writeText(kTextZeroDiagonalAt);
  writeDiagonalElement(i);
  writeText(kTextZeroDiagonalValue);
  newline();
  writeHeading(kTextReorderEquations);
}

// "Переполнение при делении уравнения i + 1 на диагональный элемент a[i][i]."
void refuseOverflow(int i) {
  writeText(kTextOverflowedRow);
  writeInteger(i + 1);
  writeText(kTextOverflowedBy);
  writeDiagonalElement(i);
  writeHeading(kTextOverflowedEnd);
}

// ---- Method ----------------------------------------------------------------

// The method, then the solver on A and B.
int methodThenSolve(const Matrix A, const Vector B, int N, double eps, const Solving& solving,
                    const TypedSystem* typed, const int* reorder, History* history) {
  int method;
  if (!readMethod(&method)) return reportInputEnded();
  const int status = solveSystem(A, B, N, eps, method, solving, typed, reorder, history);
  return outputFailed() ? 1 : status;  // the failure itself was reported when it happened
}

// ---- The order of A·x = b's equations ---------------------------------------

// "Уравнения переставлены в порядке 2, 1, 3, ...": the order taken.
void sayOrderTaken(const int* order, int N) {
  writeText(kTextReordered);
  writeOrder(order, N);
  writeHeading(kTextReorderedWhy);
}


}  // namespace

// ---- Dialogue --------------------------------------------------------------

int runDialogue(const Solving& solving, History* history) {
  int N;
  double eps;
  Matrix A;
  Vector B;
  if (!readSizeAndPrecision(&N, &eps)) return reportInputEnded();
  if (!readMatrix(kTextFillMatrix, promptElement, N, A)) return reportInputEnded();
  echoMatrix(kTextYourMatrix, A, N);
  if (!readColumn(kTextFillFreeTerms, promptFreeTerm, N, B)) return reportInputEnded();
  return methodThenSolve(A, B, N, eps, solving, nullptr, nullptr, history);
}

// The zero is refused once the coefficients are echoed, before the user types
// the right-hand sides of a system that cannot be solved in this order. With
// reorder, a zero on the diagonal, or a form that fails the test, takes the
// order of dominance where there is one, as if typed so; the right-hand
// sides are still asked for in the order typed, as the user numbers them.
int runAxBDialogue(const Solving& solving, bool reorder, History* history) {
  int N;
  double eps;
  Matrix a;
  Vector b;
  if (!readSizeAndPrecision(&N, &eps)) return reportInputEnded();
  if (!readMatrix(kTextFillSystem, promptCoefficient, N, a)) return reportInputEnded();
  echoMatrix(kTextYourSystem, a, N);
  int order[kCapacity];
  const bool dominant = dominantOrder(a, N, order);
  const bool another = dominant && !keepsOrder(order, N);  // an order better than the one typed
  const int zero = zeroDiagonalRow(a, N);
  if (zero >= 0 && !(reorder && another)) {
    if (reorder) writeHeading(kTextNoDominantOrder);
    refuseZeroDiagonal(zero);
    if (!reorder && another) pointToOrder(order, N);
    return outputFailed() ? 1 : 0;
  }
  if (!readColumn(kTextFillRightSides, promptRightSide, N, b)) return reportInputEnded();
  const TypedSystem typed = {a, b};
  Matrix A;
  Vector B;
  // A zero on the diagonal got here only with an order to take; otherwise
  // the form as typed is tested first.
  bool taken = zero >= 0;
  toIterationForm(a, b, N, taken ? order : nullptr, A, B);
  if (!taken && reorder && !(matrixNorm(A, N, solving.norm) < 1)) {
    taken = another;
    if (taken) toIterationForm(a, b, N, order, A, B);
    else writeHeading(dominant ? kTextAlreadyDominant : kTextNoDominantOrder);
  }
  if (taken) sayOrderTaken(order, N);
  // An infinity could not have been typed, and meets the passes as NaN in
  // its row (0 * inf at A[i][i]), whose sign differs among CPUs.
  const int overflowed = overflowedRow(A, B, N);
  if (overflowed >= 0) {
    refuseOverflow(overflowed);
    return outputFailed() ? 1 : 0;
  }
  echoIterationForm(A, B, N);
  return methodThenSolve(A, B, N, eps, solving, &typed, !reorder && another ? order : nullptr, history);
}
