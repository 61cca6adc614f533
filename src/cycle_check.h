// cycle_check.h: finding an exact repeat of X, after which no pass could ever meet the stopping rule.
#pragma once

#include <cstring>

#include "compat.h"
#include "itersolve.h"

// The passes are a fixed map of X alone, so an exact repeat of X means the
// same changes for ever. Brent's method finds a repeat with one saved vector:
// X is saved after 1, 2, 4, 8, ... looks and compared at every later look.
// X is looked at every kCycleStride passes: still a fixed map (of X alone,
// applied kCycleStride times), so every cycle is found, a few passes late, and
// the check costs next to nothing even for the smallest systems.
inline constexpr PassCount kCycleStride = 8;
inline constexpr PassCount kCycleMask = kCycleStride - 1;

struct CycleCheck {
  Vector saved;
  PassCount power;  // looks from one save to the next
  PassCount since;  // looks since the last save
};

inline void cycleStart(CycleCheck* check, const Vector X, int N) {
  std::memcpy(check->saved, X, sizeof(double) * N);
  check->power = 1;
  check->since = 0;
}

// True when X equals the saved vector bit for bit in every row (a NaN payload
// or the sign of a zero counts); otherwise counts the look and saves X on
// Brent's schedule.
template <int N>
[[gnu::always_inline]] inline bool cycleSeen(CycleCheck* check, const double* X) {
  bool same = true;
  for (int i = 0; i < N; i++) same = same && bitsOf(X[i]) == bitsOf(check->saved[i]);
  if (same) return true;
  if (++check->since == check->power) {
    std::memcpy(check->saved, X, sizeof(double) * N);
    check->power *= 2;
    check->since = 0;
  }
  return false;
}

// The same, not inlined: for a loop whose registers all carry the pass's
// chain, the rare look is cheaper as a call than as code in the loop.
template <int N>
[[gnu::noinline]] bool cycleSeenApart(CycleCheck* check, const double* X) {
  return cycleSeen<N>(check, X);
}
