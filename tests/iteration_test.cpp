// iteration_test.cpp: the passes against first principles, and a request to stop them.
#include "iteration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <random>

#include "history_file_fixture.h"
#include "interrupt.h"
#include "iteration_plan.h"
#include "norms.h"
#include "reference_pass.h"

namespace {

// X* with (I - A) X* = B, by Gaussian elimination with partial pivoting in
// long double: nothing shared with the iteration.
void exactSolution(const Matrix A, const Vector B, int N, long double* X) {
  long double M[kCapacity][kCapacity + 1];
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) M[i][j] = (i == j ? 1.0L : 0.0L) - A[i][j];
    M[i][N] = B[i];
  }
  for (int c = 0; c < N; c++) {
    int pivot = c;
    for (int r = c + 1; r < N; r++)
      if (std::fabs(M[r][c]) > std::fabs(M[pivot][c])) pivot = r;
    for (int k = 0; k <= N; k++) std::swap(M[c][k], M[pivot][k]);
    for (int r = c + 1; r < N; r++) {
      const long double f = M[r][c] / M[c][c];
      for (int k = c; k <= N; k++) M[r][k] -= f * M[c][k];
    }
  }
  for (int r = N - 1; r >= 0; r--) {
    long double s = M[r][N];
    for (int k = r + 1; k < N; k++) s -= M[r][k] * X[k];
    X[r] = s / M[r][r];
  }
}

// The stopping rule promises ||X* - X|| < eps once the passes end.
TEST(Iterate, EndsWithinEpsOfTheExactSolution) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> norm(0.05, 0.95);
  const double precisions[] = {1e-2, 1e-5, 1e-9};
  for (int round = 0; round < 40; round++) {
    const int N = 1 + round % kCapacity;
    Matrix A;
    Vector B;
    randomSystem(random, N, norm(random), round / kCapacity % 2 == 0, A, B);
    long double exact[kCapacity];
    exactSolution(A, B, N, exact);
    for (double eps : precisions)
      for (int method : {kSimpleIteration, kSeidelIteration}) {
        Vector X;
        IterationResult result = iterate(A, B, N, eps, euclideanNorm(A, N, N), method, Norm::Frobenius, B, X, nullptr, nullptr);
        long double distance = 0;
        for (int i = 0; i < N; i++) distance += (X[i] - exact[i]) * (X[i] - exact[i]);
        EXPECT_EQ(result.ending, Ending::BoundMet);
        EXPECT_LT(std::sqrt(distance), eps)
            << "N = " << N << ", method " << method << ", eps " << eps << ", round " << round;
      }
  }
}

// A signal caught during the passes ends them after the stretch it came in,
// on its multiple of the stretch, also where a history's full hold of rows ends
// the stretches early (every 32 passes from the first). (Windows has no
// signal to raise here; its Ctrl+C is met on Wine's console.)
#if !defined(_WIN32)
TEST(Iterate, SignalEndsAsInterrupted) {
  for (bool traced : {false, true}) {
    SCOPED_TRACE(traced ? "with a history" : "without a history");
    Matrix A = {{0.999999999999}};
    Vector B = {1};
    HistoryIntoFile into;
    ASSERT_TRUE(into.ready());
    interruptsCatch();
    raise(SIGTERM);
    Vector X;
    IterationResult result =
        iterate(A, B, 1, 0.1, A[0][0], kSimpleIteration, Norm::Frobenius, B, X, nullptr, traced ? &into.history : nullptr);
    EXPECT_EQ(interruptsRelease(), SIGTERM);
    interruptsFinish(0);  // the handlers go, and the test lives on
    EXPECT_EQ(interruptSignal(), 0);
    EXPECT_EQ(result.ending, Ending::Interrupted);
    EXPECT_EQ(result.passes, stretchOf(1));
  }
}
#endif

// q = 0: the bound is infinite and one pass settles it.
TEST(Iterate, ZeroMatrixTakesOnePass) {
  Matrix A = {};
  Vector B = {3, 4};
  Vector X;
  IterationResult result = iterate(A, B, 2, 0.1, 0, kSimpleIteration, Norm::Frobenius, B, X, nullptr, nullptr);
  EXPECT_EQ(result.passes, 1);
  EXPECT_EQ(X[0], 3);
  EXPECT_EQ(X[1], 4);
}

}  // namespace
