// estimate_test.cpp: the fall of the change read from samples, the time left,
// and where the doubles end a run.
#include "estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scalar_run.h"

namespace {

// Falls as small as the last digits of d count: these changes are exact.
constexpr double kLeast = 1e-12;
constexpr Reading kNothingKnown = {Trend::Unknown, 0, 0, false};

// A = [[q]] makes d_k = q^k * d_0: from two samples the estimate must land
// within 10% of the passes truly left, whatever q, the gap between drawings
// and where the run stands.
TEST(ReadFall, GeometricFallWithinTenPercent) {
  const double norms[] = {0.9, 0.999, 0.999999, 0.99999997, 0.999999999999};
  const double d0 = 1, bound = 1e-17;
  for (double q : norms) {
    const double rate = std::log(q);  // ln d falls by this much a pass
    const PassCount total = static_cast<PassCount>(std::ceil(std::log(bound / d0) / rate));
    for (double at : {0.05, 0.3, 0.7, 0.95}) {
      const PassCount now = static_cast<PassCount>(at * total);
      const PassCount before = now - (now / 5 > 1 ? now / 5 : 1);
      const Sample window[] = {{before, d0 * std::pow(q, before), 1.0}, {now, d0 * std::pow(q, now), 2.0}};
      const Reading reading = readFall(window, 2, kLeast, kNothingKnown, -INFINITY);
      SCOPED_TRACE(testing::Message() << "q = " << q << ", at " << at);
      ASSERT_EQ(reading.trend, Trend::Falling);
      const Remaining left = remainingAt(window[1].change, bound, reading.slope, reading.passRate);
      const double truly = static_cast<double>(total - now);
      EXPECT_NEAR(left.passes, truly, 0.1 * truly);
      // Passes per second from the samples: (now - before) in one second.
      EXPECT_NEAR(left.seconds, left.passes / (now - before), 1e-9 * left.seconds);
    }
  }
}

struct StillCase {
  const char* about;
  double before, now;  // changes one second apart
};

// A change that does not fall tells nothing of the time left.
const StillCase kStillCases[] = {
    {"flat", 1.37, 1.37},
    {"rising", 1e-3, 2e-3},
    {"zero", 0, 0},
    {"NaN", NAN, 1},
};

TEST(ReadFall, NoFallNoEstimate) {
  for (const StillCase& c : kStillCases) {
    const Sample window[] = {{1000, c.before, 1}, {2000, c.now, 2}};
    EXPECT_NE(readFall(window, 2, kLeast, kNothingKnown, -INFINITY).trend, Trend::Falling) << c.about;
  }
}

// Below the target the end is here, whatever the slope.
TEST(RemainingAt, BelowTheTargetNothingLeft) {
  for (double slope : {-1e-3, 0.0, 1e-3}) {
    const Remaining left = remainingAt(1e-10, 1e-9, slope, 1e6);
    EXPECT_EQ(left.passes, 0);
    EXPECT_EQ(left.seconds, 0);
  }
}

// ---- Windows of samples ----------------------------------------------------

// d at time t of a window; a million passes a second.
struct Curve {
  const char* about;
  double (*change)(double t);
  double from, to;     // the window's samples, a quarter second apart
  double rounding;     // d's rounding, as a part of it
  Reading known;       // measured before the window
  double since;        // read from here on
  Trend trend;
  double slope;        // ln r a pass, when falling; within 10%
};

constexpr double kPerSecond = 1e6;
const double kHalving = -std::log(2.0) / kPerSecond;  // d halves every second
const Reading kKnownHalving = {Trend::Falling, kHalving, kPerSecond, true};
// A fall by a part 1e-9 a second: over seconds, far inside a rounding of 1e-8.
const Reading kKnownSlow = {Trend::Falling, -1e-9 / kPerSecond, kPerSecond, true};

double halving(double t) { return std::exp2(-t); }
// Wobbling by twice the rounding 1e-8 from drawing to drawing, around 1.
double wobble(double t) { return 1 + 2e-8 * (static_cast<int>(t * 4) % 2); }
// Falling by 2e-8 over three seconds: half the four roundings 1e-8 that stand clear.
double creep(double t) { return 1 - 2e-8 / 3 * t; }
// Falling by 6e-8 over three seconds: clear over the whole window only.
double slowFall(double t) { return 1 - 6e-8 / 3 * t; }
// Halving every second for ten seconds, then every quarter second.
double faster(double t) { return t < 10 ? std::exp2(-t) : std::exp2(-10 - 4 * (t - 10)); }
// Halving every second, then standing still from 10 s on.
double stops(double t) { return std::exp2(-(t < 10 ? t : 10)); }
double rises(double t) { return 1e-5 * (1 + t); }

const Curve kCurves[] = {
    {"a steady fall", halving, 1, 3, kLeast, kNothingKnown, -INFINITY, Trend::Falling, kHalving},
    {"a wobble over 2.5 s", wobble, 0.5, 3, 1e-8, kNothingKnown, -INFINITY, Trend::Flat, 0},
    {"a wobble over 1.5 s: too soon to tell", wobble, 0.5, 2, 1e-8, kNothingKnown, -INFINITY, Trend::Unknown, 0},
    {"a creep within the rounding", creep, 0, 3, 1e-8, kNothingKnown, -INFINITY, Trend::Flat, 0},
    {"a slow fall clear of the rounding", slowFall, 0, 3, 1e-8, kNothingKnown, -INFINITY, Trend::Falling,
     -6e-8 / 3 / kPerSecond},
    {"a fall that quickens: the newest slope", faster, 0, 11, kLeast, kNothingKnown, -INFINITY, Trend::Falling,
     4 * kHalving},
    {"a fall that stops: flat after two seconds", stops, 0, 12.5, kLeast, kKnownHalving, -INFINITY, Trend::Flat, 0},
    {"a fall that stopped a second ago: still falling", stops, 0, 11, kLeast, kKnownHalving, -INFINITY,
     Trend::Falling, 0},
    {"too short a window for the slow known fall", wobble, 100, 103, 1e-8, kKnownSlow, -INFINITY, Trend::Falling,
     -1e-9 / kPerSecond},
    {"flat where the known fall would show", wobble, 100, 103, 1e-8, kKnownHalving, -INFINITY, Trend::Flat, 0},
    {"flat since it was seen so, though it fell before", stops, 5, 12, kLeast, kKnownHalving, 10, Trend::Flat, 0},
    {"falling again since it was seen flat", halving, 5, 12, kLeast, kKnownHalving, 10, Trend::Falling, kHalving},
    {"a rise", rises, 0, 3, kLeast, kNothingKnown, -INFINITY, Trend::Flat, 0},
};

TEST(ReadFall, TrendAndSlopeOfEachWindow) {
  for (const Curve& c : kCurves) {
    std::vector<Sample> window;
    for (double t = c.from; t <= c.to + 1e-9; t += 0.25)
      window.push_back({static_cast<PassCount>(kPerSecond * t), c.change(t), t});
    // No more than the product keeps: the window's newest samples.
    const int count = window.size() < 16 ? static_cast<int>(window.size()) : 16;
    const Reading reading = readFall(window.data() + window.size() - count, count, c.rounding, c.known, c.since);
    SCOPED_TRACE(c.about);
    EXPECT_EQ(reading.trend, c.trend);
    if (c.trend == Trend::Falling && c.slope != 0) {
      EXPECT_NEAR(reading.slope, c.slope, 0.1 * std::fabs(c.slope));
    }
  }
}

// ---- Where the doubles end a run -------------------------------------------

// The two practically endless systems of one unknown: X = qX + 1 from 1.
struct EndlessCase {
  double q;
  PassCount length;  // the passes until X stands
};

const EndlessCase kEndless[] = {
    {0.999999999999, 9588341127911},        // some 5 hours at 5e8 passes a second
    {0.999999999999999, 2664416596008320},  // some two months
};

// The run's model agrees with the plain loop pass for pass, and gives each
// endless system's length.
TEST(ScalarRun, AgreesWithThePlainLoop) {
  const double q = 0.99999;
  ScalarRun run = scalarRunStart(q);
  double X = 1, previous = 1;
  PassCount passes = 0;
  for (double next; (next = scalarPass(q, X)) != X;) {
    previous = X;
    X = next;
    passes++;
    if (passes % 9973 == 0 || passes < 100) {
      ASSERT_TRUE(scalarRunTo(&run, passes));
      ASSERT_EQ(run.X, X) << passes;
      ASSERT_EQ(run.previous, previous) << passes;
    }
  }
  EXPECT_EQ(scalarRunLength(q), passes);
  for (const EndlessCase& c : kEndless) EXPECT_EQ(scalarRunLength(c.q), c.length) << c.q;
}

// Early in each endless run, aimed at X's limit and not at today's X, the d
// at which the passes end is within 10% of where X stands: half a unit in
// the last place of its value there.
TEST(EndingChange, AimsAtWhereXStands) {
  for (const EndlessCase& c : kEndless) {
    ScalarRun run = scalarRunStart(c.q);
    scalarRunTo(&run, 400000000);
    const double before = run.X;
    scalarRunTo(&run, 500000000);
    const Vector X = {run.X}, moves = {run.X - run.previous}, drift = {run.X - before};
    ScalarRun end = scalarRunStart(c.q);
    while (scalarRunTo(&end, INT64_MAX)) {
    }
    const double stands = (std::nextafter(end.X, INFINITY) - end.X) / 2;
    const double target = endingChange(moves[0], 1e-21, X, moves, drift, 1, std::log(c.q));
    EXPECT_NEAR(target, stands, 0.1 * stands) << c.q;
    // Today's X would stop the run far too late.
    EXPECT_LT(endingChange(moves[0], 1e-21, X, moves, drift, 1, 0), stands / 1000) << c.q;
  }
}

struct AimCase {
  const char* about;
  int N;
  Vector X, moves, drift;
  double slope;
  double target;  // within 1%
};

const double kUnitOf1 = std::nextafter(1.0, 2.0) - 1;

const AimCase kAims[] = {
    // Equal moves: the small unknown stops last, 2^9 times lower than the large one.
    {"unknowns of two sizes, both moving", 2, {1000, 1}, {1e-10, 1e-10}, {1e-3, 1e-3}, 0,
     std::sqrt(2.0) * kUnitOf1 / 2},
    // Oscillating about its limit (q < 0): X has not drifted, and stops by today's unit.
    {"an unknown that oscillates", 1, {0.5}, {1e-6}, {0}, -1e-12, kUnitOf1 / 4},
    // Moving away from where it drifted: not approaching its limit monotonically.
    {"an unknown that turned", 1, {0.5}, {1e-6}, {-1e-3}, -1e-12, kUnitOf1 / 4},
    // Approaching 1e12 from 0.5, as q = 1 - 1e-12 does: stops by the unit of its limit.
    {"an unknown far from its limit", 1, {0.5}, {1}, {1e6}, -1e-12, 6.103515625e-05},
};

TEST(EndingChange, EachUnknownByItsOwnUnit) {
  for (const AimCase& c : kAims) {
    double d = 0;
    for (int i = 0; i < c.N; i++) d += c.moves[i] * c.moves[i];
    d = std::sqrt(d);
    const double target = endingChange(d, 1e-300, c.X, c.moves, c.drift, c.N, c.slope);
    EXPECT_NEAR(target, c.target, 0.01 * c.target) << c.about;
  }
}

// d's rounding is the unknowns' rounding, the coarsest foremost.
TEST(ChangeRounding, TheCoarsestUnknownCounts) {
  const Vector X = {1e9, 1}, moves = {1, 1};
  const double halfUnitOf1e9 = (std::nextafter(1e9, 2e9) - 1e9) / 2;
  EXPECT_NEAR(changeRounding(std::sqrt(2.0), X, moves, 2), halfUnitOf1e9 / 2, 1e-3 * halfUnitOf1e9);
  const Vector small = {1e-3}, tiny = {1e-6};
  EXPECT_EQ(changeRounding(1e-6, small, tiny, 1), 1e-12);  // never below d's own last digits
}

}  // namespace
