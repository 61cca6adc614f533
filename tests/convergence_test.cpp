// convergence_test.cpp: the a-priori count, the residual and the verdict on a refused system, each against values worked out apart.
#include "convergence.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---- The a-priori count -------------------------------------------------------

struct CountCase {
  double q, first, eps;
  PassCount K;
  const char* about;
};

// Small cases by hand; larger ones by K = ceil(ln(eps (1 - q) / first) / ln q).
const CountCase kCountCases[] = {
    {0.5, 1, 0.01, 8, "0.5^(k-1) < 0.01 from k = 8 (0.0078)"},
    {0.5, 0.5, 1, 1, "a bound exactly eps is not below it"},
    {0.5, 0.001, 0.01, 0, "the first change alone within eps/(1 - q)"},
    {0, 1, 0.1, 1, "q = 0: one pass is exact"},
    {0, 0.05, 0.1, 0, "q = 0, a first change below eps"},
    {0.9, 0, 1e-9, 0, "no change at all"},
    {0.46904157598234303, 0.58309518948453010, 1e-3, 10, "the README's 2 x 2 by simple iteration: 9.25"},
    {0.999, 1, 1e-9, 27618, "ln(1e-12) / ln(0.999) = 27617.6"},
    {0.999999999, 2, 1e-9, 42139680054, "ln(5e-19) / ln(1 - 1e-9), some 4.2e10"},
    {0.5, NAN, 0.1, -1, "a first change that is not a number"},
    {0.5, INFINITY, 0.1, -1, "an infinite first change"},
};

TEST(APrioriCount, LeastKWhoseBoundIsBelowEps) {
  for (const CountCase& c : kCountCases) {
    EXPECT_EQ(aPrioriCount(c.q, c.first, c.eps), c.K) << c.about;
    if (c.K > 2 && c.q > 0.9) {  // the logarithms agree, far from an exact boundary
      const long double k =
          std::log(static_cast<long double>(c.eps) * (1 - c.q) / c.first) / std::log1p(static_cast<long double>(c.q) - 1);
      EXPECT_EQ(c.K, static_cast<PassCount>(std::ceil(k))) << c.about;
    }
  }
}

// ---- The residual ---------------------------------------------------------------

struct ResidualCase {
  const char* about;
  bool typed;
  Matrix A;  // the form, or the system as typed
  Vector B;
  Vector X;
  double m, l, k;
};

// Values exact in doubles: r = b - a x = (-2, -0.5) for a = [[4, 1], [1, 3]],
// b = a (1, 2), x = (1.5, 2); r = X - (AX + B) = (0, -0.25) for the form.
const ResidualCase kResidualCases[] = {
    {"b - ax of the system as typed", true, {{4, 1}, {1, 3}}, {6, 7}, {1.5, 2}, 2, 2.5, 2.0615528128088303},
    {"at its solution", true, {{4, 1}, {1, 3}}, {6, 7}, {1, 2}, 0, 0, 0},
    {"X - (AX + B) of the form", false, {{0.5, 0}, {0, 0.25}}, {1, 1}, {2, 1}, 0.25, 0.25, 0.25},
};

TEST(ResidualLength, InEachNormOfTheSystemAsTyped) {
  for (const ResidualCase& c : kResidualCases) {
    const TypedSystem typed = {c.A, c.B};
    const Matrix form = {{0.5, 0}, {0, 0.25}};  // never read for a typed system's residual
    for (Norm norm : {Norm::Rows, Norm::Columns, Norm::Frobenius}) {
      const RunFacts run = {c.typed ? form : c.A, c.B, 2, 0.01, 1, norm, 0.5, c.B, c.X, 1, 0,
                            c.typed ? &typed : nullptr};
      const double expected = norm == Norm::Rows ? c.m : norm == Norm::Columns ? c.l : c.k;
      EXPECT_EQ(residualLength(run), expected) << c.about << ", norm " << static_cast<int>(norm);
    }
  }
}

// ---- The verdict --------------------------------------------------------------

struct VerdictCase {
  const char* about;
  int N;
  Matrix A;
  int method;
  Norm tested;
  Outcome outcome;
  Norm holds;  // for ConvergesByNorm
};

const VerdictCase kVerdictCases[] = {
    {"dominant: rho 0.9, m holds", 3, {{0, 0.45, 0.45}, {0.45, 0, 0.45}, {0.45, 0.45, 0}}, 1, Norm::Frobenius,
     Outcome::ConvergesByNorm, Norm::Rows},
    {"the m test refused, l holds", 2, {{0.9, 0.9}, {0, 0}}, 1, Norm::Rows, Outcome::ConvergesByNorm,
     Norm::Columns},
    {"m and l exactly 1, k 0.87 holds", 2, {{0.5, 0.5}, {0.5, 0}}, 2, Norm::Columns, Outcome::ConvergesByNorm,
     Norm::Frobenius},
    {"rho(A) 1.41: simple iteration diverges", 2, {{0.7, -1.7}, {1.0, 0.4}}, 1, Norm::Frobenius,
     Outcome::Diverges, Norm::Frobenius},
    {"the same by Seidel: 0.53, yet no norm below 1", 2, {{0.7, -1.7}, {1.0, 0.4}}, 2, Norm::Frobenius,
     Outcome::ConvergesUnbounded, Norm::Frobenius},
    {"rho(A) 0.76 with no norm below 1", 2, {{-0.9, -1.7}, {1.4, 2.0}}, 1, Norm::Frobenius,
     Outcome::ConvergesUnbounded, Norm::Frobenius},
    {"the same by Seidel: 2.13 diverges", 2, {{-0.9, -1.7}, {1.4, 2.0}}, 2, Norm::Frobenius, Outcome::Diverges,
     Norm::Frobenius},
    {"A = [[1]]: rho exactly 1 does not converge", 1, {{1}}, 1, Norm::Frobenius, Outcome::Diverges,
     Norm::Frobenius},
    {"a number past the doubles' range", 2, {{1e308, 1e308}, {1e308, 1e308}}, 1, Norm::Frobenius,
     Outcome::Unknown, Norm::Frobenius},
};

TEST(JudgeRefused, TheSpectralRadiusDecidesAndANormThatHoldsIsNamed) {
  for (const VerdictCase& c : kVerdictCases) {
    const Verdict verdict = judgeRefused(c.A, c.N, c.method, c.tested);
    EXPECT_EQ(verdict.method, c.method) << c.about;
    EXPECT_EQ(verdict.outcome, c.outcome) << c.about << ": rho " << verdict.radius;
    if (c.outcome == Outcome::ConvergesByNorm) {
      EXPECT_EQ(verdict.holds, c.holds) << c.about;
    }
  }
}

}  // namespace
