// progress_test.cpp: when the progress line is drawn, which fields it holds,
// and what it says of the time left, on a clock the test gives.
#include "progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scalar_run.h"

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

// A change of 1e-3 at X = 1, far above its floor.
ProgressView anyView() {
  const Vector X = {1}, previous = {1 - 1e-3};
  return progressViewOf(1000, 1e-3, 1e-9, X, previous, 1);
}

TEST(ProgressRecordTick, QuietFirstSecondThenAFewTimesASecond) {
  Progress progress;
  progressStart(&progress, true, 0);
  for (const TickCase& tick : kTicks) {
    const TickAction action = progressRecordTick(&progress, tick.now);
    EXPECT_EQ(action, tick.action) << tick.now << ": " << tick.why;
    ProgressLine line;
    if (action == TickAction::Remember) progressRemember(&progress, tick.now, anyView());
    if (action == TickAction::Draw) progressSampleAndCompose(&progress, tick.now, anyView(), 200, line);
  }
}

// ---- Whole fields, in the order of their worth -----------------------------

// A change at X = 1e-3, far above its floor, bound 1e-16.
ProgressView smallChange(PassCount passes, double change, double bound = 1e-16) {
  const Vector X = {1e-3}, previous = {1e-3 - change};
  return progressViewOf(passes, change, bound, X, previous, 1);
}

struct WidthCase {
  int width;
  const char* line;
};

// Two drawings a second apart whose change falls tenfold over a million
// passes: 7 million passes, 7 s, are left to 1e-16. The count (of
// iterations, as the report counts them: the passes less one) first, then
// the time left, then d, then the bound, each in its shortest form first;
// a line always one column short of the width.
const WidthCase kWidths[] = {
    {0, "Итерации: 1 999 999, изменение 1e-09, нужно меньше 1e-16, осталось ≈ 7 с"},  // unknown: 80
    {1, ""},
    {7, ""},
    {8, "1999999"},
    {9, "1999999"},
    {10, "1 999 999"},
    {14, "1 999 999"},
    {15, "1999999, ≈ 7 с"},
    {16, "1999999, ≈ 7 с"},
    {17, "1 999 999, ≈ 7 с"},
    {25, "1 999 999, ≈ 7 с"},
    {26, "1 999 999, осталось ≈ 7 с"},
    {27, "Итерации: 1 999 999, ≈ 7 с"},
    {35, "Итерации: 1 999 999, ≈ 7 с"},
    {36, "Итерации: 1 999 999, осталось ≈ 7 с"},
    {47, "Итерации: 1 999 999, осталось ≈ 7 с"},
    {48, "Итерации: 1 999 999, изм. 1e-09, осталось ≈ 7 с"},
    {52, "Итерации: 1 999 999, изм. 1e-09, осталось ≈ 7 с"},
    {53, "Итерации: 1 999 999, изменение 1e-09, осталось ≈ 7 с"},
    {67, "Итерации: 1 999 999, изменение 1e-09, осталось ≈ 7 с"},
    {68, "Итерации: 1 999 999, изменение 1e-09, нужно < 1e-16, осталось ≈ 7 с"},
    {72, "Итерации: 1 999 999, изменение 1e-09, нужно < 1e-16, осталось ≈ 7 с"},
    {73, "Итерации: 1 999 999, изменение 1e-09, нужно меньше 1e-16, осталось ≈ 7 с"},
    {80, "Итерации: 1 999 999, изменение 1e-09, нужно меньше 1e-16, осталось ≈ 7 с"},
};

TEST(ProgressSampleAndCompose, KeepsTheFieldsWorthMostThatFit) {
  for (const WidthCase& c : kWidths) {
    Progress progress;
    progressStart(&progress, true, 0);
    ProgressLine line;
    progressSampleAndCompose(&progress, 1.5, smallChange(1000000, 1e-8), c.width, line);
    progressSampleAndCompose(&progress, 2.5, smallChange(2000000, 1e-9), c.width, line);
    EXPECT_EQ(std::string(line), c.line) << "width " << c.width;
  }
}

// Letters (UTF-8 code points) in text: a column each.
int columnsOf(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

struct Drawing {
  double time;
  PassCount passes;
  double change, x, bound;  // one unknown at x, moved by change
};

struct WordCase {
  const char* about;
  std::vector<Drawing> drawings;
  const char* longer;  // in the line at 80 columns
  const char* part;    // of every form, in the line at 30
};

// Weeks into a run, at 2 664 416 596 008 320 passes: each kind of field after
// the count, kept at 80 columns and at 30, in a line always narrower.
constexpr PassCount kWeeks = 2664416596008320;
const WordCase kWords[] = {
    {"thousands of days", {{1.5, kWeeks - 10000000, 2.9e-9 * 1.00000223, 0, 2.9e-300}, {11.5, kWeeks, 2.9e-9, 0, 2.9e-300}},
     ", осталось ≈ ", " сут"},
    {"more than a century", {{1.5, kWeeks - 10000000, 2.9e-9 * 1.0000001, 0, 2.9e-300}, {11.5, kWeeks, 2.9e-9, 0, 2.9e-300}},
     ", осталось больше 100 лет", "100 лет"},
    {"not falling", {{1.5, kWeeks - 2000000, 2.9e-9, 1e-3, 1e-16}, {2.5, kWeeks - 1000000, 2.9e-9, 1e-3, 1e-16}, {3.75, kWeeks, 2.9e-9, 1e-3, 1e-16}},
     ", изменение не убывает", "не убывает"},
    {"at the limit", {{1.5, kWeeks - 1000000, 4.4e-16, 1, 1e-30}, {2.5, kWeeks, 4.4e-16, 1, 1e-30}},
     ", изменение у предела точности", "у предела"},
    {"the end", {{1.5, kWeeks - 1000000, 1e-15, 1e-3, 1e-16}, {2.5, kWeeks, 1e-17, 1e-3, 1e-16}},
     ", осталось немного", "немного"},
};

TEST(ProgressSampleAndCompose, TimeOrWordKeptAtEightyAndThirtyColumns) {
  for (const WordCase& c : kWords) {
    for (int width : {80, 30}) {
      Progress progress;
      progressStart(&progress, true, 0);
      ProgressLine line;
      for (const Drawing& d : c.drawings) {
        const Vector X = {d.x}, previous = {d.x - d.change};
        progressSampleAndCompose(&progress, d.time, progressViewOf(d.passes, d.change, d.bound, X, previous, 1),
                                 width, line);
      }
      const std::string text = line;
      SCOPED_TRACE(testing::Message() << c.about << " at " << width << ": " << text);
      EXPECT_NE(text.find(width == 80 ? c.longer : c.part), std::string::npos);
      EXPECT_LT(columnsOf(text), width);
    }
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

// X = (1000, 1), both moving by the same amount, from 2^20 units of 1's
// last place at t = 0: the large one stops after 12 halvings, at half a unit
// of its own, and the small one after 21 s. (Aiming at the unknown that
// stops first says the end is 9 s sooner than it is.)
Moment bothMoving(double t) {
  const double moves = std::exp(kSlope * passesAt(t)) * std::ldexp(kUnitOfOne, 20);
  const double large = moves >= std::ldexp(kUnitOfOne, 8) ? moves : 0;
  return {passesAt(t), {1000 + t * 1e-6, 1 + t * 1e-9}, {large, moves}, 2};
}

// The change stands at 1e-6 for four seconds, then halves every second: 20
// halvings to the bound 1e-12, the last at 24 s.
Moment flatThenFalls(double t) {
  const double falls = t < 4 ? 1 : std::exp(kSlope * passesAt(t - 4));
  return {passesAt(t), {1e-3}, {1e-6 * falls}, 1};
}

// A fall a part in 1e9 of d a second, clear of its rounding: 27.6 / 1e-9 s,
// some 880 years, to the bound.
Moment overACentury(double t) { return {passesAt(t), {1e-3}, {1e-6 * std::exp(-1e-9 * t)}, 1}; }

// Halving every second for three seconds, then falling by a part 6e-9 a
// second: less in four seconds than four of d's roundings (9e-9 here), the
// least fall that stands clear of them, but as much in six. Only a window
// that reaches back further than the last seconds can tell it.
Moment slowsBelowTheRounding(double t) {
  const double falls = t < 3 ? std::exp2(-t) : std::exp2(-3.0) * std::exp(-6e-9 * (t - 3));
  return {passesAt(t), {1 + t * 1e-12}, {1e-7 * falls}, 1};
}

// Halving every second, but standing still from 3 s to 4.5 s (or to 6 s for
// the long one): 20 halvings to the bound, the last at 21.5 s (23 s).
Moment plateauInAFall(double t) {
  const double falling = t < 3 ? t : t < 4.5 ? 3 : t - 1.5;
  return {passesAt(t), {1e-3}, {1e-6 * std::exp2(-falling)}, 1};
}
Moment longPlateauInAFall(double t) {
  const double falling = t < 3 ? t : t < 6 ? 3 : t - 3;
  return {passesAt(t), {1e-3}, {1e-6 * std::exp2(-falling)}, 1};
}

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
  bool fallsAgain = false;  // else once the change is seen not to fall, the hint stays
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
    {"two unknowns of very different sizes, both moving", bothMoving, 1e-30, 80,
     {{0, ", осталось ≈ 20 с"}, {20, ", осталось ≈ 15 с"}, {60, ", осталось ≈ 5 с"}, {65, kAtLimit}}},
    {"a flat change that then clearly falls", flatThenFalls, 1e-12, 60,
     {{4, ""}, {5, kNotFalling}, {11, kNotFalling}, {12, ", осталось ≈ 20 с"}, {59, ", осталось ≈ 8 с"}},
     true},
    {"a real fall that needs more than a century", overACentury, 1e-12, 20,
     {{0, ", осталось больше 100 лет"}, {19, ", осталось больше 100 лет"}}},
    // While d stands the end recedes; no hint for a pause shorter than two seconds.
    {"a plateau inside a fall", plateauInAFall, 1e-12, 60,
     {{7, ", осталось ≈ 17 с"}, {10, ", осталось ≈ 21 с"}, {13, ", осталось ≈ 27 с"}, {15, ", осталось ≈ 16 с"}}},
    // Some 98 years: ln(1.25e-8 / 1.1e-16) / 6e-9 s.
    {"a fall that slows below what seconds can show", slowsBelowTheRounding, 1e-30, 80,
     {{15, kNotFalling}, {39, kNotFalling}, {40, ", осталось ≈ 35762 сут"}, {41, ", осталось ≈ 35762 сут"},
      {42, ", осталось ≈ 35762 сут"}, {79, ", осталось ≈ 35762 сут"}}, true},
    {"a long plateau inside a fall", longPlateauInAFall, 1e-12, 60,
     {{14, ", осталось ≈ 29 с"}, {15, kNotFalling}, {19, kNotFalling}, {20, ", осталось ≈ 17 с"}}, true},
};

TEST(ProgressSampleAndCompose, TimeLeftFromTheFallAndEachUnknownsFloor) {
  for (const FallCase& c : kFalls) {
    SCOPED_TRACE(c.about);
    const std::vector<std::string> fields = drawingsOf(c.moment, c.bound, c.drawings);
    for (const Expected& e : c.expected) EXPECT_EQ(fields[e.drawing], e.field) << "drawing " << e.drawing;
    if (c.fallsAgain) continue;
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

struct TruthCase {
  const char* about;
  Moment (*moment)(double t);
  double bound;
  int drawings;
  double end;   // when X stands, or d falls below the bound
  int times;    // drawings at least that give a time
};

const TruthCase kTruths[] = {
    {"unknowns of two sizes", unknownsOfTwoSizes, 1e-18, 80, 21, 61},
    {"two unknowns of very different sizes, both moving", bothMoving, 1e-30, 80, 21, 61},
    {"a flat change that then clearly falls", flatThenFalls, 1e-12, 80, 24, 68},
    {"a plateau inside a fall", plateauInAFall, 1e-12, 70, 21.5, 70},
    {"a long plateau inside a fall", longPlateauInAFall, 1e-12, 80, 23, 75},
};

// Every time the line gives is within 3x of the truth, the end less the
// drawing's time; and it gives one at most drawings.
TEST(ProgressSampleAndCompose, TimesWithinThreeTimesOfTheTruth) {
  for (const TruthCase& c : kTruths) {
    SCOPED_TRACE(c.about);
    const std::vector<std::string> fields = drawingsOf(c.moment, c.bound, c.drawings);
    int times = 0;
    for (size_t k = 0; k < fields.size(); k++) {
      const std::string& field = fields[k];
      const size_t about = field.find("≈ ");
      if (about == std::string::npos) continue;
      const double shown = std::stod(field.substr(about + std::string("≈ ").size()));
      const double truth = c.end - (1.25 + 0.25 * k);
      EXPECT_LE(shown, 3 * truth) << "drawing " << k;
      EXPECT_GE(shown, truth / 3) << "drawing " << k;
      times++;
    }
    EXPECT_GE(times, c.times);
  }
}

// ---- The two practically endless systems ----------------------------------

struct EndlessCase {
  const char* system;  // the dialogue's answers
  double q;
  PassCount length;    // the passes until X stands (scalar_run.h, estimate_test)
  double rate;         // passes a second
  double seconds;      // drawn over
  double within;       // every figure within this factor of the truth
  bool steady;         // and within a unit of the figure, or a tenth, of it
  const char* unit;    // every figure in this unit
  const char* bound;   // as the line shows it
};

// At the pass rates of a build without optimisation measuring its coverage,
// of a slow machine, of the machine this was measured on (5.3e8 passes a
// second at N = 1) and of a fast one: the hours' system is about 89, 27, 5
// and 1.3 hours long (so days below 5.5e7 passes a second), the weeks' one
// 1028, 308, 58 and 15 days.
const EndlessCase kEndlessRuns[] = {
    {"1 1e-9 0.999999999999 1 1", 0.999999999999, 9588341127911, 3e7, 600, 2, true, " сут", "1e-21"},
    {"1 1e-9 0.999999999999 1 1", 0.999999999999, 9588341127911, 1e8, 600, 2, true, " ч", "1e-21"},
    {"1 1e-9 0.999999999999 1 1", 0.999999999999, 9588341127911, 5.3e8, 3600, 2, true, " ч", "1e-21"},
    {"1 1e-9 0.999999999999 1 1", 0.999999999999, 9588341127911, 2e9, 600, 2, true, nullptr, "1e-21"},
    {"1 1e-9 0.999999999999999 1 1", 0.999999999999999, 2664416596008320, 3e7, 600, 3, false, " сут", "1e-24"},
    {"1 1e-9 0.999999999999999 1 1", 0.999999999999999, 2664416596008320, 1e8, 600, 3, false, " сут", "1e-24"},
    {"1 1e-9 0.999999999999999 1 1", 0.999999999999999, 2664416596008320, 5.3e8, 600, 3, false, " сут", "1e-24"},
    {"1 1e-9 0.999999999999999 1 1", 0.999999999999999, 2664416596008320, 2e9, 600, 3, false, " сут", "1e-24"},
};

// A figure as seconds: "≈ 5 ч" is 18000 s; and the unit's seconds.
double secondsOf(const std::string& field, double* unit) {
  const struct {
    const char* name;
    double seconds;
  } kUnits[] = {{" сут", 86400}, {" ч", 3600}, {" мин", 60}, {" с", 1}};
  const size_t about = field.find("≈ ");
  const double count = std::stod(field.substr(about + std::string("≈ ").size()));
  for (const auto& u : kUnits)
    if (field.find(u.name, about) != std::string::npos) {
      *unit = u.seconds;
      return count * u.seconds;
    }
  return NAN;
}

// The runs as the product makes them, bit for bit, drawn every quarter
// second from the first: every drawing gives a time, within 2x of the truth
// for the hours' system, and steady, and within 3x for the weeks', in days;
// at 80 columns after the bound, and the same figure at 30 columns, beside
// the count alone (what terminal_test sees a real run draw, at whatever
// speed the machine has).
TEST(ProgressSampleAndCompose, EndlessSystemsByTheirPassRate) {
  for (const EndlessCase& c : kEndlessRuns) {
    SCOPED_TRACE(testing::Message() << c.system << " at " << c.rate << " passes a second");
    const double bound = ((1 - c.q) * 1e-9) / c.q;
    ScalarRun run = scalarRunStart(c.q);
    auto viewAt = [&](double t) {
      scalarRunTo(&run, static_cast<PassCount>(c.rate * t) / 4096 * 4096);  // ticks end stretches
      const Vector X = {run.X}, previous = {run.previous};
      return progressViewOf(run.passes, run.X - run.previous, bound, X, previous, 1);
    };
    Progress progress, narrow;
    progressStart(&progress, true, 0);
    progressStart(&narrow, true, 0);
    ASSERT_EQ(progressRecordTick(&progress, 0.5), TickAction::Remember);
    ASSERT_EQ(progressRecordTick(&narrow, 0.5), TickAction::Remember);
    const ProgressView first = viewAt(0.5);
    progressRemember(&progress, 0.5, first);
    progressRemember(&narrow, 0.5, first);
    const std::string boundThenTime = std::string(", нужно меньше ") + c.bound + ", осталось ≈ ";
    int failures = 0;
    for (double t = 1.25; t <= c.seconds && failures < 5; t += 0.25) {
      ASSERT_EQ(progressRecordTick(&progress, t), TickAction::Draw) << t;
      ASSERT_EQ(progressRecordTick(&narrow, t), TickAction::Draw) << t;
      const ProgressView view = viewAt(t);
      ProgressLine line, line30;
      progressSampleAndCompose(&progress, t, view, 80, line);
      progressSampleAndCompose(&narrow, t, view, 30, line30);
      const std::string field = fallField(line);
      const double truth = (c.length - view.passes) / c.rate;
      double unit = 0;
      const double shown = field.find("≈ ") == std::string::npos ? NAN : secondsOf(field, &unit);
      const bool within = shown <= c.within * truth && shown >= truth / c.within;
      const bool steady =
          !c.steady || std::fabs(shown - truth) <= unit || std::fabs(shown - truth) <= 0.1 * truth;
      const bool inUnit = !c.unit || field.find(c.unit) != std::string::npos;
      const std::string figure = field.substr(field.find("≈ ") == std::string::npos ? 0 : field.find("≈ "));
      const std::string narrowed = line30;
      const bool fits = std::string(line).find(boundThenTime) != std::string::npos && columnsOf(line) < 80 &&
                        narrowed.find(figure) != std::string::npos && columnsOf(narrowed) < 30;
      if (!within || !steady || !inUnit || !fits) {
        ADD_FAILURE() << t << " s: " << line << " | " << narrowed << "; truth " << truth << " s";
        failures++;
      }
    }
  }
}

// A stop of the process measures the fall afresh: the time it was stopped
// is not the passes'.
TEST(ProgressSampleAndCompose, StopOfTheProcessIsNotCountedAsTimeOfThePasses) {
  Progress progress;
  progressStart(&progress, true, 0);
  auto draw = [&](double t, PassCount passes) {
    EXPECT_EQ(progressRecordTick(&progress, t), TickAction::Draw) << t;
    const double change = 1e-6 * std::exp(kSlope * passes);
    ProgressLine line;
    progressSampleAndCompose(&progress, t, smallChange(passes, change, 1e-18), 200, line);
    return fallField(line);
  };
  for (int k = 0; k < 8; k++) draw(1.25 + 0.25 * k, passesAt(1.25 + 0.25 * k));
  EXPECT_EQ(draw(1003.25, passesAt(3.25)), ", осталось ≈ 37 с");
}

}  // namespace
