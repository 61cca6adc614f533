// estimate.h: how long a run still needs, from how fast its change falls and where the doubles stop it.
#pragma once

#include "itersolve.h"

// The change d after passes, seen at a point in time on the run's clock.
struct Sample {
  PassCount passes;
  double change;
  double time;  // seconds on the run's clock
};

// ---- The fall of ln d ------------------------------------------------------

// With q close to 1, d falls geometrically: ln d is a line in the passes,
// whose slope is ln r. Each pass rounds every unknown, so d wobbles about
// that line by a part rounding of itself (changeRounding); below it a
// fall cannot be told from the wobble.

// The line through the samples by least squares, ln d against the passes.
struct Fit {
  double slope;    // ln r a pass
  double drop;     // how far ln d fell along the line between the first sample and the last
  double scatter;  // three standard errors of drop, from the samples' scatter about the line; 0 for two
};
Fit fitFall(const Sample* samples, int count);

// What a window of samples (oldest first) tells.
enum class Trend {
  Unknown,  // too little yet to tell
  Falling,
  Flat,     // d has not fallen over a stretch long enough to show a fall
};

struct Reading {
  Trend trend;
  double slope;     // ln r, when falling
  double passRate;  // passes a second over the window
  bool measured;    // the slope is the window's own, not the one known from before
};

// Reads the window's fall. From the newest sample back: the shortest
// stretch whose fall is many times the rounding; else, of those whose fall
// stands clear of it and of the scatter, the one clearest by the most.
// Only samples from since on are read (a change read flat stays flat until
// it falls after since; -INFINITY reads all). A stretch of kJudgeSeconds
// or more (two seconds) over which d fell no more than its rounding, where the known fall
// (known.slope; 0 for none) would have shown, is flat; with none known, a
// window as long with no clear fall. A window too short to show a
// fall as slow as the known one falls at the known slope.
Reading readFall(const Sample* window, int count, double rounding, Reading known, double since);

// The passes to bring d from change down to target at slope, and their time.
struct Remaining {
  double passes;
  double seconds;
};
Remaining remainingAt(double change, double target, double slope, double passRate);

// ---- Where the doubles end a run -------------------------------------------

// d's rounding, as a part of d: each unknown's move carries about half a unit
// in the last place of its value, d = sqrt(sum move_i^2) a part
// sum |move_i| halfUnit(X_i) / d^2 of them; never below a wobble of d's own
// last digits.
double changeRounding(double d, const Vector X, const Vector moves, int N);

// The largest |move_i| over half a unit in the last place of X_i: how many
// units above the doubles' floor the unknown farthest from stopping moves.
double farthestAboveFloor(const Vector X, const Vector moves, int N);

// The d at which the passes end: the bound, or, where it comes first, the d
// at which the last unknown still moving stops changing. An unknown stops
// once its move falls below half a unit in the last place of its value,
// taken where it will stop: with every move falling at r = e^slope an
// unknown that is approaching its limit monotonically (drift, its motion
// since an earlier sample, the same way as its move and longer) tends to
// X_i + move_i r/(1 - r), and stops short of it by halfUnit r/(1 - r). The
// others, and every unknown while no slope is known (slope 0), stop by the
// unit of today's X_i. Unknown i moves by move_i now, so with every move
// falling at one rate it stops once d has fallen to d halfUnit / |move_i|.
double endingChange(double d, double bound, const Vector X, const Vector moves, const Vector drift, int N,
                    double slope);
