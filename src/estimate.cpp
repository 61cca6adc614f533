// estimate.cpp: the passes and the time a run still needs, and their texts.
#include "estimate.h"

#include <cmath>
#include <cstdio>

#include "console.h"

Estimate estimateRemaining(Sample before, Sample now, double bound) {
  Estimate estimate = {false, 0, 0};
  const PassCount passes = now.passes - before.passes;
  const double elapsed = now.seconds - before.seconds;
  if (passes <= 0 || !(elapsed > 0) || !(now.change > 0) || !(before.change > 0)) return estimate;
  if (now.change < bound) {  // the end is here, however d moved
    estimate.falling = true;
    return estimate;
  }
  const double slope = (std::log(now.change) - std::log(before.change)) / passes;  // ln r
  if (!(slope < 0)) return estimate;  // flat, or rising: a drift or rounding noise
  estimate.falling = true;
  estimate.passes = std::log(bound / now.change) / slope;
  estimate.seconds = estimate.passes * elapsed / passes;
  return estimate;
}

namespace {

struct Unit {
  double seconds;  // one of the unit
  double below;    // used for times below this many seconds
  const char* name;
};

// Each unit until the next reads better; days up to a century.
const Unit kUnits[] = {
    {1, 60, kTextSeconds},
    {60, 3600, kTextMinutes},
    {3600, 2 * 86400, kTextHours},
    {86400, 100 * 365.25 * 86400, kTextDays},
};

}  // namespace

void formatTimeLeft(double seconds, char* text) {
  for (const Unit& unit : kUnits) {
    if (!(seconds < unit.below)) continue;
    double count = std::round(seconds / unit.seconds);
    if (count < 1) count = 1;
    std::snprintf(text, kTimeTextCapacity, "%s%.0f%s", kTextAbout, count, unit.name);
    return;
  }
  std::snprintf(text, kTimeTextCapacity, "%s", kTextCentury);
}

void formatGrouped(PassCount value, char* text) {
  char digits[kNumberCapacity];
  const int length = formatInteger(value, digits);
  const int sign = digits[0] == '-' ? 1 : 0;
  int out = 0;
  for (int i = 0; i < length; i++) {
    const int left = length - i;  // digits from here to the end
    if (i > sign && left % 3 == 0) text[out++] = ' ';
    text[out++] = digits[i];
  }
  text[out] = '\0';
}
