// stopping_rule.h: when the passes stop, judged on a pass's change sum, and why they stopped.
#pragma once

#include <cmath>

// The passes go on while bound <= d, with d = sqrt(S) the length of a pass's
// change and S its change sum in row order, sum_i (X_k[i] - X_{k-1}[i])^2;
// bound = ((1 - q) * eps) / q, q = ||A||_F. Once they stop, the estimate
// ||X* - X_k|| <= q/(1 - q) * d is below eps.
//
// The square root is not needed to judge a pass. Let f(S) = fl(sqrt(S)).
// IEEE sqrt is correctly rounded, and both the square root and rounding to
// nearest are nondecreasing, so f is nondecreasing on the doubles. Hence the
// doubles S with bound <= f(S) are all those from the least one on: with t
// that least double, bound <= f(S) exactly when S >= t. f(+inf) = +inf, so t
// exists (+inf itself for bound = +inf, when q = 0). A NaN S fails both
// comparisons. The search for t below starts at fl(bound^2), within a few
// doubles of it, and steps down while the double below still passes and up
// while it fails: it ends at a t that passes whose predecessor fails, which
// is the least one.
//
// In the m- and l-norms (--norm) d is the largest |X_k[i] - X_{k-1}[i]| or
// their sum, with no square root: S is d itself, and t the bound.
struct StoppingRule {
  double bound;
  double threshold;  // t: a pass goes on exactly when its S >= t
  bool squared;      // S is d^2 (the Euclidean length), not d
};

inline StoppingRule stoppingRule(double bound) {
  double t = bound * bound;
  // Only a t above 0 has doubles below it that could pass: f(-0) = -0.
  while (t > 0 && bound <= std::sqrt(std::nextafter(t, -INFINITY))) t = std::nextafter(t, -INFINITY);
  while (!(bound <= std::sqrt(t))) t = std::nextafter(t, INFINITY);
  return {bound, t, true};
}

// The rule where a pass's S is its d (the m- and l-norms): bound <= d.
inline StoppingRule linearRule(double bound) { return {bound, bound, false}; }

// d of a pass whose sum is S.
inline double changeOf(const StoppingRule& rule, double S) { return rule.squared ? std::sqrt(S) : S; }

// True when the pass whose in-order change sum is S asks for another.
inline bool passGoesOn(const StoppingRule& rule, double S) { return S >= rule.threshold; }

// How a run's passes ended.
enum class Ending {
  BoundMet,     // d < bound: the estimate is below eps, or d = 0 where X stopped changing
  Cycled,       // X repeated bit for bit: the passes would never end
  Overflowed,   // d is NaN: the iterates overflowed, so nothing was met
  Interrupted,  // a request to stop (see interrupt.h)
};

// Why a pass that does not go on stopped the passes: only a NaN sum fails
// both ways.
inline Ending endingOf(double S) { return std::isnan(S) ? Ending::Overflowed : Ending::BoundMet; }
