// layout_race_test.cpp: when the layouts' trials start and end, on a given clock, the race driven alone, with no passes.
#include "layout_race.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock that moves a second at every reading, whatever layout runs: each
// stretch is a second long, and each turn of a trial one stretch.
double secondsNow;
double secondPerReading(SimpleLayout) { return secondsNow += 1; }

struct TrialTimes {
  double start, end;  // seconds into the run; end -1 while it runs
};

// Drives a race under plan through stretches of stretchOf(N) passes, as the
// driver does (iteration.cpp), and returns the trials it ran.
std::vector<TrialTimes> trialsOf(Plan plan, int method, int N, int stretches) {
  plan.clock = secondPerReading;
  secondsNow = 0;
  LayoutRace race;
  raceStart(&race, plan, method);
  const double began = secondsNow;
  std::vector<TrialTimes> trials;
  PassCount passes = 0;
  for (int k = 0; k < stretches; k++) {
    const bool trying = race.trying;
    const SimpleLayout running = raceNext(&race, plan, passes);
    if (!trying && race.trying) trials.push_back({secondsNow - began, -1});
    passes += stretchOf(N);
    raceStretchOver(&race, plan, running, passes);
    if (!trials.empty() && trials.back().end < 0 && !race.trying) trials.back().end = secondsNow - began;
  }
  return trials;
}

// The product's plan times the layouts once the run has taken half a second,
// and again each time its time has grown sixteenfold since the last trial
// ended: each trial starts at the first stretch at or past that time (the
// readings a second apart). A million seconds hold four trials or more (the
// first ends after 6 rounds, a second for each layout in each).
TEST(LayoutRace, TimedAgainEachTimeTheRunsTimeHasGrownSixteenfold) {
  for (int N : {1, 2, 5, 10}) {
    SCOPED_TRACE(N);
    const std::vector<TrialTimes> trials = trialsOf(productPlan(kSimpleIteration, N), kSimpleIteration, N, 1000000);
    ASSERT_GE(trials.size(), 4u);
    EXPECT_EQ(trials[0].start, 1);  // the first reading past half a second
    for (size_t k = 1; k < trials.size(); k++) {
      SCOPED_TRACE(k);
      ASSERT_GT(trials[k - 1].end, trials[k - 1].start);
      EXPECT_GE(trials[k].start, 16 * trials[k - 1].end);
      EXPECT_LT(trials[k].start, 16 * trials[k - 1].end + 1);
    }
  }
}

// Nothing is timed where nothing can be chosen: Seidel's passes have one
// loop, and a plan that never tunes (a norm's loops, a layout forced) never does.
TEST(LayoutRace, NeverTimedWithoutAChoice) {
  Plan never = productPlan(kSimpleIteration, 10);
  never.tuneAfter = kNever;
  EXPECT_TRUE(trialsOf(productPlan(kSeidelIteration, 10), kSeidelIteration, 10, 100000).empty());
  EXPECT_TRUE(trialsOf(never, kSimpleIteration, 10, 100000).empty());
}

}  // namespace
