// layout_race.cpp: the layout a run starts with for its size and CPU, and the trials that time every layout the CPU runs.
#include "layout_race.h"

#include <cassert>

#include "progress.h"

namespace {


// ---- The first layout ------------------------------------------------------

// The fastest layout for each N, as each layout forced alone measured on an
// AMD EPYC (Zen 5), medians of three runs of a slow system. With AVX2:
// single rows up to N = 2, one pass at a time at N = 3 (3.5 ns against 4.1
// for the AVX2 fours and 4.2 for pipelined single rows), AVX2 fours beyond
// (N = 4: 4.5 ns against 4.7 for pairs; N = 10: 9.6 against 14.0). With AVX
// alone pairs are quicker than its fours up to N = 6. Under V8 (Node.js 20)
// the pipelined loops keep more vectors live than its registers hold from
// N = 8 on, and one pass at a time wins from N = 3 (N = 10: 15 ns for the
// fours against 19 pipelined); pairs a column at a time win at N = 10
// (10.7 ns against 11.7 for the fours one pass at a time, 12.0 for pairs)
// and tie at N = 9 with pairs one pass at a time (10.4 ns each). Without AVX or WebAssembly (ARM64, 32-bit
// x86) the rows are as first measured on a Zen 3. With AVX-512VL (the same
// Zen 5) AVX2's fours compiled for its 32 registers keep X's first four in
// a register at N = 9 (6.65 ns against 8.11), are 2-3% quicker at N = 5 and
// 7 and slower at N = 10 (7.52 against 7.17). Other CPUs differ, which the
// timing after kTuneAfter finds out.
constexpr SimpleLayout kS = SimpleLayout::Singles, kP = SimpleLayout::Pairs, kQ = SimpleLayout::QuadsAvx,
                       kQ2 = SimpleLayout::QuadsAvx2, kQ5 = SimpleLayout::QuadsAvx512,
                       kSo = SimpleLayout::SinglesInOrder, kPo = SimpleLayout::PairsInOrder,
                       kWo = SimpleLayout::QuadsSimd128InOrder, kPc = SimpleLayout::PairsByColumns;
constexpr SimpleLayout kFirst[5][kCapacity + 1] = {
    /* neither   */ {kS, kS, kS, kS, kP, kP, kP, kP, kP, kP, kP},
    /* AVX       */ {kS, kS, kS, kSo, kP, kP, kP, kQ, kQ, kQ, kQ},
    /* AVX2      */ {kS, kS, kS, kSo, kQ2, kQ2, kQ2, kQ2, kQ2, kQ2, kQ2},
    /* SIMD128   */ {kS, kS, kS, kSo, kPo, kWo, kWo, kWo, kPo, kPc, kPc},
    /* AVX-512VL */ {kS, kS, kS, kSo, kQ2, kQ5, kQ2, kQ5, kQ2, kQ5, kQ2},
};

// A run that has taken this long times the layouts: a trial takes some tens
// of milliseconds, which a shorter run would feel; a run this long has the
// rest of its time to gain from it.
constexpr double kTuneAfter = 0.5;
// A layout's turn lasts at least this long: a browser's clock may tell no
// finer than a tenth of a millisecond, and a stretch at N = 1 is some 10
// microseconds.
constexpr double kTurnSeconds = 1e-3;
// The first turns of each layout are not timed: a WebAssembly engine runs a
// function's first calls in its baseline code while it compiles the
// optimised code. Then each layout's fastest of its timed turns counts; one
// interrupt misleads a single timing, hardly the fastest of four.
constexpr int kWarmUpTurns = 2;
constexpr int kTimedTurns = 4;
// A layout this much slower than the fastest after a timed round has lost
// that round; at its kLossesOut-th lost round it leaves the race. One turn
// slowed by the machine (a preemption, another process's burst) loses one
// round at most: the layout's next timed turn counts for it again.
constexpr double kOutOfTheRace = 1.25;
constexpr int kLossesOut = 2;
// The trial is run again each time the run's time has grown sixteenfold: a
// WebAssembly engine may still have been compiling some layout's optimised
// code at the first trial, and a CPU's clock may change under a long run.
constexpr double kTrialGrowth = 16;

// The program's timing reads the steady clock the progress line reads.
double steadySeconds(SimpleLayout) { return progressClock(); }

// ---- Timing the layouts ----------------------------------------------------

void trialStart(Trial* trial, double now, PassCount passes) {
  *trial = Trial();
  for (SimpleLayout layout : kLayouts)
    if (layoutRuns(layout)) {
      trial->racing[trial->count] = true;
      trial->layouts[trial->count] = layout;
      trial->best[trial->count++] = INFINITY;
    }
  if (trial->count < 2) trial->count = 0;
  assert(trial->count <= kLayoutCount);
  trial->started = now;
  trial->from = passes;
}

int fastest(const Trial& trial) {
  int best = 0;
  for (int k = 1; k < trial.count; k++)
    if (trial.best[k] < trial.best[best]) best = k;
  return best;
}

// The next layout still in the race; a round is over each time the turn
// comes back to the first.
void nextTurn(Trial* trial) {
  do {
    trial->current = (trial->current + 1) % trial->count;
    if (trial->current == 0) trial->rounds++;
  } while (!trial->racing[trial->current]);
}

// A stretch of the current layout is over at now, after passes: ends its
// turn once it has lasted long enough, and after each timed round counts a
// loss for each layout far behind the fastest, leaving out those that lost
// kLossesOut rounds. True when the trial is over.
bool trialStep(Trial* trial, const Plan& plan, double now, PassCount passes) {
  const double elapsed = now - trial->started;
  if (elapsed < kTurnSeconds) return false;
  const int round = trial->rounds;
  if (round >= plan.warmUpTurns) {
    const double perPass = elapsed / static_cast<double>(passes - trial->from);
    if (perPass < trial->best[trial->current]) trial->best[trial->current] = perPass;
  }
  trial->started = now;
  trial->from = passes;
  nextTurn(trial);
  if (trial->rounds == round) return false;
  if (trial->rounds == plan.warmUpTurns + plan.trialTurns) return true;
  if (round >= plan.warmUpTurns) {
    const double leader = trial->best[fastest(*trial)];
    for (int k = 0; k < trial->count; k++)
      if (trial->racing[k] && trial->best[k] > kOutOfTheRace * leader) trial->racing[k] = ++trial->losses[k] < kLossesOut;
    if (!trial->racing[trial->current]) nextTurn(trial);  // the leader races on, within this round
  }
  // The fastest is never behind itself, so it never leaves; the turn is
  // always a racing layout's.
  assert(trial->racing[fastest(*trial)] && trial->racing[trial->current]);
  return false;
}

}  // namespace

Plan productPlan(int method, int N) {
  const int set = layoutRuns(SimpleLayout::QuadsAvx512)    ? 4
                  : layoutRuns(SimpleLayout::QuadsAvx2)    ? 2
                  : layoutRuns(SimpleLayout::QuadsAvx)     ? 1
                  : layoutRuns(SimpleLayout::QuadsSimd128) ? 3
                                                           : 0;
  return {kFirst[set][N], method == kSimpleIteration ? kTuneAfter : kNever, kWarmUpTurns, kTimedTurns,
          steadySeconds};
}

// ---- The race ---------------------------------------------------------------

void raceStart(LayoutRace* race, const Plan& plan, int method) {
  *race = LayoutRace();
  race->layout = plan.first;
  race->tuning = method == kSimpleIteration && plan.tuneAfter < kNever;
  race->began = race->tuning ? plan.clock(race->layout) : 0;
  race->nextTrial = plan.tuneAfter;
}

SimpleLayout raceNext(LayoutRace* race, const Plan& plan, PassCount passes) {
  if (race->tuning && !race->trying) {
    const double now = plan.clock(race->layout);
    if (now - race->began >= race->nextTrial) {
      trialStart(&race->trial, now, passes);
      race->trying = race->trial.count > 0;
      race->nextTrial = kNever;  // set again when this trial is over
    }
  }
  return race->trying ? race->trial.layouts[race->trial.current] : race->layout;
}

void raceStretchOver(LayoutRace* race, const Plan& plan, SimpleLayout running, PassCount passes) {
  if (!race->trying) return;
  const double now = plan.clock(running);
  if (!trialStep(&race->trial, plan, now, passes)) return;
  assert(race->trial.racing[fastest(race->trial)]);  // the winner is a layout still in the race
  race->layout = race->trial.layouts[fastest(race->trial)];
  race->trying = false;
  race->nextTrial = (now - race->began) * kTrialGrowth;
}
