// progress.cpp: drawing and erasing the progress line on standard error.
#include "progress.h"

#include <iostream>

#include "console.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRedrawTime = std::chrono::milliseconds(250);

// Carriage return, then erase to the end of the line.
constexpr const char* kEraseLine = "\r\x1b[K";

}  // namespace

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
  std::cerr << kEraseLine;
  writeText(std::cerr, kTextProgressPasses);
  std::cerr << passes;
  writeText(std::cerr, kTextProgressChange);
  std::cerr << change;
  writeText(std::cerr, kTextProgressBound);
  std::cerr << bound;
  std::cerr.flush();
  progress->shown = true;
  progress->drawn = now;
}

void progressClear(Progress* progress) {
  if (!progress->shown) return;
  std::cerr << kEraseLine;
  std::cerr.flush();
  progress->shown = false;
}
