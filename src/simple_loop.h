// simple_loop.h: the simple-iteration pass loop of one size and layout, compiled into each layout's unit.
#pragma once

#include <cmath>

#include "pass_loop.h"
#include "simple_pass.h"

// The passes of simple iteration with their stopping rule pipelined: pass
// k+1 is computed first, so that its chain, the whole cost, has the adders
// to itself; then pass k is judged, and pass k+1 thrown away when pass k ends
// the passes or the stretch. The count and the endings are those of one pass
// at a time. A stretch starts its pipeline afresh from X_k: pass k+1 is the
// same double arithmetic on the same X_k, so its bits are too.
// Compiled for the instruction set of its caller, which flattens it.
template <int N, int Width, Spreading How>
[[gnu::always_inline]] inline bool simpleLoop(const Columns<N, Width>& A, const Rows<N, Width>& B,
                                              const StoppingRule& rule, LoopState* state, PassCount until) {
  const double h = quickThreshold(rule.bound);
  Rows<N, Width> before, now, next, terms;  // X_{k-1}, X_k, X_{k+1}, (X_{k-1} - X_k)^2
  toRows<N, Width>(state->X, &before);
  CycleCheck check = state->cycle;
  PassCount due = state->due;
  int held = state->held;
  simplePass<N, Width, How>(A, B, before, &now);
  PassCount passes = state->passes + 1;
  PassCount stop = until < due ? until : due;
  PassCount event = nextEvent(passes - 1, stop, until);
  bool goesOn = true;
  double sum;
  for (;;) {
    simplePass<N, Width, How>(A, B, now, &next);
    const double quick = changeTerms<N, Width>(before, now, &terms);
    // The fast path: the quick sum says the pass goes on, and nothing is due.
    if (__builtin_expect(!(quick > h) || passes == event, 0)) {
      sum = changeSum<N, Width>(terms);  // S = sum_i (X_{k-1}[i] - X_k[i])^2, in row order
      auto fillX = [&](double* to) { fromRows<N, Width>(now, to); };
      if (leavesAt<N>(rule, sum, passes, until, state, &check, &due, &held, &stop, &event, fillX, &goesOn)) break;
    }
    before = now;
    now = next;
    passes++;
  }
  fromRows<N, Width>(now, state->X);
  loopReturns(state, rule, passes, sum, check, due, held);
  return goesOn;
}

// The same passes one at a time: pass k+1, then its judgement. X_k and
// X_{k+1} are all it keeps, for engines whose registers would not hold three
// X and the change terms (WebAssembly's sixteen vector registers on x86-64).
// ByColumns makes each pass a column at a time (simplePassByColumns): X_k
// then lives in memory, where the pass reads it and the change terms read it
// back.
template <int N, int Width, Spreading How, bool ByColumns = false>
[[gnu::always_inline]] inline bool simpleLoopInOrder(const Columns<N, Width>& A, const Rows<N, Width>& B,
                                                     const StoppingRule& rule, LoopState* state, PassCount until) {
  const double h = quickThreshold(rule.bound);
  Rows<N, Width> now, next, terms;  // X_k, X_{k+1}, (X_k - X_{k+1})^2
  [[maybe_unused]] double x[N > 0 ? N : 1];  // X_k in row order, for a pass by columns
  toRows<N, Width>(state->X, &now);
  if constexpr (ByColumns) fromRows<N, Width>(now, x);
  CycleCheck check = state->cycle;
  PassCount due = state->due;
  int held = state->held;
  PassCount passes = state->passes;
  PassCount stop = until < due ? until : due;
  PassCount event = nextEvent(passes, stop, until);
  bool goesOn = true;
  double sum;
  for (;;) {
    double quick;
    do {
      if constexpr (ByColumns) {
        simplePassByColumns<N, Width>(A, B, x, &next);
        toRows<N, Width>(x, &now);
        fromRows<N, Width>(next, x);
      } else {
        simplePass<N, Width, How>(A, B, now, &next);
      }
      passes++;
      quick = changeTerms<N, Width>(now, next, &terms);
      now = next;
    } while (__builtin_expect(quick > h && passes != event, 1));
    {
      sum = changeSum<N, Width>(terms);  // S = sum_i (X_{k-1}[i] - X_k[i])^2, in row order
      auto fillX = [&](double* to) { fromRows<N, Width>(now, to); };
      if (leavesAt<N>(rule, sum, passes, until, state, &check, &due, &held, &stop, &event, fillX, &goesOn)) break;
    }
  }
  fromRows<N, Width>(now, state->X);
  loopReturns(state, rule, passes, sum, check, due, held);
  return goesOn;
}

// The loop of one layout, flattened so that the pass and the helpers are
// compiled in place for its instruction set; A and B are laid out for it
// once a stretch, where the loop reads them.
enum class Shape { Pipelined, InOrder, ByColumns };
template <int N, int Width, Spreading How, Shape S = Shape::Pipelined>
[[gnu::always_inline]] inline bool simpleStretch(const Matrix A, const Vector B, const StoppingRule& rule,
                                                 LoopState* state, PassCount until) {
  Columns<N, Width> columns;
  Rows<N, Width> b;
  toColumns<N, Width>(A, &columns);
  toRows<N, Width>(B, &b);
  if constexpr (S == Shape::InOrder) return simpleLoopInOrder<N, Width, How>(columns, b, rule, state, until);
  if constexpr (S == Shape::ByColumns) return simpleLoopInOrder<N, Width, How, true>(columns, b, rule, state, until);
  return simpleLoop<N, Width, How>(columns, b, rule, state, until);
}

// A PassLoop of Width rows to a register with the portable spreading: the
// singles and pairs everywhere, WebAssembly's fours in two 128-bit vectors.
template <int N, int Width, Shape S>
[[gnu::noinline, gnu::flatten]] bool portableLoop(const Matrix A, const Vector B, const StoppingRule& rule,
                                                  LoopState* state, PassCount until) {
  return simpleStretch<N, Width, Spreading::Portable, S>(A, B, rule, state, until);
}
