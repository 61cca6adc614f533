// progress_test.cpp: when the progress line is drawn, which fields it holds,
// and what it says of the time left, on a clock the test gives.
#include "progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// ---- When a tick draws -----------------------------------------------------

struct TickCase {
  double now;
  TickAction action;
  const char* why;
};

// The passes began at 0.
const TickCase kTicks[] = {
    {0.2, TickAction::Nothing, "the quiet first second"},
    {0.6, TickAction::Remember, "half of it is over: a sample for the first drawing"},
    {0.8, TickAction::Nothing, "one sample is enough"},
    {1.0, TickAction::Nothing, "not more than a second yet"},
    {1.01, TickAction::Draw, "the first drawing"},
    {1.2, TickAction::Nothing, "a redraw interval has not passed"},
    {1.26, TickAction::Draw, "a redraw interval after the last drawing"},
    {1.4, TickAction::Nothing, "too soon again"},
    {3.0, TickAction::Draw, "after a stop of the process"},
    {3.1, TickAction::Nothing, "too soon after that"},
};

const ProgressView kAnyView = {1000, 1e-3, 1e-9, 1e-9, 1e6, 1};

TEST(ProgressRecordTick, QuietFirstSecondThenAFewTimesASecond) {
  Progress progress;
  progressStart(&progress, true, 0);
  for (const TickCase& tick : kTicks) {
    const TickAction action = progressRecordTick(&progress, tick.now);
    EXPECT_EQ(action, tick.action) << tick.now << ": " << tick.why;
    ProgressLine line;
    if (action == TickAction::Remember) progressRemember(&progress, tick.now, kAnyView);
    if (action == TickAction::Draw) progressSampleAndCompose(&progress, tick.now, kAnyView, 200, line);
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

TEST(ProgressTakeSample, HoldsOnlyWholeFieldsThatFit) {
  for (const WidthCase& c : kWidths) {
    Progress progress;
    progressStart(&progress, true, 0);
    ProgressLine line;
    progressSampleAndCompose(&progress, 1.5, {1000000, 1e-8, 1e-16, 1e-16, 1e6, 1}, c.width, line);
    progressSampleAndCompose(&progress, 2.5, {2000000, 1e-9, 1e-16, 1e-16, 1e6, 1}, c.width, line);
    std::string expected;
    for (int i = 0; i < c.fields; i++) expected += kFields[i];
    EXPECT_EQ(std::string(line), expected) << "width " << c.width;
  }
}

// ---- What the line says of the fall ----------------------------------------

// A run seen as the product sees it: at time t its unknowns stand at X and
// moved by change from the pass before.
struct Moment {
  PassCount passes;
  Vector X, change;
  int N;
};

double length(const Vector change, int N) {
  double sum = 0;
  for (int i = 0; i < N; i++) sum += change[i] * change[i];
  return std::sqrt(sum);
}

// The field after the bound: the time left, or a word on the fall.
std::string fallField(const std::string& line) {
  const size_t bound = line.find(", нужно меньше ");
  const size_t next = line.find(", ", bound + 1);
  return next == std::string::npos ? "" : line.substr(next);
}

// Draws moment(t) at the ticks of a run that began at 0: the silent sample
// at 0.5 s, then every quarter second from 1.25 s; the fields of the drawings.
std::vector<std::string> drawingsOf(Moment (*moment)(double t), double bound, int drawings) {
  Progress progress;
  progressStart(&progress, true, 0);
  std::vector<std::string> fields;
  auto viewAt = [&](double t) {
    const Moment m = moment(t);
    Vector previous;
    for (int i = 0; i < m.N; i++) previous[i] = m.X[i] - m.change[i];
    return progressViewOf(m.passes, length(m.change, m.N), bound, m.X, previous, m.N);
  };
  EXPECT_EQ(progressRecordTick(&progress, 0.5), TickAction::Remember);
  progressRemember(&progress, 0.5, viewAt(0.5));
  for (int k = 0; k < drawings; k++) {
    const double t = 1.25 + 0.25 * k;
    EXPECT_EQ(progressRecordTick(&progress, t), TickAction::Draw) << t;
    ProgressLine line;
    progressSampleAndCompose(&progress, t, viewAt(t), 200, line);
    fields.push_back(fallField(line));
  }
  return fields;
}

// A million passes a second; the slow unknown's change halves every second.
constexpr double kRate = 1e6;
const double kSlope = -std::log(2.0) / kRate;
const double kUnitOfOne = std::nextafter(1.0, 2.0) - 1.0;

PassCount passesAt(double t) { return static_cast<PassCount>(kRate * t); }

// X = (1000, 1): the large unknown stopped long ago; the small one still
// moves, from 2^20 units of its last place at t = 0. It stops at half a
// unit: 21 halvings, 21 s. (Aiming at the large one's floor, 2^10 times
// higher, says the end is 10 s sooner than it is.)
Moment unknownsOfTwoSizes(double t) {
  const double moves = std::exp(kSlope * passesAt(t)) * std::ldexp(kUnitOfOne, 20);
  return {passesAt(t), {1000.0 + 0.03, 1 + t * 1e-9}, {0, moves}, 2};
}

// Ten unknowns near 1 falling together, from 2^12 units at t = 0; from
// 8 units on each pass rounds as much as it moves (a Seidel tail).
Moment aSeidelTail(double t) {
  Moment m = {passesAt(t), {}, {}, 10};
  const double moves = std::exp(kSlope * passesAt(t)) * std::ldexp(kUnitOfOne, 12);
  for (int i = 0; i < 10; i++) {
    m.X[i] = 1 + i * 1e-3;
    m.change[i] = moves * (1 + i * 0.01);
  }
  return m;
}

// The change stands at 1.4, wobbling by a unit in its last place, far from
// every floor: iterates that wander but never settle.
Moment aFlatChange(double t) {
  const double wobble = (static_cast<int>(t * 4) % 2) * 2.2e-16;
  return {passesAt(t), {0.7, 2.3}, {1.0, 0.9797958971132712 + wobble}, 2};
}

// Iterates far out, near 1e9, where half a unit of the last place is 6e-8:
// the change stands at 1.4 but for a creep of 2e-8 of itself a second, less
// than each pass's rounding of it, and would read as an end some 26 years
// away.
Moment farOut(double t) {
  return {passesAt(t), {1e9, 6e8}, {1.0 - 4e-8 * t, 0.98}, 2};
}

// The change falls to its floor, then stands there: X moves by one unit now
// and then, never by less.
Moment downToTheFloor(double t) {
  const double moves = std::fmax(std::exp(kSlope * passesAt(t)) * std::ldexp(kUnitOfOne, 8), kUnitOfOne);
  return {passesAt(t), {1}, {moves}, 1};
}

// A steady fall far from any floor, 40 halvings above the bound at t = 0.
Moment steadyFall(double t) {
  return {passesAt(t), {1e-3}, {1e-6 * std::exp(kSlope * passesAt(t))}, 1};
}

// A change that rises.
Moment rising(double t) { return {passesAt(t), {1}, {1e-5 * (1 + t)}, 1}; }

struct Expected {
  int drawing;
  const char* field;
};

struct FallCase {
  const char* about;
  Moment (*moment)(double t);
  double bound;
  int drawings;
  std::vector<Expected> expected;
};

const char* const kAtLimit = ", изменение у предела точности";
const char* const kNotFalling = ", изменение не убывает";

const FallCase kFalls[] = {
    {"unknowns of two sizes", unknownsOfTwoSizes, 1e-18, 76,
     {{0, ", осталось ≈ 20 с"}, {10, ", осталось ≈ 17 с"}, {41, ", осталось ≈ 9 с"}, {61, ", осталось ≈ 4 с"},
      {65, kAtLimit}, {75, kAtLimit}}},
    {"a Seidel tail", aSeidelTail, 1e-18, 48,
     {{0, ", осталось ≈ 12 с"}, {22, ", осталось ≈ 6 с"}, {26, kAtLimit}, {47, kAtLimit}}},
    {"a flat change", aFlatChange, 1e-12, 40, {{0, ""}, {4, ""}, {5, kNotFalling}, {39, kNotFalling}}},
    {"far out, creeping within its rounding", farOut, 1e-12, 40,
     {{0, ""}, {4, ""}, {5, kNotFalling}, {39, kNotFalling}}},
    {"down to the floor", downToTheFloor, 1e-30, 40,
     {{0, ", осталось ≈ 8 с"}, {17, ", осталось ≈ 3 с"}, {19, kAtLimit}, {39, kAtLimit}}},
    {"a steady fall", steadyFall, 1e-18, 12, {{0, ", осталось ≈ 39 с"}, {11, ", осталось ≈ 36 с"}}},
    {"rising", rising, 1e-12, 10, {{4, ""}, {5, kNotFalling}, {9, kNotFalling}}},
};

TEST(ProgressTakeSample, TimeLeftFromTheFallAndEachUnknownsFloor) {
  for (const FallCase& c : kFalls) {
    SCOPED_TRACE(c.about);
    const std::vector<std::string> fields = drawingsOf(c.moment, c.bound, c.drawings);
    for (const Expected& e : c.expected) EXPECT_EQ(fields[e.drawing], e.field) << "drawing " << e.drawing;
    // One steady hint once the change is seen not to fall; no time ever again.
    bool stalled = false;
    for (size_t k = 0; k < fields.size(); k++) {
      if (stalled) {
        EXPECT_EQ(fields[k], kNotFalling) << "drawing " << k;
      }
      stalled = stalled || fields[k] == kNotFalling;
    }
  }
}

// Every time the line gives for the two unknowns is within 3x of the truth:
// 21 s from the start, less the drawing's time.
TEST(ProgressTakeSample, TimesWithinThreeTimesOfTheTruth) {
  const std::vector<std::string> fields = drawingsOf(unknownsOfTwoSizes, 1e-18, 80);
  int times = 0;
  for (size_t k = 0; k < fields.size(); k++) {
    const std::string& field = fields[k];
    const size_t about = field.find("≈ ");
    if (about == std::string::npos) continue;
    const double shown = std::stod(field.substr(about + std::string("≈ ").size()));
    const double truth = 21 - (1.25 + 0.25 * k);
    EXPECT_LE(shown, 3 * truth) << "drawing " << k;
    EXPECT_GE(shown, truth / 3) << "drawing " << k;
    times++;
  }
  EXPECT_GT(times, 60);
}

// A stop of the process measures the fall afresh: the time it was stopped
// is not the passes'.
TEST(ProgressTakeSample, StopOfTheProcessIsNotCountedAsTimeOfThePasses) {
  Progress progress;
  progressStart(&progress, true, 0);
  auto draw = [&](double t, PassCount passes) {
    EXPECT_EQ(progressRecordTick(&progress, t), TickAction::Draw) << t;
    const double change = 1e-6 * std::exp(kSlope * passes);
    ProgressLine line;
    progressSampleAndCompose(&progress, t, {passes, change, 1e-18, 1e-18, 1e6, 1}, 200, line);
    return fallField(line);
  };
  for (int k = 0; k < 8; k++) draw(1.25 + 0.25 * k, passesAt(1.25 + 0.25 * k));
  EXPECT_EQ(draw(1003.25, passesAt(3.25)), ", осталось ≈ 37 с");
}

}  // namespace
