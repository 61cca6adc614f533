// estimate.cpp: the fall of the change, the passes and the time a run still needs, and where the doubles end it.
#include "estimate.h"

#include <cmath>

namespace {

// A fall stands clear of d's rounding at this many times it.
constexpr double kClear = 4;
// A fall the known slope would have made this many times clear, and that
// the window does not show, has stopped.
constexpr double kShown = 2;
// Standard errors of the drop that its scatter allows.
constexpr double kScatterErrors = 3;
// A stretch this long that shows no fall reads as flat: near its end d moves
// in whole units of X's last place and may stand still for a while.
constexpr double kJudgeSeconds = 2;

double halfUnit(double x) {
  const double magnitude = std::fabs(x);
  return (std::nextafter(magnitude, INFINITY) - magnitude) / 2;
}

double larger(double a, double b) { return a > b ? a : b; }

}  // namespace

// ---- The fall of ln d ------------------------------------------------------

Fit fitFall(const Sample* samples, int count) {
  // Running means and centred sums (Welford): the passes reach 1e15, whose
  // squares would cancel in the plain sums.
  const double origin = static_cast<double>(samples[count - 1].passes);
  double meanX = 0, meanY = 0, xx = 0, xy = 0, yy = 0;
  for (int i = 0; i < count; i++) {
    const double x = static_cast<double>(samples[i].passes) - origin, y = std::log(samples[i].change);
    const double dx = x - meanX;
    meanX += dx / (i + 1);
    const double dy = y - meanY;
    meanY += dy / (i + 1);
    xx += dx * (x - meanX);
    xy += dx * (y - meanY);
    yy += dy * (y - meanY);
  }
  Fit fit = {0, 0, 0};
  if (!(xx > 0)) return fit;
  fit.slope = xy / xx;
  const double span = static_cast<double>(samples[count - 1].passes - samples[0].passes);
  fit.drop = -fit.slope * span;
  if (count > 2) {
    const double residual = larger(yy - xy * fit.slope, 0);  // sum of squares about the line
    fit.scatter = kScatterErrors * std::sqrt(residual / (count - 2) / xx) * span;
  }
  return fit;
}

Reading readFall(const Sample* window, int count, double rounding, Reading known, double since) {
  Reading reading = {Trend::Unknown, 0, 0, false};
  if (count <= 0) return reading;
  const Sample& newest = window[count - 1];
  if (!(newest.change > 0)) return reading;  // X stands: no fall to read
  int first = count - 1;  // the oldest sample that may be read
  while (first > 0 && window[first - 1].time >= since && window[first - 1].change > 0) first--;
  if (first < count - 1 && newest.time > window[first].time)
    reading.passRate = (newest.passes - window[first].passes) / (newest.time - window[first].time);
  else
    reading.passRate = known.passRate;

  // Of the stretches whose fall stands clear, the one clearest by the most:
  // first of those whose samples lie on a line within d's rounding (a
  // stretch across a change of the fall scatters more), then of the rest;
  // two samples, which always lie on a line, only where there is nothing else.
  double best = 0, slope = 0;
  int bestKind = 0;
  for (int from = count - 2; from >= first; from--) {
    const Sample& oldest = window[from];
    const int samples = count - from;
    const Fit fit = fitFall(window + from, samples);
    const double clear = larger(kClear * rounding, fit.scatter);
    if (fit.drop > clear) {
      const int kind = samples < 3 ? 1 : fit.scatter > kClear * rounding ? 2 : 3;
      const double by = fit.drop / clear;
      if (kind > bestKind || (kind == bestKind && by > best)) {
        best = by;
        slope = fit.slope;
        bestKind = kind;
      }
      continue;
    }
    // A stretch long enough, over which d fell no more than its rounding
    // where the known fall would have shown: the fall has stopped. (Not where
    // only the scatter hides a fall: a fall that has just paused scatters.
    // Once flat, only a fall since can tell, however slow.)
    if (best > 0 || fit.drop > kClear * rounding || since > -INFINITY) continue;
    const double passes = static_cast<double>(newest.passes - oldest.passes);
    if (newest.time - oldest.time >= kJudgeSeconds && known.slope < 0 &&
        -known.slope * passes > kShown * kClear * rounding) {
      reading.trend = Trend::Flat;
      return reading;
    }
  }
  if (best > 0) {
    reading.trend = Trend::Falling;
    reading.slope = slope;
    reading.measured = true;
  } else if (since > -INFINITY || (newest.time - window[first].time >= kJudgeSeconds && !(known.slope < 0))) {
    reading.trend = Trend::Flat;  // still flat since it was first seen so, or flat from the start
  } else if (known.slope < 0) {
    reading.trend = Trend::Falling;  // too short a window for a slope this slow: the last one holds
    reading.slope = known.slope;
  }
  return reading;
}

Remaining remainingAt(double change, double target, double slope, double passRate) {
  Remaining remaining = {0, 0};
  if (!(change > target)) return remaining;
  remaining.passes = std::log(target / change) / slope;
  remaining.seconds = remaining.passes / passRate;
  return remaining;
}

// ---- Where the doubles end a run -------------------------------------------

double changeRounding(double d, const Vector X, const Vector moves, int N) {
  constexpr double kLastDigits = 1e-12;
  double sum = 0;
  for (int i = 0; i < N; i++) sum += std::fabs(moves[i]) * halfUnit(X[i]);
  const double part = sum / d / d;
  return part > kLastDigits ? part : kLastDigits;
}

double farthestAboveFloor(const Vector X, const Vector moves, int N) {
  double units = 0;
  for (int i = 0; i < N; i++) {
    const double u = std::fabs(moves[i]) / halfUnit(X[i]);
    if (u > units) units = u;
  }
  return units;
}

double endingChange(double d, double bound, const Vector X, const Vector moves, const Vector drift, int N,
                    double slope) {
  // the moves still to come, in moves of the last: r + r^2 + ... = r/(1 - r) = 1/(e^-slope - 1)
  const double ahead = slope < 0 ? 1 / std::expm1(-slope) : 0;
  double floor = 0;  // no unknown moves: X is standing still
  bool first = true;
  for (int i = 0; i < N; i++) {
    const double moving = std::fabs(moves[i]);
    if (!(moving > 0)) continue;
    double at = X[i];  // where unknown i stops
    if (ahead > 0 && drift[i] * moves[i] > 0 && std::fabs(drift[i]) > moving) {
      const double limit = X[i] + moves[i] * ahead;
      const double stop = limit - std::copysign(halfUnit(limit) * ahead, moves[i]);
      if (std::isfinite(stop) && (stop - X[i]) * moves[i] > 0) at = stop;
    }
    const double stops = d * (halfUnit(at) / moving);
    if (first || stops < floor) floor = stops;
    first = false;
  }
  return floor > bound ? floor : bound;
}
