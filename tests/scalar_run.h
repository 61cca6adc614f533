// scalar_run.h: the run of X = qX + 1 from X = 1 in doubles, pass for pass as
// the product rounds it, reaching any pass without making every pass before.
#pragma once

#include <cmath>

#include "itersolve.h"

// The run of the system "1 eps q 1 method": after passes passes X stands at
// X, and previous was X a pass before.
struct ScalarRun {
  double q;
  double X, previous;
  PassCount passes;
};

inline ScalarRun scalarRunStart(double q) { return {q, 1, 1, 0}; }

// One pass, rounded as the product rounds it: the product, then the sum.
inline double scalarPass(double q, double X) {
  const double product = q * X;
  return product + 1;
}

// Passes until pass until, or until X stands (a pass that does not change
// it, the run's last); false once it stands.
//
// Within a binade of X, X moves on a grid of its unit u, and q X rounds to
// the same grid (q > 1/2; only just past the binade's start can q X fall
// below it), so every pass adds a whole number of units. That number falls
// by one each time the rounding of (1 - q) X / u passes a half, which it
// does a few times in a binade (about (1 - q) 2^52 times), so runs of equal
// steps are long and their ends are found by bisection, each step checked
// by the pass itself.
inline bool scalarRunTo(ScalarRun* run, PassCount until) {
  const double q = run->q;
  while (run->passes < until) {
    const double X = run->X;
    const double step = scalarPass(q, X) - X;
    if (step == 0) return false;
    int exponent = 0;
    std::frexp(X, &exponent);
    const double end = std::ldexp(1.0, exponent);  // the binade is [end / 2, end)
    PassCount same = 1;                             // passes known to add step
    const bool gridded = X > 0 && X >= end / 2 * (1 + 16 * (1 - q)) && step > 0;
    if (gridded) {
      // X + j step stays in the binade and on its grid for j < room.
      const double room = std::floor((end - X) / step);
      PassCount high = static_cast<PassCount>(room < 1e18 ? room : 1e18);
      if (high > until - run->passes) high = until - run->passes;
      auto adds = [&](PassCount j) {  // the pass from X + (j - 1) step adds step
        const double from = X + static_cast<double>(j - 1) * step;
        return scalarPass(q, from) - from == step;
      };
      if (high >= 1 && adds(high)) {
        same = high;
      } else {
        PassCount low = 1;  // adds(low) holds, adds(high) does not
        while (high - low > 1) {
          const PassCount middle = low + (high - low) / 2;
          (adds(middle) ? low : high) = middle;
        }
        same = low;
      }
    }
    run->previous = X + static_cast<double>(same - 1) * step;
    run->X = run->previous + step;
    run->passes += same;
  }
  return true;
}

// The pass count the report gives: the passes until X stands.
inline PassCount scalarRunLength(double q) {
  ScalarRun run = scalarRunStart(q);
  while (scalarRunTo(&run, INT64_MAX)) {
  }
  return run.passes;
}
