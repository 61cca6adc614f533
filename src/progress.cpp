// progress.cpp: when to draw the progress line, what it says, and drawing it.
#include "progress.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "format.h"
#include "terminal.h"

namespace {

constexpr double kQuietTime = 1;      // no line for runs shorter than this
constexpr double kRedrawTime = 0.25;  // between drawings
// Ticks come every few milliseconds at most, even for the largest system on
// a loaded core; a longer silence is a stop of the whole process.
constexpr double kGapTime = 1;
// A fall is judged "not falling" only over this long: near its end d moves in
// whole units of X's last place and may stand still for a while.
constexpr double kJudgeTime = 2;
// Within this many units of its last place for each term of a row's sum
// (N + 1: B[i] and N products), the last unknown to stop moves by few enough
// units that the rounding of its sum, about half a unit for each term, is
// as large as its change: X is about to stop changing, which ends the
// passes, but when is no longer a fall to measure.
constexpr double kFloorUnitsPerTerm = 4;
// The least fall of ln d that tells a fall: each pass rounds X, so each
// unknown's change carries some half a unit of its last place, at least a
// part 1/units of the change of the unknown that moves the most; and never
// less than a wobble of d's own last digits. (Iterates that wander far out,
// at |X| ~ 1e9 with d standing at 1.4, have d wobble by parts in 1e8, which
// would otherwise read as a fall of decades.)
double leastFall(const ProgressView& view) {
  constexpr double kLastDigits = 1e-12;
  const double rounding = 1 / view.units;
  return rounding > kLastDigits ? rounding : kLastDigits;
}
// A change that stood still must fall by this much to count as falling again.
constexpr double kClearFall = 0.99;
// A fall that would take longer than this is no fall to wait for: it reads
// as not falling, the one hint for wandering iterates.
constexpr double kCentury = 100 * 365.25 * 86400;
// Columns assumed when the terminal does not tell its width.
constexpr int kDefaultWidth = 80;

// ---- Fields ----------------------------------------------------------------

// A field under construction, in UTF-8. The longest one (the count with its
// label) is far below the capacity, so appending never cuts.
struct Field {
  char text[kProgressLineCapacity];
  int length;
};

void append(Field* field, const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  std::memcpy(field->text + field->length, text, n + 1);
  field->length += n;
}

// Two significant digits are enough to watch a change fall.
void appendReal(Field* field, double value) {
  NumberText digits;
  formatGeneral(value, 2, digits);
  append(field, digits);
}

// Letters (UTF-8 code points) in text: the line holds Cyrillic, ASCII and ≈,
// one column each.
int columnsOf(const char* text) {
  int n = 0;
  for (const char* p = text; *p; p++) n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  return n;
}

// ---- The measurement of the fall -------------------------------------------

// Takes a sample into the window. A full window slides, except that its
// oldest sample stays while the next one is no higher than the newest: then
// the window still reaches back to before a stretch where d stood still.
void remember(Progress* progress, Sample sample) {
  Sample* window = progress->window;
  if (progress->samples == kProgressWindow) {
    const int drop = window[1].change > sample.change ? 0 : 1;
    for (int i = drop; i + 1 < kProgressWindow; i++) window[i] = window[i + 1];
    progress->samples--;
  }
  window[progress->samples++] = sample;
}

// The last field, in this order: that d does not fall, once that is seen
// (until it clearly falls again); that the change is at the limit of double
// precision, where X moves by a few units of its last place and each pass
// rounds as much as it moves, so that the fall no longer tells the end;
// "осталось немного" for less than a second; the time left, from the fall over
// the window, or from the fall measured before where the window cannot tell
// (after a stop of the process); that d does not fall, over a window long
// enough to tell. Empty when nothing can be told yet.
void describeFall(Progress* progress, Sample now, const ProgressView& view, Field* field) {
  if (progress->stalled && now.change < kClearFall * progress->stalledAt) progress->stalled = false;
  const bool steps = view.units <= kFloorUnitsPerTerm * (view.unknowns + 1);
  Estimate estimate = {false, 0, 0, 0, 0};
  bool judged = false;
  if (progress->samples > 0) {
    const Sample oldest = progress->window[0];
    estimate = estimateRemaining(oldest, now, view.target, leastFall(view));
    judged = now.time - oldest.time >= kJudgeTime;
    if (!steps && estimate.falling) {
      progress->slope = estimate.slope;
      progress->passRate = estimate.passRate;
    }
  }
  if (progress->samples == 0 && progress->slope < 0)
    estimate = estimateFromSlope(now, view.target, progress->slope, progress->passRate);
  if (!(estimate.secondsLeft < kCentury)) estimate.falling = false;
  if (progress->stalled) {
    append(field, kTextProgressNotFalling);
  } else if (steps) {
    append(field, kTextProgressAtLimit);
  } else if (estimate.falling && estimate.secondsLeft < 1) {
    append(field, kTextProgressEnding);
  } else if (estimate.falling) {
    TimeText left;
    formatTimeLeft(estimate.secondsLeft, false, left);
    append(field, kTextProgressLeft);
    append(field, left);
  } else if (judged) {
    progress->stalled = true;
    progress->stalledAt = now.change;
    append(field, kTextProgressNotFalling);
  }
}

}  // namespace

// ---- Deciding and composing ------------------------------------------------

TickAction progressRecordTick(Progress* progress, double now) {
  const bool stopped = now - progress->ticked > kGapTime;
  progress->ticked = now;
  if (stopped) progress->samples = 0;  // the slope stays: it is one of the passes, not of the clock
  if (now - progress->start <= kQuietTime)
    return progress->samples == 0 && now - progress->start >= kQuietTime / 2 ? TickAction::Remember
                                                                             : TickAction::Nothing;
  const bool due = progress->drawn < progress->start || now - progress->drawn >= kRedrawTime;
  return due ? TickAction::Draw : TickAction::Nothing;
}

void progressRemember(Progress* progress, double now, const ProgressView& view) {
  remember(progress, {view.passes, view.change, now});
}

void progressSampleAndCompose(Progress* progress, double now, const ProgressView& view, int width, ProgressLine& line) {
  const Sample sample = {view.passes, view.change, now};
  Field fields[4] = {};
  append(&fields[0], kTextProgressPasses);
  GroupedText grouped;
  formatGrouped(view.passes, grouped);
  append(&fields[0], grouped);
  append(&fields[1], kTextProgressChange);
  appendReal(&fields[1], view.change);
  append(&fields[2], kTextProgressBound);
  appendReal(&fields[2], view.bound);
  describeFall(progress, sample, view, &fields[3]);
  remember(progress, sample);
  progress->drawn = now;

  // One column short of the width, so that the line never wraps.
  const int room = (width > 0 ? width : kDefaultWidth) - 1;
  int used = 0, length = 0;
  line[0] = '\0';
  for (const Field& field : fields) {
    used += columnsOf(field.text);
    if (used > room) break;
    std::memcpy(line + length, field.text, field.length + 1);
    length += field.length;
  }
}

// ---- Drawing on the terminal -----------------------------------------------

double progressClock() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void progressStart(Progress* progress, bool enabled, double now) {
  *progress = Progress();
  progress->enabled = enabled;
  progress->start = progress->ticked = now;
  progress->drawn = now - 1;  // before the start: nothing drawn yet
}

ProgressView progressViewOf(PassCount passes, double change, double bound, const Vector X, const Vector previous,
                            int N) {
  Vector moves;
  for (int i = 0; i < N; i++) moves[i] = X[i] - previous[i];
  return {passes, change, bound, endingChange(change, bound, X, moves, N), farthestAboveFloor(X, moves, N), N};
}

void progressTick(Progress* progress, PassCount passes, double change, double bound, const Vector X,
                  const Vector previous, int N) {
  if (!progress->enabled) return;
  const TickAction action = progressRecordTick(progress, progressClock());
  if (action == TickAction::Nothing) return;
  const ProgressView view = progressViewOf(passes, change, bound, X, previous, N);
  if (action == TickAction::Remember) {
    progressRemember(progress, progress->ticked, view);
    return;
  }
  ProgressLine line;
  progressSampleAndCompose(progress, progress->ticked, view, standardErrorColumns(), line);
  // In the background the shell and the user's typing own the line; a line
  // drawn before is theirs now, too, and is left alone.
  if (!standardErrorIsForeground()) {
    progress->shown = false;
    return;
  }
  if (line[0] != '\0') {
    drawStatusLine(line, progress->shown ? progress->shownColumns : 0);
    progress->shown = true;
    progress->shownColumns = columnsOf(line);
  } else if (progress->shown) {  // too narrow now even for the count
    eraseStatusLine(progress->shownColumns);
    progress->shown = false;
  }
}

void progressClear(Progress* progress) {
  if (!progress->shown) return;
  if (standardErrorIsForeground()) eraseStatusLine(progress->shownColumns);
  progress->shown = false;
}
