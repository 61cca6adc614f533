// passes_test.cpp: every way the passes can run (each layout the CPU runs, the
// product's plan, a switch of layout mid-run) gives the plain pass loop's pass
// count, ending and X, bit for bit, and so does the history each writes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "history_file_fixture.h"
#include "history_rows.h"
#include "iteration_plan.h"
#include "layout_names.h"
#include "norms.h"
#include "reference_pass.h"

namespace {

// ---- The ways under test ---------------------------------------------------

// A clock for the layouts' trial under which every stretch of the last
// layout takes a second, and of any other two: the last one wins. It keeps
// the layout of the last stretch it timed.
struct TrialClock {
  SimpleLayout last;
  double now;
  SimpleLayout running;
};
TrialClock trialClock;

double favourTheLast(SimpleLayout running) {
  trialClock.now += running == trialClock.last ? 1 : 2;
  trialClock.running = running;
  return trialClock.now;
}

struct Way {
  std::string name;
  Plan plan;
  bool switches;  // to the last layout that runs, once its trial has passed
};

std::vector<SimpleLayout> layoutsThatRun() {
  std::vector<SimpleLayout> running;
  for (SimpleLayout layout : kLayouts)
    if (layoutRuns(layout)) running.push_back(layout);
  return running;
}

// The product's plan; for simple iteration also every layout alone, and a
// run that starts with single rows and switches to the last layout after a
// trial from the first stretch on of one untimed and one timed stretch each
// (the trial clock set afresh).
std::vector<Way> ways(int method, int N) {
  std::vector<Way> all = {{"product", productPlan(method, N), false}};
  if (method != kSimpleIteration) return all;
  const std::vector<SimpleLayout> running = layoutsThatRun();
  for (SimpleLayout layout : running) all.push_back({layoutName(layout), {layout, kNever, 0, 1, nullptr}, false});
  trialClock = {running.back(), 0, SimpleLayout::Singles};
  all.push_back({"singles, then the last layout", {SimpleLayout::Singles, 0, 1, 1, favourTheLast}, true});
  return all;
}

// One warm-up turn and one timed one for each layout, each a stretch long
// on the clock above, from the first stretch on.
PassCount trialEnd(int N) { return 2 * static_cast<PassCount>(layoutsThatRun().size()) * stretchOf(N); }

// ---- The plain loop's verdict ----------------------------------------------

using Bits = std::array<std::uint64_t, kCapacity>;

Bits bitsOf(const Vector X, int N) {
  Bits bits = {};
  std::memcpy(bits.data(), X, sizeof(double) * N);
  return bits;
}

// The same double bit for bit, or both NaN: a history writes "nan" for every one.
bool sameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

// Makes passes plain passes from X = B and checks that result is what they
// give: the same X, and the ending they call for (the stopping rule not met
// before the last pass; at it, met, or met by NaN, or else a repeat of an
// earlier X).
void expectPlainVerdict(const Matrix A, const Vector B, int N, double bound, int method,
                        const IterationResult& result, const Vector X) {
  Vector plain;
  for (int i = 0; i < N; i++) plain[i] = B[i];
  double d = 0;
  for (PassCount k = 1; k <= result.passes; k++) {
    d = std::sqrt(referencePass(A, B, plain, N, method));
    if (k < result.passes) {
      ASSERT_TRUE(bound <= d) << "the plain loop ends at pass " << k << " of " << result.passes;
    }
  }
  EXPECT_EQ(bitsOf(plain, N), bitsOf(X, N)) << "X after " << result.passes << " passes";
  switch (result.ending) {
    case Ending::BoundMet: EXPECT_LT(d, bound); break;
    case Ending::Overflowed: EXPECT_TRUE(std::isnan(d)); break;
    case Ending::Cycled: {
      EXPECT_TRUE(bound <= d);
      // The last X is one of the X before it: the passes again, to find it.
      Vector again;
      for (int i = 0; i < N; i++) again[i] = B[i];
      bool repeated = bitsOf(again, N) == bitsOf(plain, N);
      for (PassCount k = 1; k < result.passes && !repeated; k++) {
        referencePass(A, B, again, N, method);
        repeated = bitsOf(again, N) == bitsOf(plain, N);
      }
      EXPECT_TRUE(repeated) << "no earlier X is repeated";
      break;
    }
    default: ADD_FAILURE() << "the passes ended as nothing could end them"; break;
  }
}

// ---- The history -----------------------------------------------------------

// The history's rows are the plain loop's X, d and bound, bit for bit, at
// the passes due, and the last row is the last pass.
void expectPlainHistory(const Matrix A, const Vector B, int N, double bound, int method,
                        const IterationResult& result, const std::string& text) {
  std::string header;
  const std::vector<HistoryRow> rows = historyRows(text, &header);
  std::string expected = "k";
  for (int i = 1; i <= N; i++) expected += ",x" + std::to_string(i);
  EXPECT_EQ(header, expected + ",d,bound\n");
  ASSERT_FALSE(rows.empty());
  Vector plain;
  for (int i = 0; i < N; i++) plain[i] = B[i];
  size_t next = 0;
  PassCount due = 1;
  for (PassCount k = 1; k <= result.passes && next < rows.size(); k++) {
    const double d = std::sqrt(referencePass(A, B, plain, N, method));
    if (k != due && k != result.passes) continue;
    const HistoryRow& row = rows[next++];
    ASSERT_EQ(row.pass, k);
    ASSERT_EQ(static_cast<int>(row.X.size()), N);
    for (int i = 0; i < N; i++) ASSERT_TRUE(sameDouble(row.X[i], plain[i])) << "X" << i << " of pass " << k;
    ASSERT_TRUE(sameDouble(row.change, d)) << "d of pass " << k << ": " << row.change << " " << d;
    ASSERT_EQ(row.bound, bound);
    due = rowDueAfter(k);
  }
  EXPECT_EQ(next, rows.size());
  EXPECT_EQ(rows.back().pass, result.passes);
}

// ---- Systems ---------------------------------------------------------------

struct System {
  std::string about;
  int N;
  int method;
  double bound;
  Matrix A;
  Vector B;
};

double boundOf(const Matrix A, int N, double eps) { return referenceBound(A, N, eps); }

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
    double eps = 1;
    for (int d = decimals(random); d > 0; d--) eps /= 10;
    s.bound = boundOf(s.A, s.N, eps);
    s.about = "random system " + std::to_string(round);
    systems.push_back(s);
  }
  return systems;
}

// Row 0 alone carries A (A[0][0] = a), the other rows only their free terms.
System rowZeroSystem(const std::string& about, int N, int method, double a, double b0, double eps) {
  System s;
  s.about = about + ", N = " + std::to_string(N) + ", method " + std::to_string(method);
  s.N = N;
  s.method = method;
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) s.A[i][j] = 0;
    s.B[i] = 1 + i;
  }
  s.A[0][0] = a;
  s.B[0] = b0;
  s.bound = boundOf(s.A, N, eps);
  return s;
}

struct EdgeKind {
  const char* about;
  double a, b0, eps;
  Ending ending;
};

// Runs that end otherwise, or where the quick test stands aside, for every
// N and both methods.
const EdgeKind kEdgeKinds[] = {
    // X0 = 1e10 - X0/2 settles into a repeat of two doubles 9.5e-7 apart.
    {"an exact cycle", -0.5, 1e10, 1e-9, Ending::Cycled},
    {"an overflow", 0.5, 1e308, 1e-3, Ending::Overflowed},
    // A bound below 2^-500: the in-order sum decides every pass.
    {"a tiny bound", 0.99, 1, 1e-300, Ending::BoundMet},
    // A bound above 2^500 (q = 1e-160): the same.
    {"a huge bound", 1e-160, 1, 1, Ending::BoundMet},
};

// A = -I: the first pass's change terms are B[i]^2, and the bound is the
// double just above its in-order d, so the pass ends the run. The sum in the
// order of the pairs' or the fours' quick test rounds up past fl(bound^2):
// a quick test without its margin would let the pass go on (and then find
// X repeating at pass 8).
struct MarginCase {
  int N;
  const char* layout;
  std::vector<double> B;
  double bound;
};

const MarginCase kMarginCases[] = {
    {4, "pairs", {1.7446731189885205, 1.5398448791073598, 0.91381610939999458, 0.56301526564901805},
     2.5626261168939704},
    {6, "pairs",
     {1.1104911620870503, 0.90883170073871422, 0.95404773558316047, 0.62896046455628463, 1.3104926293399013,
      1.0145213457833147},
     2.4721667665615685},
    {10, "pairs",
     {1.2096512607911794, 1.3889969678499832, 0.80414092000569859, 1.4757437393850963, 0.660775820970674,
      1.4665580290876821, 1.6397833766859429, 1.1164996583290736, 0.65707586076142155, 1.4544418147035165},
     3.909866849383874},
    {4, "quads", {1.9467577449737528, 1.0213139414131944, 1.2443502302472749, 0.75024847957817897},
     2.6351903462873532},
    {8, "quads",
     {1.4018476158132245, 1.0868229373666249, 1.3466702439838607, 1.9049032391608274, 1.6163470265751891,
      1.2276259585073999, 1.1053927382350741, 1.2848035550822274},
     3.9472515016095486},
    {10, "quads",
     {1.1210658882688134, 1.098430800242217, 1.7522331520616838, 1.7653707503003224, 0.6267312939766706,
      0.96717372557771908, 1.7242580841879016, 0.5303069589160111, 0.92992244633245602, 1.1445532558002967},
     3.9252337901552163},
};

// A slow cycle: half a million passes before X0 repeats, the history's rows
// thinned out long before; at the smallest and the largest size.
const EdgeKind kSlowCycle = {"a slow exact cycle", -0.9999, 1000, 1e-9, Ending::Cycled};

std::vector<System> edgeSystems() {
  std::vector<System> systems;
  for (const EdgeKind& kind : kEdgeKinds)
    for (int N = 1; N <= kCapacity; N++)
      for (int method : {kSimpleIteration, kSeidelIteration})
        systems.push_back(rowZeroSystem(kind.about, N, method, kind.a, kind.b0, kind.eps));
  for (int N : {1, kCapacity})
    for (int method : {kSimpleIteration, kSeidelIteration})
      systems.push_back(rowZeroSystem(kSlowCycle.about, N, method, kSlowCycle.a, kSlowCycle.b0, kSlowCycle.eps));
  for (const MarginCase& c : kMarginCases) {
    System s;
    s.about = std::string("the quick test's margin, ") + c.layout + ", N = " + std::to_string(c.N);
    s.N = c.N;
    s.method = kSimpleIteration;
    s.bound = c.bound;
    for (int i = 0; i < c.N; i++) {
      for (int j = 0; j < c.N; j++) s.A[i][j] = i == j ? -1 : 0;
      s.B[i] = c.B[i];
    }
    systems.push_back(s);
  }
  return systems;
}

// ---- The tables ------------------------------------------------------------

// Runs s every way; the first is held to the plain loop, the others to it.
// Returns the product's result.
IterationResult expectAllAgree(const System& s) {
  SCOPED_TRACE(s.about);
  IterationResult agreed = {};
  Vector agreedX;
  bool first = true;
  for (const Way& way : ways(s.method, s.N)) {
    SCOPED_TRACE(way.name);
    Vector X;
    const IterationResult result = iterateWith(way.plan, s.A, s.B, s.N, s.bound, s.method, Norm::Frobenius, s.B, X, nullptr, nullptr);
    if (way.switches && result.passes > trialEnd(s.N)) {
      EXPECT_EQ(trialClock.running, layoutsThatRun().back());
    }
    if (first) {
      expectPlainVerdict(s.A, s.B, s.N, s.bound, s.method, result, X);
      agreed = result;
      for (int i = 0; i < s.N; i++) agreedX[i] = X[i];
      first = false;
      continue;
    }
    EXPECT_EQ(result.passes, agreed.passes);
    EXPECT_EQ(result.ending, agreed.ending);
    EXPECT_EQ(bitsOf(X, s.N), bitsOf(agreedX, s.N));
  }
  return agreed;
}

TEST(PassLoops, BitIdenticalToThePlainLoopOnRandomSystems) {
  for (const System& s : randomSystems()) {
    expectAllAgree(s);
    if (HasFailure()) return;
  }
}

TEST(PassLoops, BitIdenticalToThePlainLoopWhereRunsEndOtherwise) {
  const std::vector<System> systems = edgeSystems();
  const size_t kinds = sizeof kEdgeKinds / sizeof kEdgeKinds[0], table = kinds * 2 * kCapacity;
  for (size_t k = 0; k < systems.size(); k++) {
    const IterationResult result = expectAllAgree(systems[k]);
    if (HasFailure()) return;
    // Each kind ends as it is meant to, so the table covers what it says:
    // the kinds, the slow cycles, then the margin's cases, each in one pass.
    const bool margin = k >= table + 4;
    const Ending expected = k < table ? kEdgeKinds[k / (2 * kCapacity)].ending : margin ? Ending::BoundMet : Ending::Cycled;
    EXPECT_EQ(result.ending, expected) << systems[k].about;
    if (margin) {
      EXPECT_EQ(result.passes, 1) << systems[k].about;
    }
  }
}

// A switch of layout at the end of the trial, long before the end of a slow
// run, for every N: the run goes on from the very X it reached.
TEST(PassLoops, BitIdenticalAcrossASwitchOfLayout) {
  std::mt19937_64 random(11);
  for (int N : {1, 2, 4, 5, 7, 10}) {  // single rows alone; pairs or fours, and a single row after them
    System s;
    s.about = "a slow system, N = " + std::to_string(N);
    s.N = N;
    s.method = kSimpleIteration;
    randomSystem(random, N, N <= 4 ? 0.999995 : 0.9999, true, s.A, s.B);  // the smallest have the longest stretches
    s.bound = boundOf(s.A, N, 1e-9);
    const IterationResult result = expectAllAgree(s);
    EXPECT_GT(result.passes, 2 * trialEnd(N)) << s.about;
    if (HasFailure()) return;
  }
}

// The stopping rule at its edge: the bound set to a pass's own d, or to the
// next double above it, where any other order of the change sum, or a quick
// test that guessed, would decide that pass the other way.
TEST(PassLoops, StopWhereTheBoundFallsOnAPassOwnChange) {
  std::vector<System> systems = randomSystems();
  systems.resize(120);
  for (const System& base : systems) {
    Vector X;
    for (int i = 0; i < base.N; i++) X[i] = base.B[i];
    double d[31];
    for (int k = 1; k <= 30; k++) d[k] = std::sqrt(referencePass(base.A, base.B, X, base.N, base.method));
    for (int k : {3, 12, 30}) {
      if (!(d[k] > 0)) continue;
      for (double bound : {d[k], std::nextafter(d[k], INFINITY)}) {
        System s = base;
        s.bound = bound;
        s.about = base.about + ", bound at pass " + std::to_string(k);
        expectAllAgree(s);
        if (HasFailure()) return;
      }
    }
  }
}

// The history of every way is the plain loop's, row for row, bit for bit:
// the fast passes' X on each pass written, and the last pass. One slow cycle
// of half a million passes takes the rows past the first 10 000, where they
// thin out.
TEST(PassLoops, HistoryHoldsThePlainLoopsRows) {
  std::vector<System> systems = randomSystems();
  systems.resize(20);
  for (const System& edge : edgeSystems())
    if (edge.about.find("slow") == std::string::npos || edge.about == "a slow exact cycle, N = 1, method 1")
      systems.push_back(edge);
  for (const System& s : systems) {
    SCOPED_TRACE(s.about);
    for (const Way& way : ways(s.method, s.N)) {
      SCOPED_TRACE(way.name);
      if (s.about.find("slow") != std::string::npos && way.name != "product") continue;  // long enough once
      HistoryIntoFile into;
      ASSERT_TRUE(into.ready());
      Vector X;
      const IterationResult result =
          iterateWith(way.plan, s.A, s.B, s.N, s.bound, s.method, Norm::Frobenius, s.B, X, nullptr, &into.history);
      EXPECT_FALSE(historyFailed(&into.history));
      expectPlainHistory(s.A, s.B, s.N, s.bound, s.method, result, into.text());
      if (HasFailure()) return;
    }
  }
}

// ---- The layouts' trial ------------------------------------------------------

// A clock under which every stretch of the last layout takes a second but
// its first timed one (its second stretch) ten, and any other layout's two.
struct OneSlowTurn {
  SimpleLayout last;
  int lastCalls;
  double now;
  SimpleLayout running;
};
OneSlowTurn slowTurn;

double lastSlowOnce(SimpleLayout running) {
  slowTurn.running = running;
  if (running != slowTurn.last) return slowTurn.now += 2;
  return slowTurn.now += ++slowTurn.lastCalls == 2 ? 10 : 1;
}

// One slow turn does not put the fastest layout out of the race: after a
// warm-up round and two timed rounds, the run goes on with it.
TEST(LayoutTrial, OneSlowTurnDoesNotLoseTheRace) {
  std::mt19937_64 random(17);
  System s;
  s.N = 8;
  randomSystem(random, s.N, 0.9999, true, s.A, s.B);
  slowTurn = {layoutsThatRun().back(), 0, 0, SimpleLayout::Singles};
  Vector X;
  const IterationResult result = iterateWith({SimpleLayout::Singles, 0, 1, 2, lastSlowOnce}, s.A, s.B, s.N,
                                             boundOf(s.A, s.N, 1e-9), kSimpleIteration, Norm::Frobenius, s.B, X, nullptr, nullptr);
  ASSERT_GT(result.passes, 2 * 3 * static_cast<PassCount>(layoutsThatRun().size()) * stretchOf(s.N));
  EXPECT_EQ(slowTurn.running, slowTurn.last);
}

// ---- The previous X ---------------------------------------------------------

// After a stretch that ends on its multiple of kBaseStretch, the previous X that
// the driver hands the progress line is the plain loop's X one pass before,
// bit for bit, for every loop: with no history, with rows due from the
// first pass (every stretch cut by a full hold), and with rows due from
// kBaseStretch - kHeldRows (a stretch cut one pass before its multiple).
TEST(PassLoops, PreviousXIsThePlainLoopsAtEveryMultipleOfTheStretch) {
  std::mt19937_64 random(13);
  for (int N : {1, 2, 3, 5, 8, 10})
    for (int method : {kSimpleIteration, kSeidelIteration}) {
      System s;
      s.N = N;
      s.method = method;
      randomSystem(random, N, 0.9999, true, s.A, s.B);
      const StoppingRule rule = stoppingRule(0);  // never met
      const std::vector<SimpleLayout> layouts =
          method == kSimpleIteration ? layoutsThatRun() : std::vector<SimpleLayout>{SimpleLayout::Singles};
      for (SimpleLayout layout : layouts)
        for (PassCount firstRow : {kNoPass, PassCount{1}, kBaseStretch - kHeldRows}) {
          SCOPED_TRACE("N = " + std::to_string(N) + ", method " + std::to_string(method) + ", " +
                       layoutName(layout) + ", first row " + std::to_string(firstRow));
          const PassLoop loop = method == kSimpleIteration ? simpleLoopFor(layout, N) : seidelLoopFor(N);
          LoopState state;
          loopStart(&state, s.B, N, firstRow);
          Vector plain, previous;
          for (int i = 0; i < N; i++) plain[i] = previous[i] = s.B[i];
          PassCount made = 0;
          while (state.passes < 2 * kBaseStretch) {
            ASSERT_TRUE(loop(s.A, s.B, rule, &state, (state.passes / kBaseStretch + 1) * kBaseStretch));
            state.held = 0;
            for (; made < state.passes; made++) {
              for (int i = 0; i < N; i++) previous[i] = plain[i];
              referencePass(s.A, s.B, plain, N, method);
            }
            ASSERT_EQ(bitsOf(state.X, N), bitsOf(plain, N)) << "X after " << made << " passes";
            if (state.passes % kBaseStretch == 0) {
              ASSERT_EQ(bitsOf(state.previous, N), bitsOf(previous, N)) << "the previous X at pass " << made;
            }
          }
        }
    }
}

// ---- The history's thinning ------------------------------------------------

// Every pass up to 10 000, then a hundred rows for each doubling, each row's
// pass after the one before: a run of 3e13 passes (three times the longest a
// 1e-12 system makes, 9 588 341 127 911 in some 5 hours) writes under 14 000
// rows.
TEST(RowDueAfter, EveryPassThenAHundredPerDoubling) {
  PassCount pass = 0, rows = 0;
  while (pass < kEveryPassUpTo) {
    const PassCount next = rowDueAfter(pass);
    ASSERT_EQ(next, pass + 1);
    pass = next;
    rows++;
  }
  for (PassCount end = 2 * kEveryPassUpTo; end <= PassCount{30000000000000}; end *= 2) {
    PassCount inDoubling = 0;
    while (pass < end) {
      const PassCount next = rowDueAfter(pass);
      ASSERT_GT(next, pass);
      pass = next;
      inDoubling++;
    }
    ASSERT_EQ(pass, end);
    EXPECT_EQ(inDoubling, kRowsPerDoubling) << "up to " << end;
    rows += inDoubling;
  }
  EXPECT_LT(rows, 14000);
}

// The product runs the widest layout where it pays: on a CPU with AVX2 its
// simple loop at N = 10 starts with the AVX2 fours.
TEST(PassLoops, ProductStartsWithTheAvx2LoopWhereTheCpuHasIt) {
  if (!layoutRuns(SimpleLayout::QuadsAvx2)) GTEST_SKIP() << "no AVX2 on this CPU";
  EXPECT_EQ(productPlan(kSimpleIteration, 10).first, SimpleLayout::QuadsAvx2);
  EXPECT_EQ(productPlan(kSimpleIteration, 10).tuneAfter, 0.5);
}

// Where the CPU has AVX-512VL (and its system saves its registers), N = 9
// starts with the fours compiled for its 32 registers, which alone hold its
// X without a spill.
TEST(PassLoops, ProductStartsNineWithTheAvx512LoopWhereTheCpuHasIt) {
  if (!layoutRuns(SimpleLayout::QuadsAvx512)) GTEST_SKIP() << "no AVX-512VL on this CPU";
  EXPECT_EQ(productPlan(kSimpleIteration, 9).first, SimpleLayout::QuadsAvx512);
}

}  // namespace
