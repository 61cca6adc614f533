// progress_test.cpp: when the progress line is drawn, which fields it holds,
// and what it says of the time left, on a clock the test gives.
#include "progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string composeAt(Progress* progress, Sample sample, double bound, double largest, int width = 200) {
  char line[kProgressLineCapacity];
  progressCompose(progress, sample.seconds, sample.passes, sample.change, bound, largest, width, line);
  return line;
}

// ---- When a line is drawn --------------------------------------------------

struct TickCase {
  double now;
  bool due;
  const char* why;
};

// The passes began at 0; each due tick draws.
const TickCase kTicks[] = {
    {0.5, false, "the quiet first second"},
    {1.0, false, "not more than a second yet"},
    {1.01, true, "the first drawing"},
    {1.2, false, "a redraw interval has not passed"},
    {1.26, true, "a redraw interval after the last drawing"},
    {1.4, false, "too soon again"},
    {3.0, true, "after a stop of the process"},
    {3.1, false, "too soon after that"},
};

TEST(ProgressDue, QuietFirstSecondThenAFewTimesASecond) {
  Progress progress;
  progressStart(&progress, true, 0);
  for (const TickCase& tick : kTicks) {
    EXPECT_EQ(progressDue(&progress, tick.now), tick.due) << tick.now << ": " << tick.why;
    if (tick.due) composeAt(&progress, {1000, 1e-3, tick.now}, 1e-9, 1);
  }
}

// ---- Whole fields ----------------------------------------------------------

// Two drawings a second apart whose change falls tenfold over a million
// passes: 7 million passes, 7 s, are left to 1e-16.
const char* const kFields[] = {"Итерации: 2 000 000", ", изменение 1e-09", ", нужно меньше 1e-16",
                               ", осталось ≈ 7 с"};

struct WidthCase {
  int width;
  int fields;  // how many of kFields fit in width - 1 columns
};

const WidthCase kWidths[] = {
    {0, 4},  // unknown: 80
    {1, 0},  {19, 0}, {20, 1}, {36, 1}, {37, 2}, {56, 2}, {57, 3}, {72, 3}, {73, 4}, {80, 4},
};

TEST(ProgressCompose, HoldsOnlyWholeFieldsThatFit) {
  for (const WidthCase& c : kWidths) {
    Progress progress;
    progressStart(&progress, true, 0);
    composeAt(&progress, {1000000, 1e-8, 1.5}, 1e-16, 1e-3, c.width);
    const std::string line = composeAt(&progress, {2000000, 1e-9, 2.5}, 1e-16, 1e-3, c.width);
    std::string expected;
    for (int i = 0; i < c.fields; i++) expected += kFields[i];
    EXPECT_EQ(line, expected) << "width " << c.width;
  }
}

// ---- What the line says of the fall ----------------------------------------

// The field after the bound: the time left, or a word on the fall.
std::string fallField(const std::string& line) {
  const size_t bound = line.find(", нужно меньше ");
  const size_t next = line.find(", ", bound + 1);
  return next == std::string::npos ? "" : line.substr(next);
}

// A unit in the last place of 1.0, where X stands in these runs.
const double kUnit = std::nextafter(1.0, 2.0) - 1.0;

// Drawings every quarter second from 1.25 s, a million passes apart.
Sample drawing(int k, double change) { return {1000000 * (k + 1), change, 1.25 + 0.25 * k}; }

// d halves at each drawing, from 1e-6: 40 halvings reach the bound, at 4 a
// second, so (40 - k) / 4 s are left at drawing k.
Sample steadyFall(int k) { return drawing(k, 1e-6 * std::ldexp(1.0, -k)); }
// At 2 units in the last place of X, where X moves by whole units.
Sample atTheFloor(int k) { return drawing(k, 2 * kUnit); }
// Steps of whole units toward the floor: 8, 8, 8, 8, 6, 6, 6, 6, 4, ...
Sample downTheSteps(int k) { return drawing(k, (8 - 2 * (k / 4)) * kUnit); }
// A step longer than the window: 64 units for a second, then 48 for three.
Sample aLongStep(int k) { return drawing(k, (k < 4 ? 64 : 48) * kUnit); }
// The steady fall, stopped for 1000 s after its eighth drawing.
Sample stoppedAndResumed(int k) {
  Sample sample = steadyFall(k);
  if (k >= 8) sample.seconds += 1000;
  return sample;
}
// A change that stands still far above the floor, or rises.
Sample standingStill(int k) { return drawing(k, 1e-5); }
Sample rising(int k) { return drawing(k, 1e-5 * (1 + k)); }

struct Expected {
  int drawing;
  const char* field;
};

struct FallCase {
  const char* about;
  Sample (*sample)(int k);
  int drawings;
  double bound, largest;
  bool nearTheEnd;  // at the rounding floor: never "does not fall"
  std::vector<Expected> expected;
};

const double kSteadyBound = 1e-6 * std::ldexp(1.0, -40);

const FallCase kFalls[] = {
    {"steady fall", steadyFall, 37, kSteadyBound, 1e-3, false,
     {{0, ""}, {1, ", осталось ≈ 10 с"}, {3, ", осталось ≈ 9 с"}, {20, ", осталось ≈ 5 с"},
      {36, ", осталось ≈ 1 с"}}},
    {"at the rounding floor", atTheFloor, 16, 1e-18, 1, true,
     {{0, ""}, {1, ", осталось немного"}, {15, ", осталось немного"}}},
    {"down the steps to the floor", downTheSteps, 16, 1e-18, 1, true,
     {{3, ", осталось немного"}, {4, ", осталось ≈ 9 с"}, {8, ", осталось ≈ 6 с"}}},
    {"a step longer than the window", aLongStep, 16, 1e-18, 1, false, {{15, ", осталось ≈ 48 с"}}},
    {"stopped and resumed", stoppedAndResumed, 12, kSteadyBound, 1e-3, false,
     {{7, ", осталось ≈ 8 с"}, {8, ""}, {9, ", осталось ≈ 8 с"}, {11, ", осталось ≈ 7 с"}}},
    {"standing still", standingStill, 10, 1e-12, 1, false,
     {{1, ""}, {7, ""}, {8, ", изменение не убывает"}, {9, ", изменение не убывает"}}},
    {"rising", rising, 10, 1e-12, 1, false, {{7, ""}, {9, ", изменение не убывает"}}},
};

TEST(ProgressCompose, TimeLeftFromTheFallOverAWindow) {
  for (const FallCase& c : kFalls) {
    SCOPED_TRACE(c.about);
    Progress progress;
    progressStart(&progress, true, 0);
    std::vector<std::string> fields;
    for (int k = 0; k < c.drawings; k++) {
      const Sample sample = c.sample(k);
      ASSERT_TRUE(progressDue(&progress, sample.seconds)) << "drawing " << k;
      fields.push_back(fallField(composeAt(&progress, sample, c.bound, c.largest)));
      if (c.nearTheEnd) {
        EXPECT_EQ(fields.back().find("не убывает"), std::string::npos) << "drawing " << k;
      }
    }
    for (const Expected& e : c.expected) EXPECT_EQ(fields[e.drawing], e.field) << "drawing " << e.drawing;
  }
}

}  // namespace
