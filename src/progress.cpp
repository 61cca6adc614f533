// progress.cpp: drawing and erasing the progress line on standard error.
#include "progress.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "console.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRedrawTime = std::chrono::milliseconds(250);

// ---- Composing the line ----------------------------------------------------

// A line under construction, in UTF-8; what does not fit is dropped.
struct Line {
  char text[kProgressLineCapacity];
  int length;
};

void append(Line* line, const char* text) {
  const int room = kProgressLineCapacity - 1 - line->length;
  int n = static_cast<int>(std::strlen(text));
  if (n > room) n = room;
  std::memcpy(line->text + line->length, text, n);
  line->length += n;
  line->text[line->length] = '\0';
}

// Two significant digits are enough to watch a change fall.
void appendReal(Line* line, double value) {
  char digits[kNumberCapacity];
  *std::to_chars(digits, digits + kNumberCapacity - 1, value, std::chars_format::general, 2).ptr = '\0';
  append(line, digits);
}

void appendGrouped(Line* line, PassCount value) {
  char digits[kNumberCapacity + kNumberCapacity / 3];
  formatGrouped(value, digits);
  append(line, digits);
}

// Cuts UTF-8 text after its first columns letters, each letter one column:
// the line holds Cyrillic, ASCII and ≈ only.
void cutToColumns(char* text, int columns) {
  int seen = 0;
  for (char* p = text; *p; p++) {
    const bool starts = (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    if (starts && seen++ == columns) {
      *p = '\0';
      return;
    }
  }
}

}  // namespace

void progressStart(Progress* progress, bool enabled) {
  progress->enabled = enabled;
  progress->shown = false;
  progress->start = progress->drawn = Clock::now();
}

void progressTick(Progress* progress, PassCount passes, double change, double bound,
                  double largest) {
  if (!progress->enabled) return;
  Clock::time_point now = Clock::now();
  if (now - progress->start <= kQuietTime) return;
  if (progress->shown && now - progress->drawn < kRedrawTime) return;
  const Sample sample = {passes, change, std::chrono::duration<double>(now - progress->start).count()};
  Line line = {{0}, 0};
  append(&line, kTextProgressPasses);
  appendGrouped(&line, passes);
  append(&line, kTextProgressChange);
  appendReal(&line, change);
  append(&line, kTextProgressBound);
  appendReal(&line, bound);
  if (progress->shown) {  // a second drawing: the fall can be measured
    // The passes end when d falls below the bound, or once the change of X
    // falls below half a unit in its last place, where X stops changing.
    const double floor = (std::nextafter(largest, INFINITY) - largest) / 2;
    const Estimate estimate = estimateRemaining(progress->last, sample, bound > floor ? bound : floor);
    if (estimate.falling) {
      char left[kTimeTextCapacity];
      formatTimeLeft(estimate.seconds, left);
      append(&line, kTextProgressLeft);
      append(&line, left);
    } else {
      append(&line, kTextProgressNotFalling);
    }
  }
  // One column short of the width, so that the line never wraps and the
  // erase clears all of it.
  const int width = errorColumns();
  if (width > 1) cutToColumns(line.text, width - 1);
  drawStatusLine(line.text);
  progress->shown = true;
  progress->drawn = now;
  progress->last = sample;
}

void progressClear(Progress* progress) {
  if (!progress->shown) return;
  eraseStatusLine();
  progress->shown = false;
}
