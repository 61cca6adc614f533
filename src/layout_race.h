// layout_race.h: which layout simple iteration starts with, and the race that times the others during a long run.
#pragma once

#include "iteration_plan.h"

// The layouts taking turns of at least kTurnSeconds, each kept at its
// fastest time per pass.
struct Trial {
  int count;  // layouts in the trial; 0 when there is nothing to compare
  SimpleLayout layouts[kLayoutCount];
  double best[kLayoutCount];  // seconds per pass
  bool racing[kLayoutCount];
  int losses[kLayoutCount];   // timed rounds lost
  int current;                // the layout whose turn it is
  int rounds;                 // rounds over: a turn of every layout in the race
  double started;             // the turn's start on the plan's clock
  PassCount from;             // the passes when it started
};

// A run's choice of layout: the plan's first, then the winner of each trial.
struct LayoutRace {
  SimpleLayout layout;  // the layout the run goes on with
  bool tuning;          // simple iteration with a plan that times the layouts
  double began;         // the run's first stretch on the plan's clock
  double nextTrial;     // seconds into the run when the next trial starts
  bool trying;          // a trial is under way
  Trial trial;
};

// Starts a run's race under plan for method: the plan's first layout; the
// clock is read only where layouts are timed at all.
void raceStart(LayoutRace* race, const Plan& plan, int method);

// The layout for the next stretch, after passes: the one the run goes on
// with, or, once a trial is due or under way, the one whose turn it is.
SimpleLayout raceNext(LayoutRace* race, const Plan& plan, PassCount passes);

// A stretch of running ended after passes: the trial moves on, and once it
// is over the run goes on with its fastest layout.
void raceStretchOver(LayoutRace* race, const Plan& plan, SimpleLayout running, PassCount passes);
