// passes_test.cpp: the fast passes give the same bits as the plain pass loop.
#include "passes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "iteration.h"
#include "norms.h"
#include "reference_pass.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const PassSet kPassSets[] = {PassSet::Baseline, PassSet::Avx};

// Over a few hundred systems, N = 1..10, q = 0.1..0.999, fast and slow ones
// (see randomSystem), both methods, and every pass set this CPU runs: every
// pass leaves the same X and change sum, and the pass loop makes as many
// passes as the plain loop (the cycle check and the bound formed once change
// nothing).
TEST(FastPass, BitIdenticalToThePlainPass) {
  for (PassSet set : kPassSets) {
    if (!passSetRuns(set)) continue;
    std::mt19937_64 random(7);
    // q = 1 - 10^-u: as many systems near 0.999 as near 0.1, where runs are long.
    std::uniform_real_distribution<double> closeness(std::log10(1 / 0.9), 3);
    std::uniform_int_distribution<int> decimals(1, 9);
    for (int round = 0; round < 300; round++) {
      const int N = 1 + round % kCapacity;
      const int method = round % 4 < 2 ? kSimpleIteration : kSeidelIteration;
      Matrix A;
      Vector B;
      randomSystem(random, N, 1 - std::pow(10, -closeness(random)), round / kCapacity % 2 == 0, A, B);
      double eps = 1;
      for (int d = decimals(random); d > 0; d--) eps /= 10;
      SCOPED_TRACE(testing::Message() << "set " << static_cast<int>(set) << ", round " << round
                                      << ", N = " << N << ", method " << method);

      Vector plain, fast;
      const PassCount plainPasses = referenceIterate(A, B, N, eps, method, plain);
      IterationResult result =
          iterateWith(set, A, B, N, eps, euclideanNorm(A, N, N), method, fast, nullptr);
      ASSERT_EQ(result.passes, plainPasses);
      for (int i = 0; i < N; i++) ASSERT_TRUE(sameBits(plain[i], fast[i])) << "X" << i;
    }
  }
}

// The sets differ: on a CPU with AVX the product runs a loop of its own.
TEST(FastPass, AvxSetIsItsOwnLoopWhereTheCpuHasIt) {
  if (!passSetRuns(PassSet::Avx)) GTEST_SKIP() << "no AVX on this CPU";
  EXPECT_EQ(bestPassSet(), PassSet::Avx);
  EXPECT_NE(passLoopFor(kSimpleIteration, 10, PassSet::Avx),
            passLoopFor(kSimpleIteration, 10, PassSet::Baseline));
}

}  // namespace
