// progress.h: the progress line a long run shows on a terminal's standard error.
#pragma once

#include "estimate.h"
#include "itersolve.h"

// The passes tick once every kProgressStride passes, which keeps the cost of
// a pass unchanged; the mask tests for a multiple of the stride.
inline constexpr PassCount kProgressStride = 4096;
inline constexpr PassCount kProgressMask = kProgressStride - 1;

// The longest line drawn, in bytes of UTF-8.
inline constexpr int kProgressLineCapacity = 256;

// The drawings the fall of the change is measured over.
inline constexpr int kProgressWindow = 8;

struct Progress {
  bool enabled;    // standard error is a terminal
  bool shown;      // a line is on screen and must be erased
  double start;    // seconds on the run's clock when the passes began
  double ticked;   // the last tick
  double drawn;    // the last drawing; below start before the first
  int samples;     // in window, oldest first, since the measurement began
  Sample window[kProgressWindow];
};

// ---- Drawing on the terminal -----------------------------------------------

// Seconds on a steady clock, the one the passes' ticks read.
double progressClock();

// Starts the run's clock at now; draws nothing unless enabled.
void progressStart(Progress* progress, bool enabled, double now);

// A tick of the passes: after more than a second, redraws the line in place
// at most a few times a second, while the program is the terminal's
// foreground job. largest is max |X[i]|: d cannot fall far below its
// rounding, where X stops changing and the passes end.
void progressTick(Progress* progress, PassCount passes, double change, double bound,
                  double largest);

// Erases the line, if one is on screen, so the screen is as without it.
void progressClear(Progress* progress);

// ---- Deciding and composing (no clock, no terminal) ------------------------

// True when a tick at now should draw: past the quiet first second, and a
// redraw interval after the last drawing. A tick long after the one before
// means the process was stopped (Ctrl-Z, a suspended laptop): the fall is
// then measured afresh, as the time in between was not the passes'.
bool progressDue(Progress* progress, double now);

// Composes the drawing at now for a terminal of width columns (0: unknown,
// taken as 80) and takes the sample into the measurement. The line is built
// of whole fields: "Итерации: 85 180 416", ", изменение 2.9e-09",
// ", нужно меньше 1e-16", then the time left or a word on the fall; it holds
// the fields that fit in one column less than the width, dropping from the
// end, and is empty when not even the count fits.
void progressCompose(Progress* progress, double now, PassCount passes, double change,
                     double bound, double largest, int width, char* line);
