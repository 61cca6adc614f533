// convergence.cpp: the verdict of the spectral radius, the a-priori count in pairs of doubles, the residual and the first pass.
#include "convergence.h"

#include <cmath>
#include <initializer_list>

#include "eigenvalues.h"

namespace {

// The norm whose test holds, other than tested: m, then l, then k.
bool normThatHolds(const Matrix A, int N, Norm tested, Norm* holds) {
  for (Norm norm : {Norm::Rows, Norm::Columns, Norm::Frobenius})
    if (norm != tested && matrixNorm(A, N, norm) < 1) {
      *holds = norm;
      return true;
    }
  return false;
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

// ---- The first pass ---------------------------------------------------------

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

