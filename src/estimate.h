// estimate.h: how long a run still needs, from how fast its change falls.
#pragma once

#include "itersolve.h"

// The change d after passes, seen at a time on the run's clock.
struct Sample {
  PassCount passes;
  double change;
  double seconds;
};

struct Estimate {
  bool falling;   // d fell between the samples; else nothing can be told
  double passes;  // passes still needed to bring d below the bound
  double seconds;
};

// With q close to 1, d falls geometrically: ln d is a line in the passes.
// Its slope between two samples, ln r = (ln d_now - ln d_before) / (k_now -
// k_before), gives the passes left, ln(bound / d_now) / ln r, and the passes
// per second between the samples give their time.
Estimate estimateRemaining(Sample before, Sample now, double bound);

// The longest text below, in bytes of UTF-8 with its NUL.
inline constexpr int kTimeTextCapacity = 48;

// "≈ 4 с", "≈ 12 мин", "≈ 5 ч", "≈ 3 сут", or "больше 100 лет".
void formatTimeLeft(double seconds, char* text);

// The count in groups of three digits: 85180416 as "85 180 416".
void formatGrouped(PassCount value, char* text);
