// format.cpp: numbers and times as text, the same in every locale.
#include "format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "compat_to_chars.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// With no argument, toExponential writes the fewest digits that read back to
// the value, and of those the closest, ties to even, as every engine does.
EM_JS(int, engineShortestExponential, (double value, char* out), {
  var text = value.toExponential();
  for (var i = 0; i < text.length; i++) HEAPU8[out + i] = text.charCodeAt(i);
  HEAPU8[out + text.length] = 0;
  return text.length;
});
#endif

namespace {

int terminate(char* end, NumberText& text) {
  *end = '\0';
  return static_cast<int>(end - text);
}

}  // namespace

// ---- Numbers ---------------------------------------------------------------

int formatInteger(PassCount value, NumberText& text) {
  return terminate(std::to_chars(text, text + kNumberCapacity - 1, value).ptr, text);
}

// A NaN's sign bit is the CPU's (x86 makes 0 * inf a negative NaN, ARM a
// positive one): every NaN is written "nan", so a report reads the same on each.
int formatGeneral(double value, int significant, NumberText& text) {
  if (std::isnan(value)) value = std::fabs(value);
  return terminate(toCharsGeneral(text, text + kNumberCapacity - 1, value, significant), text);
}

int formatReal(double value, NumberText& text) { return formatGeneral(value, 6, text); }

int formatShortest(double value, NumberText& text) {
  return terminate(toCharsShortest(text, text + kNumberCapacity - 1, value), text);
}

void formatGrouped(PassCount value, GroupedText& text) {
  NumberText digits;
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

// ---- Times -----------------------------------------------------------------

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

bool formatTimeLeft(double seconds, TimeText& text) {
  for (const Unit& unit : kUnits) {
    if (!(seconds < unit.below)) continue;
    double count = std::round(seconds / unit.seconds);
    if (count < 1) count = 1;
    std::snprintf(text, kTimeTextCapacity, "%s%.0f%s", kTextAbout, count, unit.name);
    return true;
  }
  return false;
}
