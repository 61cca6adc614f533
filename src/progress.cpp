// progress.cpp: when to draw the progress line, what it says, and drawing it.
#include "progress.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "console.h"

namespace {

constexpr double kQuietTime = 1;      // no line for runs shorter than this
constexpr double kRedrawTime = 0.25;  // between drawings
// Ticks come every few milliseconds at most, even for the largest system on
// a loaded core; a longer silence is a stop of the whole process.
constexpr double kGapTime = 1;
// A fall is judged "not falling" only over this long: near its end d moves in
// whole units of X's last place and may stand still for a while.
constexpr double kJudgeTime = 2;
// At this many units of X's last place the change is at its rounding floor:
// X is about to stop changing, which ends the passes.
constexpr double kFloorUnits = 8;
// Columns assumed when the terminal does not tell its width.
constexpr int kDefaultWidth = 80;

// ---- Fields ----------------------------------------------------------------

// A field under construction, in UTF-8.
struct Field {
  char text[kProgressLineCapacity];
  int length;
};

void append(Field* field, const char* text) {
  const int room = kProgressLineCapacity - 1 - field->length;
  int n = static_cast<int>(std::strlen(text));
  if (n > room) n = room;
  std::memcpy(field->text + field->length, text, n);
  field->length += n;
  field->text[field->length] = '\0';
}

// Two significant digits are enough to watch a change fall.
void appendReal(Field* field, double value) {
  char digits[kNumberCapacity];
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

// The last field: the time left, measured from the oldest sample in the
// window; or that the end is near, at the rounding floor; or, over a window
// long enough to tell, that d does not fall. Empty before there is anything
// to say.
void describeFall(const Progress* progress, Sample now, double bound, double largest, Field* field) {
  if (progress->samples == 0) return;  // the first drawing of a measurement
  const Sample oldest = progress->window[0];
  // The passes end when d falls below the bound, or once the change of X
  // falls below half a unit in its last place, where X stops changing.
  const double unit = std::nextafter(largest, INFINITY) - largest;
  const double floor = unit / 2;
  const Estimate estimate = estimateRemaining(oldest, now, bound > floor ? bound : floor);
  if (estimate.falling) {
    char left[kTimeTextCapacity];
    formatTimeLeft(estimate.seconds, left);
    append(field, kTextProgressLeft);
    append(field, left);
  } else if (now.change <= kFloorUnits * unit) {
    append(field, kTextProgressEnding);
  } else if (now.seconds - oldest.seconds >= kJudgeTime) {
    append(field, kTextProgressNotFalling);
  }
}

}  // namespace

// ---- Deciding and composing ------------------------------------------------

bool progressDue(Progress* progress, double now) {
  const bool stopped = now - progress->ticked > kGapTime;
  progress->ticked = now;
  if (stopped) progress->samples = 0;
  if (now - progress->start <= kQuietTime) return false;
  return progress->drawn < progress->start || stopped || now - progress->drawn >= kRedrawTime;
}

void progressCompose(Progress* progress, double now, PassCount passes, double change,
                     double bound, double largest, int width, char* line) {
  const Sample sample = {passes, change, now};
  Field fields[4] = {};
  append(&fields[0], kTextProgressPasses);
  char grouped[kNumberCapacity + kNumberCapacity / 3];
  formatGrouped(passes, grouped);
  append(&fields[0], grouped);
  append(&fields[1], kTextProgressChange);
  appendReal(&fields[1], change);
  append(&fields[2], kTextProgressBound);
  appendReal(&fields[2], bound);
  describeFall(progress, sample, bound, largest, &fields[3]);
  remember(progress, sample);
  progress->drawn = now;

  // One column short of the width, so that the line never wraps and the
  // erase clears all of it.
  const int room = (width > 0 ? width : kDefaultWidth) - 1;
  int used = 0, length = 0;
  line[0] = '\0';
  for (const Field& field : fields) {
    used += columnsOf(field.text);
    if (used > room || length + field.length >= kProgressLineCapacity) break;
    std::memcpy(line + length, field.text, field.length + 1);
    length += field.length;
  }
}

// ---- Drawing on the terminal -----------------------------------------------

double progressClock() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void progressStart(Progress* progress, bool enabled, double now) {
  progress->enabled = enabled;
  progress->shown = false;
  progress->start = progress->ticked = now;
  progress->drawn = now - 1;  // before the start: nothing drawn yet
  progress->samples = 0;
}

void progressTick(Progress* progress, PassCount passes, double change, double bound,
                  double largest) {
  if (!progress->enabled || !progressDue(progress, progressClock())) return;
  char line[kProgressLineCapacity];
  progressCompose(progress, progress->ticked, passes, change, bound, largest, errorColumns(), line);
  // In the background the shell and the user's typing own the line; a line
  // drawn before is theirs now, too, and is left alone.
  if (!errorIsForeground()) {
    progress->shown = false;
    return;
  }
  if (line[0] != '\0') {
    drawStatusLine(line);
    progress->shown = true;
  } else if (progress->shown) {  // too narrow now even for the count
    eraseStatusLine();
    progress->shown = false;
  }
}

void progressClear(Progress* progress) {
  if (!progress->shown) return;
  if (errorIsForeground()) eraseStatusLine();
  progress->shown = false;
}
