// estimate.h: how long a run still needs, from how fast its change falls and where the doubles stop it.
#pragma once

#include "itersolve.h"

// The change d after passes, seen at a point in time on the run's clock.
struct Sample {
  PassCount passes;
  double change;
  double time;  // seconds on the run's clock
};

struct Estimate {
  bool falling;       // d fell between the samples; else nothing can be told
  double passes;      // passes still needed to bring d down to the target
  double secondsLeft;
  double slope;       // ln r, the fall of ln d a pass
  double passRate;    // passes a second
};

// With q close to 1, d falls geometrically: ln d is a line in the passes.
// Its slope between two samples, ln r = (ln d_now - ln d_before) / (k_now -
// k_before), gives the passes left to target, ln(target / d_now) / ln r, and
// the passes per second between the samples give their time. A fall of ln d
// below least is the rounding of d, not a fall: nothing can be told.
Estimate estimateRemaining(Sample before, Sample now, double target, double least);

// The same from a fall and a pass rate measured earlier.
Estimate estimateFromSlope(Sample now, double target, double slope, double passRate);

// The d at which the passes end: the bound, or, where it comes first, the d
// at which the last unknown still moving stops changing. An unknown stops
// once its change falls below half a unit in the last place of its value;
// unknown i moves by change[i] now, so, with every change falling at one
// rate, it stops once d has fallen to d * halfUnit(X[i]) / |change[i]|.
double endingChange(double d, double bound, const Vector X, const Vector change, int N);

// The largest |change[i]| over half a unit in the last place of X[i]: how
// far above the doubles' floor the unknown farthest from stopping still moves.
double farthestAboveFloor(const Vector X, const Vector change, int N);
