// progress.cpp: drawing and erasing the progress line on standard error.
#include "progress.h"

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

// Numbers as the report writes them.
void appendInteger(Line* line, PassCount value) {
  char digits[kNumberCapacity];
  formatInteger(value, digits);
  append(line, digits);
}

void appendReal(Line* line, double value) {
  char digits[kNumberCapacity];
  formatReal(value, digits);
  append(line, digits);
}

}  // namespace

// Each letter is one column: the line holds Cyrillic and ASCII only.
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

void progressStart(Progress* progress, bool enabled) {
  progress->enabled = enabled;
  progress->shown = false;
  progress->start = progress->drawn = Clock::now();
}

void progressTick(Progress* progress, PassCount passes, double change, double bound) {
  if (!progress->enabled) return;
  Clock::time_point now = Clock::now();
  if (now - progress->start <= kQuietTime) return;
  if (progress->shown && now - progress->drawn < kRedrawTime) return;
  Line line = {{0}, 0};
  append(&line, kTextProgressPasses);
  appendInteger(&line, passes);
  append(&line, kTextProgressChange);
  appendReal(&line, change);
  append(&line, kTextProgressBound);
  appendReal(&line, bound);
  // One column short of the width, so that the line never wraps and the
  // erase clears all of it.
  const int width = errorColumns();
  if (width > 1) cutToColumns(line.text, width - 1);
  drawStatusLine(line.text);
  progress->shown = true;
  progress->drawn = now;
}

void progressClear(Progress* progress) {
  if (!progress->shown) return;
  eraseStatusLine();
  progress->shown = false;
}
