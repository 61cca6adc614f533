// estimate.cpp: the passes and the time a run still needs.
#include "estimate.h"

#include <cmath>

namespace {

double halfUnit(double x) {
  const double magnitude = std::fabs(x);
  return (std::nextafter(magnitude, INFINITY) - magnitude) / 2;
}

}  // namespace

Estimate estimateRemaining(Sample before, Sample now, double target, double least) {
  Estimate estimate = {false, 0, 0, 0, 0};
  const PassCount passes = now.passes - before.passes;
  const double elapsed = now.time - before.time;
  if (passes <= 0 || !(elapsed > 0) || !(now.change > 0) || !(before.change > 0)) return estimate;
  if (now.change < target) {  // the end is here, however d moved
    estimate.falling = true;
    return estimate;
  }
  const double fall = std::log(before.change) - std::log(now.change);
  if (!(fall > least)) return estimate;  // flat, or rising: a drift or rounding noise
  const double slope = -fall / passes;  // ln r
  return estimateFromSlope(now, target, slope, passes / elapsed);
}

Estimate estimateFromSlope(Sample now, double target, double slope, double passRate) {
  Estimate estimate = {true, 0, 0, slope, passRate};
  if (!(now.change > target)) return estimate;
  estimate.passes = std::log(target / now.change) / slope;
  estimate.secondsLeft = estimate.passes / passRate;
  return estimate;
}

double endingChange(double d, double bound, const Vector X, const Vector change, int N) {
  double floor = 0;  // no unknown moves: X is standing still
  bool first = true;
  for (int i = 0; i < N; i++) {
    const double moving = std::fabs(change[i]);
    if (!(moving > 0)) continue;
    const double stops = d * (halfUnit(X[i]) / moving);
    if (first || stops < floor) floor = stops;
    first = false;
  }
  return floor > bound ? floor : bound;
}

double farthestAboveFloor(const Vector X, const Vector change, int N) {
  double units = 0;
  for (int i = 0; i < N; i++) {
    const double u = std::fabs(change[i]) / halfUnit(X[i]);
    if (u > units) units = u;
  }
  return units;
}
