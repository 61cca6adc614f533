// progress.cpp: when to draw the progress line, what it says, and drawing it.
#include "progress.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "format.h"
#include "terminal.h"

namespace {

constexpr double kQuietTime = 1;      // no line for runs shorter than this
constexpr double kRedrawTime = 0.25;  // between drawings
// Ticks come every few milliseconds at most, even for the largest system on
// a loaded core; a longer silence is a stop of the whole process.
constexpr double kGapTime = 1;
// Within this many units of its last place for each term of a row's sum
// (N + 1: B[i] and N products), the last unknown to stop moves by few enough
// units that the rounding of its sum, about half a unit for each term, is
// as large as its move: X is about to stop changing, which ends the
// passes, but when is no longer a fall to measure.
constexpr double kFloorUnitsPerTerm = 4;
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

// Letters (UTF-8 code points) in text: the line holds Cyrillic, ASCII and ≈,
// one column each.
int columnsOf(const char* text) {
  int n = 0;
  for (const char* p = text; *p; p++) n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  return n;
}

// The forms a field takes, the shortest first; a field with fewer forms
// repeats one. An empty field adds nothing whatever its form.
enum Form { kLeftOut = -1, kShortest, kShorter, kLonger, kFormCount };
struct Forms {
  Field form[kFormCount];
};

// The order of the line's fields on screen.
enum { kCount, kChange, kBound, kFall, kFieldCount };

// The forms the line tries in turn, each kept where the line still fits: the
// count and the time left or its word before d, and d before the bound.
const struct {
  int field;
  Form form;
} kUpgrades[] = {
    {kCount, kShortest}, {kFall, kShortest}, {kCount, kShorter}, {kFall, kShorter},  {kCount, kLonger},
    {kFall, kLonger},    {kChange, kShorter}, {kChange, kLonger}, {kBound, kShorter}, {kBound, kLonger},
};

// Columns of the line with the fields in these forms.
int widthOf(const Forms fields[], const Form forms[]) {
  int columns = 0;
  for (int i = 0; i < kFieldCount; i++)
    if (forms[i] != kLeftOut) columns += columnsOf(fields[i].form[forms[i]].text);
  return columns;
}

// A value after its label: the short label in the shorter forms.
void labelled(Forms* field, const char* shortLabel, const char* label, const char* value) {
  for (Form f : {kShortest, kShorter}) {
    append(&field->form[f], shortLabel);
    append(&field->form[f], value);
  }
  append(&field->form[kLonger], label);
  append(&field->form[kLonger], value);
}

// ---- The measurement of the fall -------------------------------------------

// Takes a sample into the window. A full window merges away the sample whose
// neighbours lie closest together for their age, so that the newest are a
// drawing apart and the oldest, the measurement's first, stays.
void remember(Progress* progress, Sample sample, const ProgressView& view) {
  Sample* window = progress->window;
  if (progress->samples == kProgressWindow) {
    int drop = 1;
    double closest = INFINITY;
    for (int i = 1; i + 1 < kProgressWindow; i++) {
      const double gap = (window[i + 1].time - window[i - 1].time) / (sample.time - window[i - 1].time);
      if (gap < closest) {
        closest = gap;
        drop = i;
      }
    }
    for (int i = drop; i + 1 < kProgressWindow; i++) window[i] = window[i + 1];
    progress->samples--;
  }
  window[progress->samples++] = sample;
  std::memcpy(progress->seenX, view.X, sizeof(double) * view.unknowns);
  progress->seen = true;
}

// The last field: that d does not fall, once that is read (until it falls
// again); that the change is at the limit of double precision, where X
// moves by a few units of its last place and each pass rounds as much as it
// moves, so that the fall no longer tells the end; "осталось немного" for
// less than a second; the time left. Empty while nothing can be told yet.
void describeFall(Progress* progress, Sample now, const ProgressView& view, Forms* fall) {
  const int N = view.unknowns;
  Vector drift = {};
  if (progress->seen)
    for (int i = 0; i < N; i++) drift[i] = view.X[i] - progress->seenX[i];
  remember(progress, now, view);

  const bool steps = farthestAboveFloor(view.X, view.moves, N) <= kFloorUnitsPerTerm * (N + 1);
  const double rounding = changeRounding(view.change, view.X, view.moves, N);
  const Reading reading = readFall(progress->window, progress->samples, rounding, progress->known,
                                   progress->stalledSince);
  if (reading.measured && !steps) progress->known = reading;
  if (reading.trend != Trend::Flat)
    progress->stalledSince = -INFINITY;
  else if (!steps && progress->stalledSince == -INFINITY)
    progress->stalledSince = now.time;

  const double slope = reading.trend == Trend::Falling ? reading.slope : progress->known.slope;
  const double target = endingChange(view.change, view.bound, view.X, view.moves, drift, N, slope);
  const char* words[kFormCount] = {};  // a word in place of a time, in each form
  if (progress->stalledSince > -INFINITY) {
    words[kShortest] = words[kShorter] = kTextProgressNotFallingShort;
    words[kLonger] = kTextProgressNotFalling;
  } else if (steps) {
    words[kShortest] = kTextProgressAtLimitShortest;
    words[kShorter] = kTextProgressAtLimitShort;
    words[kLonger] = kTextProgressAtLimit;
  } else if (reading.trend == Trend::Falling || !(view.change > target)) {
    const Remaining left = remainingAt(view.change, target, reading.slope, reading.passRate);
    if (left.seconds < 1) {
      words[kShortest] = words[kShorter] = kTextProgressEndingShort;
      words[kLonger] = kTextProgressEnding;
    } else {
      TimeText time;
      const bool withinACentury = formatTimeLeft(left.seconds, time);
      append(&fall->form[kLonger], kTextProgressLeft);
      append(&fall->form[kLonger], withinACentury ? time : kTextCentury);
      append(&fall->form[kShorter], kTextProgressLeftShort);
      append(&fall->form[kShorter], withinACentury ? time : kTextCentury);
      append(&fall->form[kShortest], kTextProgressLeftShort);
      append(&fall->form[kShortest], withinACentury ? time : kTextCenturyShort);
    }
  }
  for (int f = 0; f < kFormCount; f++)
    if (words[f]) append(&fall->form[f], words[f]);
}

}  // namespace

// ---- Deciding and composing ------------------------------------------------

TickAction progressRecordTick(Progress* progress, double now) {
  const bool stopped = now - progress->ticked > kGapTime;
  progress->ticked = now;
  if (stopped) progress->samples = 0;  // the known fall stays: it is one of the passes, not of the clock
  if (now - progress->start <= kQuietTime)
    return progress->samples == 0 && now - progress->start >= kQuietTime / 2 ? TickAction::Remember
                                                                             : TickAction::Nothing;
  const bool due = progress->drawn < progress->start || now - progress->drawn >= kRedrawTime;
  return due ? TickAction::Draw : TickAction::Nothing;
}

void progressRemember(Progress* progress, double now, const ProgressView& view) {
  remember(progress, {view.passes, view.change, now}, view);
}

void progressSampleAndCompose(Progress* progress, double now, const ProgressView& view, int width,
                              ProgressLine& line) {
  Forms fields[kFieldCount] = {};
  NumberText digits;
  // The count the report gives as «Число итераций»: the passes after the
  // first, so that the line and the report count alike.
  formatInteger(view.passes - 1, digits);
  GroupedText grouped;
  formatGrouped(view.passes - 1, grouped);
  append(&fields[kCount].form[kShortest], digits);
  append(&fields[kCount].form[kShorter], grouped);
  append(&fields[kCount].form[kLonger], kTextProgressPasses);
  append(&fields[kCount].form[kLonger], grouped);
  NumberText change, bound;
  formatGeneral(view.change, 2, change);  // two significant digits are enough to watch a change fall
  formatGeneral(view.bound, 2, bound);
  labelled(&fields[kChange], kTextProgressChangeShort, kTextProgressChange, change);
  labelled(&fields[kBound], kTextProgressBoundShort, kTextProgressBound, bound);
  describeFall(progress, {view.passes, view.change, now}, view, &fields[kFall]);
  progress->drawn = now;

  // One column short of the width, so that the line never wraps.
  const int room = (width > 0 ? width : kDefaultWidth) - 1;
  Form forms[kFieldCount] = {kLeftOut, kLeftOut, kLeftOut, kLeftOut};
  for (const auto& upgrade : kUpgrades) {
    const Form before = forms[upgrade.field];
    forms[upgrade.field] = upgrade.form;
    if (widthOf(fields, forms) > room) forms[upgrade.field] = before;
  }
  line[0] = '\0';
  if (forms[kCount] == kLeftOut) return;  // not even the number fits
  int length = 0;
  for (int i = 0; i < kFieldCount; i++) {
    if (forms[i] == kLeftOut) continue;
    const Field& field = fields[i].form[forms[i]];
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
  progress->stalledSince = -INFINITY;
}

ProgressView progressViewOf(PassCount passes, double change, double bound, const Vector X, const Vector previous,
                            int N) {
  ProgressView view = {passes, change, bound, N, {}, {}};
  for (int i = 0; i < N; i++) {
    view.X[i] = X[i];
    view.moves[i] = X[i] - previous[i];
  }
  return view;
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
    drawStatusLine(line);
    progress->shown = true;
  } else if (progress->shown) {  // too narrow now even for the count
    eraseStatusLine();
    progress->shown = false;
  }
}

void progressClear(Progress* progress) {
  if (!progress->shown) return;
  if (standardErrorIsForeground()) eraseStatusLine();
  progress->shown = false;
}
