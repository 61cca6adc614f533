// iteration.cpp: the driver of the passes: stretches of a pass loop, and what happens between them.
#include "iteration.h"

#include <chrono>
#include <cstring>

#include "interrupt.h"

namespace {

// ---- The first layout ------------------------------------------------------

// The fastest layout for each N, as the passes benchmark measured on an AMD
// EPYC (Zen 3), medians of seven runs: one row to a register up to N = 4,
// where spreading X[j] costs more than sharing the work saves (N = 4: 5.7 ns
// against 6.0 for pairs), pairs for N = 5 and 6 (7.4 ns against 7.5 for fours
// at N = 5), fours beyond (N = 7: 9.4 ns with AVX2, 10.2 with AVX, 11.8 for
// pairs). Other CPUs differ (an Ice Lake prefers AVX2 fours at N = 4), which
// the timing past kTuneAt finds out.
constexpr SimpleLayout kS = SimpleLayout::Singles, kP = SimpleLayout::Pairs, kQ = SimpleLayout::QuadsAvx,
                       kQ2 = SimpleLayout::QuadsAvx2;
constexpr SimpleLayout kFirst[3][kCapacity + 1] = {
    /* neither   */ {kS, kS, kS, kS, kS, kP, kP, kP, kP, kP, kP},
    /* AVX       */ {kS, kS, kS, kS, kS, kP, kP, kQ, kQ, kQ, kQ},
    /* AVX2      */ {kS, kS, kS, kS, kS, kP, kP, kQ2, kQ2, kQ2, kQ2},
};

// A run this long has a second or more to go on the slowest layout; timing
// the others costs a few thousandths of that.
constexpr PassCount kTuneAt = PassCount{1} << 20;
// Each layout's fastest of this many stretches, taken in turns: at N = 1 a
// stretch is some 10 microseconds, where one interrupt misleads a single
// timing, but hardly the fastest of sixteen.
constexpr int kTrialStretches = 16;

double steadySeconds(void*) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- Timing the layouts ----------------------------------------------------

// The layouts taking turns, a stretch at a time, each kept at its fastest
// time per pass.
struct Trial {
  int count;  // layouts in the trial; 0 once it is over, or when there is none
  SimpleLayout layouts[kLayoutCount];
  double best[kLayoutCount];  // seconds per pass
  int turn;                   // stretches run so far
};

void trialStart(Trial* trial, int method) {
  trial->count = 0;
  trial->turn = 0;
  if (method != kSimpleIteration) return;  // one Seidel loop
  for (SimpleLayout layout : kLayouts)
    if (layoutRuns(layout)) {
      trial->layouts[trial->count] = layout;
      trial->best[trial->count++] = INFINITY;
    }
  if (trial->count < 2) trial->count = 0;
}

SimpleLayout fastest(const Trial& trial) {
  int best = 0;
  for (int k = 1; k < trial.count; k++)
    if (trial.best[k] < trial.best[best]) best = k;
  return trial.layouts[best];
}

}  // namespace

// ---- The run ---------------------------------------------------------------

void loopStart(LoopState* state, const Vector B, int N, PassCount due) {
  state->passes = 0;
  for (int i = 0; i < N; i++) state->X[i] = state->previous[i] = B[i];  // X_0 = B
  state->change = 0;
  cycleStart(&state->cycle, state->X, N);
  state->due = due;
  state->held = 0;
}

Plan productPlan(int method, int N) {
  const int set = layoutRuns(SimpleLayout::QuadsAvx2) ? 2 : layoutRuns(SimpleLayout::QuadsAvx) ? 1 : 0;
  const int rows = N < 0 ? 0 : N;
  return {kFirst[set][rows], method == kSimpleIteration ? kTuneAt : kNoPass, kTrialStretches, steadySeconds,
          nullptr};
}

IterationResult iterate(const Matrix A, const Vector B, int N, double eps, double q, int method, Vector X,
                        const Watchers& watchers) {
  // q never changes, so the bound is formed once, in the order (1 - q) * eps / q.
  const double bound = ((1 - q) * eps) / q;
  return iterateWith(productPlan(method, N), A, B, N, bound, method, X, watchers);
}

// Stretch after stretch, each ended on a multiple of kStretch (or early, by a
// full hold of the history's rows): then the rows are written and, at the
// multiple, a request to stop ends the passes, the progress line is ticked,
// and the layouts' trial moves on.
IterationResult iterateWith(const Plan& plan, const Matrix A, const Vector B, int size, double bound, int method,
                            Vector X, const Watchers& watchers) {
  const int N = size < 0 ? 0 : size;  // no rows: every loop is empty, as for 0
  const StoppingRule rule = stoppingRule(bound);
  Trace* trace = watchers.trace;
  LoopState state;
  loopStart(&state, B, N, traceBegin(trace, N, method, bound) ? 1 : kNoPass);
  SimpleLayout layout = plan.first;
  Trial trial;
  trialStart(&trial, method);
  bool trying = false;  // the trial is under way
  Ending ending;
  for (;;) {
    trying = trying || (trial.count > 0 && state.passes >= plan.tuneAt);
    const int candidate = trying ? trial.turn % trial.count : 0;
    const PassLoop loop =
        method != kSimpleIteration ? seidelLoopFor(N) : simpleLoopFor(trying ? trial.layouts[candidate] : layout, N);
    const PassCount until = (state.passes / kStretch + 1) * kStretch;
    const PassCount from = state.passes;
    const double started = trying ? plan.clock(plan.context) : 0;
    ending = loop(A, B, rule, &state, until);
    if (trying) {
      const double perPass = (plan.clock(plan.context) - started) / static_cast<double>(state.passes - from);
      if (perPass < trial.best[candidate]) trial.best[candidate] = perPass;
      if (++trial.turn == trial.count * plan.trialStretches) {
        layout = fastest(trial);
        trial.count = 0;
        trying = false;
      }
    }
    traceHeld(trace, &state);
    if (ending != Ending::StretchDone) break;
    if (state.passes % kStretch != 0) continue;  // the hold was full
    if (interruptSignal() != 0) {
      ending = Ending::Interrupted;
      break;
    }
    if (watchers.progress) progressTick(watchers.progress, state.passes, state.change, bound, state.X, state.previous, N);
  }
  traceEnd(trace, state);
  std::memcpy(X, state.X, sizeof(double) * N);
  return {state.passes, ending, layout};
}
