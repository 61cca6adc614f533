// progress.h: the progress line a long run shows on a terminal's standard error.
#pragma once

#include "estimate.h"
#include "itersolve.h"

// The longest line drawn, in bytes of UTF-8, with its NUL.
inline constexpr int kProgressLineCapacity = 256;
using ProgressLine = char[kProgressLineCapacity];

// The samples the fall is read over: the newest every drawing, older ones
// thinned out, so that the window reaches back to the measurement's start.
inline constexpr int kProgressWindow = 16;

struct Progress {
  bool enabled;         // drawn at all: standard error is a terminal the history does not share
  bool shown;           // a line is on screen and must be erased
  double start;         // the run's clock when the passes began
  double ticked;        // the last tick
  double drawn;         // the last drawing; below start before the first
  double stalledSince;  // when "does not fall" was first shown; -INFINITY while it is not
  Reading known;        // the last fall the window measured; slope 0 before one
  bool seen;            // seenX is X at the newest sample taken
  Vector seenX;
  int samples;          // in window, oldest first, since the measurement began
  Sample window[kProgressWindow];
};

// ---- Drawing on the terminal -----------------------------------------------

// Seconds on a steady clock, the one the passes' ticks read.
double progressClock();

// Starts the run's clock at now; draws nothing unless enabled.
void progressStart(Progress* progress, bool enabled, double now);

// A tick of the passes, after a stretch: after more than a second, redraws
// the line in place at most a few times a second, while the program is the
// terminal's foreground job. X and previous are the last two passes' X: how
// each unknown moves tells when the doubles stop it.
void progressTick(Progress* progress, PassCount passes, double change, double bound, const Vector X,
                  const Vector previous, int N);

// Erases the line, if one is on screen, so the screen is as without it.
void progressClear(Progress* progress);

// ---- Deciding and composing (no clock, no terminal) ------------------------

// What a tick does.
enum class TickAction {
  Nothing,
  Remember,  // take a sample silently, so that the first drawing can tell the fall
  Draw,
};

// Records a tick at now and says what it should do: draw past the quiet
// first second, a redraw interval after the last drawing; in that second,
// once it is half over, remember one sample. A tick long after the one
// before means the process was stopped (Ctrl-Z, a suspended laptop): the
// fall is then measured afresh, as the time in between was not the passes'.
TickAction progressRecordTick(Progress* progress, double now);

// What a drawing knows of the run.
struct ProgressView {
  PassCount passes;
  double change;  // d
  double bound;
  int unknowns;   // N
  Vector X;
  Vector moves;   // X_k - X_{k-1}, unknown by unknown
};

// The view of the passes after a stretch: X and previous are the last two
// passes' X, whose every unknown's move tells when the doubles stop it.
ProgressView progressViewOf(PassCount passes, double change, double bound, const Vector X, const Vector previous,
                            int N);

// Takes the view at now into the measurement, silently.
void progressRemember(Progress* progress, double now, const ProgressView& view);

// Takes the view at now into the measurement, and composes from it the
// drawing for a terminal of width columns (0: unknown, taken as 80), in one
// column less than the width. Its fields, in the order they are kept as the
// width shrinks: the count of iterations as the report counts them, the
// passes less one ("Итерации: 85 180 415", or the number alone), the time left or a word on the fall (", осталось ≈ 4 с", or
// ", ≈ 4 с"), d (", изменение 2.9e-09", or ", изм. 2.9e-09") and the bound
// (", нужно меньше 1e-16", or ", нужно < 1e-16"); shown in the order count,
// d, bound, time. Empty when not even the number fits.
void progressSampleAndCompose(Progress* progress, double now, const ProgressView& view, int width,
                              ProgressLine& line);
