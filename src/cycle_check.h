// cycle_check.h: finding an exact repeat of X, after which no pass could ever meet the stopping rule.
#pragma once

#include <cstring>

#include "compat_bit_cast.h"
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

// Brent's save of X, and the next span between saves: rare (after 1, 2, 4,
// ... looks), so out of the loop, whose registers all carry the pass's chain.
template <int N>
[[gnu::noinline]] void cycleSave(CycleCheck* check, const double* X) {
  std::memcpy(check->saved, X, sizeof(double) * N);
  check->power *= 2;
  check->since = 0;
}

// True when X equals the saved vector bit for bit in every row (a NaN payload
// or the sign of a zero counts); otherwise counts the look and saves X on
// Brent's schedule. Inlined in a pass loop, the comparison reads X's
// registers without writing them, so the chain goes on through it; a call
// at every look would have the chain wait for X to be stored and loaded
// again around it.
template <int N>
[[gnu::always_inline]] inline bool cycleSeen(CycleCheck* check, const double* X) {
  bool same = true;
  for (int i = 0; i < N; i++) same &= bitsOf(X[i]) == bitsOf(check->saved[i]);
  if (same) return true;
  if (__builtin_expect(++check->since == check->power, 0)) cycleSave<N>(check, X);
  return false;
}
