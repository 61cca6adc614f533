// norm_loops_test.cpp: runs in the m- and l-norms held to a plain model of their rule, bit for bit: the count, X and the history's d.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "history_file_fixture.h"
#include "history_rows.h"
#include "iteration.h"
#include "norms.h"

namespace {

// The rule as a textbook states it, written apart from the product's code:
// X_0 = start; each pass Y_i = B_i + A_i0 X_0 + A_i1 X_1 + ... (Seidel's with
// the new values above i), d = max_i |X_i - Y_i| (m; a NaN term makes d NaN)
// or the sum of them from i = 0 (l); passes go on while
// ((1 - q) eps) / q <= d.
struct Model {
  PassCount passes = 0;
  Vector X = {};
  std::vector<double> changes;  // d of every pass
};

Model modelRun(const Matrix A, const Vector B, int N, double eps, int method, Norm norm, bool fromZero) {
  Model m;
  const double q = norm == Norm::Rows ? rowSumNorm(A, N, N) : columnSumNorm(A, N, N);
  const double bound = ((1 - q) * eps) / q;
  for (int i = 0; i < N; i++) m.X[i] = fromZero ? 0 : B[i];
  double d;
  do {
    Vector old;
    for (int i = 0; i < N; i++) old[i] = m.X[i];
    Vector Y;
    for (int i = 0; i < N; i++) {
      double y = B[i];
      for (int j = 0; j < N; j++) y = A[i][j] * (method == kSeidelIteration ? m.X[j] : old[j]) + y;
      Y[i] = y;
      if (method == kSeidelIteration) m.X[i] = y;
    }
    bool notANumber = false;
    d = 0;
    for (int i = 0; i < N; i++) {
      const double t = std::fabs(old[i] - Y[i]);
      notANumber = notANumber || std::isnan(t);
      if (norm == Norm::Rows) d = t > d ? t : d;
      else d = t + d;
    }
    if (notANumber) d = NAN;
    for (int i = 0; i < N; i++) m.X[i] = Y[i];
    m.passes++;
    m.changes.push_back(d);
  } while (bound <= d);
  return m;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct NormSystem {
  std::string about;
  int N;
  Norm norm;
  Matrix A;
  Vector B;
};

// Systems that the Euclidean test refuses and the chosen norm's admits.
std::vector<NormSystem> normSystems() {
  std::vector<NormSystem> systems = {
      {"0.45 off the diagonal: m and l 0.9, k 1.10", 3, Norm::Rows,
       {{0, 0.45, 0.45}, {0.45, 0, 0.45}, {0.45, 0.45, 0}}, {1, 1, 1}},
      {"the same by columns", 3, Norm::Columns, {{0, 0.45, 0.45}, {0.45, 0, 0.45}, {0.45, 0.45, 0}}, {1, -2, 3}},
      {"rows alone: m 0.9, l 1.8", 2, Norm::Rows, {{0.9, 0}, {0.9, 0}}, {1, 1}},
      {"columns alone: l 0.9, m 1.8", 2, Norm::Columns, {{0.9, 0.9}, {0, 0}}, {1, 1}},
      {"slow by rows: m 0.999", 4, Norm::Rows,
       {{0.3, -0.3, 0.2, 0.199}, {0.25, 0.25, 0.25, 0.249}, {-0.5, 0.4, 0, 0.099}, {0.999, 0, 0, 0}},
       {1, 2, 3, 4}},
  };
  // Random matrices scaled to a norm below 1 in rows or columns, each row
  // with one large element in a column of its own (so that the Frobenius
  // norm is 1 or more) and small ones beside it.
  std::mt19937_64 random(39);
  std::uniform_real_distribution<double> small(-0.1, 0.1), large(0.6, 1), term(-5, 5), norm(0.5, 0.99);
  for (int N = 2; N <= kCapacity; N++)
    for (Norm kind : {Norm::Rows, Norm::Columns}) {
      // Built in steps: GCC 12 for i686 warns, wrongly, of a literal joined with a string in one expression.
      std::string about = "random, N = ";
      about += std::to_string(N);
      NormSystem s = {about, N, kind, {}, {}};
      std::vector<int> columns(N);
      for (int i = 0; i < N; i++) columns[i] = i;
      std::shuffle(columns.begin(), columns.end(), random);
      for (int i = 0; i < N; i++) {
        for (int j = 0; j < N; j++) s.A[i][j] = small(random);
        s.A[i][columns[i]] = large(random) * (term(random) < 0 ? -1 : 1);
        s.B[i] = term(random);
      }
      const double scale = norm(random) / matrixNorm(s.A, N, kind);
      for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++) s.A[i][j] *= scale;
      if (euclideanNorm(s.A, N, N) >= 1) systems.push_back(s);
    }
  return systems;
}

TEST(NormLoops, CountAndXAreTheModelsToTheBit) {
  const std::vector<NormSystem> systems = normSystems();
  ASSERT_GE(systems.size(), 15u);
  for (const NormSystem& s : systems)
    for (int method : {kSimpleIteration, kSeidelIteration})
      for (bool fromZero : {false, true})
        for (double eps : {1e-3, 1e-9}) {
          SCOPED_TRACE(testing::Message() << s.about << (s.norm == Norm::Rows ? ", m" : ", l") << ", method "
                                          << method << (fromZero ? ", from 0" : "") << ", eps " << eps);
          ASSERT_GE(euclideanNorm(s.A, s.N, s.N), 1);  // only the chosen norm admits it
          const Model model = modelRun(s.A, s.B, s.N, eps, method, s.norm, fromZero);
          const Vector zero = {};
          Vector X;
          const IterationResult result = iterate(s.A, s.B, s.N, eps, matrixNorm(s.A, s.N, s.norm), method, s.norm,
                                                 fromZero ? zero : s.B, X, nullptr, nullptr);
          EXPECT_EQ(result.passes, model.passes);
          EXPECT_EQ(result.ending, Ending::BoundMet);
          EXPECT_TRUE(sameBits(result.change, model.changes.back()));
          for (int i = 0; i < s.N; i++) EXPECT_TRUE(sameBits(X[i], model.X[i])) << "X" << i;
        }
}

// The history's d column is the norm's d, pass by pass.
TEST(NormLoops, HistoryHoldsTheNormsChange) {
  for (const NormSystem& s : normSystems())
    for (int method : {kSimpleIteration, kSeidelIteration}) {
      SCOPED_TRACE(testing::Message() << s.about << ", method " << method);
      HistoryIntoFile into;
      ASSERT_TRUE(into.ready());
      Vector X;
      const double eps = 1e-6;
      const IterationResult result = iterate(s.A, s.B, s.N, eps, matrixNorm(s.A, s.N, s.norm), method, s.norm,
                                             s.B, X, nullptr, &into.history);
      const std::vector<HistoryRow> rows = historyRows(into.text());
      const Model model = modelRun(s.A, s.B, s.N, eps, method, s.norm, false);
      ASSERT_EQ(static_cast<PassCount>(rows.size()), result.passes);  // every pass, up to 10 000
      for (size_t k = 0; k < rows.size(); k++)
        ASSERT_TRUE(sameBits(rows[k].change, model.changes[k])) << "d of pass " << k + 1;
    }
}

// Iterates that overflow end as overflowed in every norm: the m-norm's
// largest change must not pass a NaN over for a small one.
TEST(NormLoops, OverflowEndsTheRunInEveryNorm) {
  const Matrix A = {{0.9, 0}, {0, 0.1}};
  const Vector B = {1e308, 1};
  for (Norm norm : {Norm::Rows, Norm::Columns, Norm::Frobenius})
    for (int method : {kSimpleIteration, kSeidelIteration}) {
      Vector X;
      const IterationResult result =
          iterate(A, B, 2, 0.1, matrixNorm(A, 2, norm), method, norm, B, X, nullptr, nullptr);
      EXPECT_EQ(result.ending, Ending::Overflowed) << static_cast<int>(norm) << " " << method;
      // Seidel's second row meets the infinity at once: 0 * inf is NaN.
      EXPECT_EQ(result.passes, method == kSeidelIteration ? 1 : 2);
    }
}

}  // namespace
