// progress.h: the progress line a long run shows on a terminal's standard error.
#pragma once

#include <chrono>

#include "estimate.h"
#include "itersolve.h"

// The passes look at the clock once every kProgressStride passes, which keeps
// the cost of a pass unchanged; the mask tests for a multiple of the stride.
inline constexpr PassCount kProgressStride = 4096;
inline constexpr PassCount kProgressMask = kProgressStride - 1;

// The longest line drawn, in bytes of UTF-8.
inline constexpr int kProgressLineCapacity = 256;

struct Progress {
  bool enabled;  // standard error is a terminal
  bool shown;    // a line is on screen and must be erased
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point drawn;
  Sample last;   // at the last drawing, for the estimate
};

// Starts the clock; draws nothing unless enabled.
void progressStart(Progress* progress, bool enabled);

// After more than a second, redraws "passes, change d, bound" in place, at
// most a few times a second; from the second drawing on, with the time left
// (or the word that d does not fall). largest is max |X[i]|: d cannot fall
// far below its rounding, where X stops changing and the passes end.
void progressTick(Progress* progress, PassCount passes, double change, double bound,
                  double largest);

// Erases the line, if one was drawn, so the screen is as without it.
void progressClear(Progress* progress);
