// passes_test.cpp: every pass loop the CPU runs gives the plain pass loop's
// pass count, ending and X, bit for bit.
#include "passes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "iteration.h"
#include "norms.h"
#include "reference_pass.h"

namespace {

// ---- The loops under test --------------------------------------------------

struct Candidate {
  std::string name;
  PassLoop loop;
};

// Every simple layout and every pass set the CPU runs, for one method and N.
std::vector<Candidate> candidates(int method, int N) {
  std::vector<Candidate> all;
  const struct { PassSet set; const char* name; } sets[] = {
      {PassSet::Baseline, "set Baseline"}, {PassSet::Avx, "set Avx"}, {PassSet::Avx2, "set Avx2"}};
  for (const auto& s : sets)
    if (passSetRuns(s.set)) all.push_back({s.name, passLoopFor(method, N, s.set)});
  if (method != kSimpleIteration) return all;
  const struct { SimpleLayout layout; const char* name; } layouts[] = {
      {SimpleLayout::Singles, "singles"}, {SimpleLayout::Pairs, "pairs"},
      {SimpleLayout::QuadsAvx, "quads-avx"}, {SimpleLayout::QuadsAvx2, "quads-avx2"}};
  for (const auto& l : layouts)
    if (layoutRuns(l.layout)) all.push_back({l.name, simpleLoopFor(N, l.layout)});
  return all;
}

// ---- The plain loop's verdict ----------------------------------------------

using Bits = std::array<std::uint64_t, kCapacity>;

Bits bitsOf(const Vector X, int N) {
  Bits bits = {};
  std::memcpy(bits.data(), X, sizeof(double) * N);
  return bits;
}

// Makes passes plain passes from X = B and checks that result is what they
// give: the same X, and the ending they call for (the stopping rule not met
// before the last pass; at it, met, or met by NaN, or else a repeat of an
// earlier X, or a stop asked for).
void expectPlainVerdict(const Matrix A, const Vector B, int N, double eps, int method,
                        const IterationResult& result, const Vector X) {
  const double bound = referenceBound(A, N, eps);
  Vector plain;
  for (int i = 0; i < N; i++) plain[i] = B[i];
  std::set<Bits> seen = {bitsOf(plain, N)};
  const bool cycled = result.ending == Ending::Cycled;
  double d = 0;
  for (PassCount k = 1; k <= result.passes; k++) {
    d = std::sqrt(referencePass(A, B, plain, N, method));
    if (k < result.passes) {
      ASSERT_TRUE(bound <= d) << "the plain loop ends at pass " << k << " of " << result.passes;
      if (cycled) seen.insert(bitsOf(plain, N));
    }
  }
  EXPECT_EQ(bitsOf(plain, N), bitsOf(X, N)) << "X after " << result.passes << " passes";
  switch (result.ending) {
    case Ending::Converged: EXPECT_LT(d, bound); break;
    case Ending::Overflowed: EXPECT_TRUE(std::isnan(d)); break;
    case Ending::Cycled:
      EXPECT_TRUE(bound <= d);
      EXPECT_TRUE(seen.count(bitsOf(plain, N))) << "no earlier X is repeated";
      break;
    case Ending::Interrupted: ADD_FAILURE() << "nothing asked the passes to stop"; break;
  }
}

// ---- Systems ---------------------------------------------------------------

struct System {
  std::string about;
  int N;
  int method;
  double eps;
  Matrix A;
  Vector B;
};

// A few hundred random systems, N = 1..10, q = 0.1..0.999, fast and slow
// (see randomSystem), both methods, eps from 1e-1 to 1e-9.
std::vector<System> randomSystems() {
  std::vector<System> systems;
  std::mt19937_64 random(7);
  // q = 1 - 10^-u: as many systems near 0.999 as near 0.1, where runs are long.
  std::uniform_real_distribution<double> closeness(std::log10(1 / 0.9), 3);
  std::uniform_int_distribution<int> decimals(1, 9);
  for (int round = 0; round < 300; round++) {
    System s;
    s.N = 1 + round % kCapacity;
    s.method = round % 4 < 2 ? kSimpleIteration : kSeidelIteration;
    randomSystem(random, s.N, 1 - std::pow(10, -closeness(random)), round / kCapacity % 2 == 0, s.A, s.B);
    s.eps = 1;
    for (int d = decimals(random); d > 0; d--) s.eps /= 10;
    s.about = "random system " + std::to_string(round);
    systems.push_back(s);
  }
  return systems;
}

// Systems whose runs end otherwise, or where the quick test stands aside,
// for every N and both methods: row 0 alone carries A (A[0][0] = a), the
// other rows only their free terms.
std::vector<System> edgeSystems() {
  const struct {
    const char* about;
    double a, b0, eps;
  } kinds[] = {
      // X0 = 1e10 - X0/2 settles into a repeat of two doubles 9.5e-7 apart.
      {"an exact cycle", -0.5, 1e10, 1e-9},
      {"an overflow", 0.5, 1e308, 1e-3},
      // A bound below 2^-500: the in-order sum decides every pass.
      {"a tiny bound", 0.99, 1, 1e-300},
      // A bound above 2^500 (q = 1e-160): the same.
      {"a huge bound", 1e-160, 1, 1},
  };
  std::vector<System> systems;
  for (const auto& kind : kinds)
    for (int N = 1; N <= kCapacity; N++)
      for (int method : {kSimpleIteration, kSeidelIteration}) {
        System s;
        s.about = std::string(kind.about) + ", N = " + std::to_string(N) + ", method " + std::to_string(method);
        s.N = N;
        s.method = method;
        s.eps = kind.eps;
        for (int i = 0; i < N; i++) {
          for (int j = 0; j < N; j++) s.A[i][j] = 0;
          s.B[i] = 1 + i;
        }
        s.A[0][0] = kind.a;
        s.B[0] = kind.b0;
        systems.push_back(s);
      }
  return systems;
}

// ---- The table -------------------------------------------------------------

void expectAllAgree(const System& s) {
  SCOPED_TRACE(s.about);
  const double q = euclideanNorm(s.A, s.N, s.N);
  bool first = true;
  IterationResult agreed = {};
  Vector agreedX;
  for (const Candidate& c : candidates(s.method, s.N)) {
    SCOPED_TRACE(c.name);
    Vector X;
    const IterationResult result = runLoop(c.loop, s.A, s.B, s.eps, q, X, nullptr);
    if (first) {
      expectPlainVerdict(s.A, s.B, s.N, s.eps, s.method, result, X);
      agreed = result;
      for (int i = 0; i < s.N; i++) agreedX[i] = X[i];
      first = false;
      continue;
    }
    ASSERT_EQ(result.passes, agreed.passes);
    ASSERT_EQ(result.ending, agreed.ending);
    ASSERT_EQ(bitsOf(X, s.N), bitsOf(agreedX, s.N));
  }
}

TEST(PassLoops, BitIdenticalToThePlainLoopOnRandomSystems) {
  for (const System& s : randomSystems()) {
    expectAllAgree(s);
    if (HasFatalFailure()) return;
  }
}

TEST(PassLoops, BitIdenticalToThePlainLoopWhereRunsEndOtherwise) {
  const std::vector<System> systems = edgeSystems();
  for (const System& s : systems) {
    expectAllAgree(s);
    if (HasFatalFailure()) return;
  }
  // Each kind ends as it is meant to, so the table covers what it says.
  const Ending expected[] = {Ending::Cycled, Ending::Overflowed, Ending::Converged, Ending::Converged};
  for (size_t k = 0; k < systems.size(); k++) {
    const System& s = systems[k];
    Vector X;
    EXPECT_EQ(iterate(s.A, s.B, s.N, s.eps, euclideanNorm(s.A, s.N, s.N), s.method, X, nullptr).ending,
              expected[k / (2 * kCapacity)])
        << s.about;
  }
}

// The plain loop with a bound given as it is, for at most limit passes;
// 0 when the rule is not met by then.
PassCount plainPassesTo(const Matrix A, const Vector B, int N, double bound, int method, Vector X,
                        PassCount limit) {
  for (int i = 0; i < N; i++) X[i] = B[i];
  for (PassCount passes = 1; passes <= limit; passes++)
    if (!(bound <= std::sqrt(referencePass(A, B, X, N, method)))) return passes;
  return 0;
}

// The stopping rule at its edge: the bound set to a pass's own d, or to the
// next double above it, where any other order of the change sum, or a quick
// test that guessed, would decide that pass the other way.
TEST(PassLoops, StopWhereTheBoundFallsOnAPassOwnChange) {
  std::vector<System> systems = randomSystems();
  systems.resize(120);
  for (const System& s : systems) {
    SCOPED_TRACE(s.about);
    Vector X;
    for (int i = 0; i < s.N; i++) X[i] = s.B[i];
    double d[31];
    for (int k = 1; k <= 30; k++) d[k] = std::sqrt(referencePass(s.A, s.B, X, s.N, s.method));
    for (int k : {3, 12, 30}) {
      if (!(d[k] > 0)) continue;
      for (double bound : {d[k], std::nextafter(d[k], INFINITY)}) {
        Vector plain;
        const PassCount passes = plainPassesTo(s.A, s.B, s.N, bound, s.method, plain, 40);
        if (passes == 0) continue;  // d rose again after pass k
        for (const Candidate& c : candidates(s.method, s.N)) {
          Vector fast;
          const IterationResult result = c.loop(s.A, s.B, fast, bound, nullptr);
          ASSERT_EQ(result.passes, passes) << c.name << ", bound " << bound << " at pass " << k;
          ASSERT_EQ(bitsOf(fast, s.N), bitsOf(plain, s.N)) << c.name;
        }
      }
    }
  }
}

// The product runs the widest layout where it pays: on a CPU with AVX2 its
// simple loop at N = 10 is the AVX2 one, not the baseline's.
TEST(PassLoops, ProductTakesTheAvx2LoopWhereTheCpuHasIt) {
  if (!passSetRuns(PassSet::Avx2)) GTEST_SKIP() << "no AVX2 on this CPU";
  EXPECT_EQ(bestPassSet(), PassSet::Avx2);
  EXPECT_EQ(passLoopFor(kSimpleIteration, 10, bestPassSet()), simpleLoopFor(10, SimpleLayout::QuadsAvx2));
  EXPECT_NE(passLoopFor(kSimpleIteration, 10, PassSet::Avx2), passLoopFor(kSimpleIteration, 10, PassSet::Baseline));
}

}  // namespace
