// format.h: numbers and times as the program writes them, into buffers of a stated size.
#pragma once

#include "itersolve.h"

// Room for any number below, with its NUL.
inline constexpr int kNumberCapacity = 32;
using NumberText = char[kNumberCapacity];

// Each returns the count of characters written before the NUL, which never
// depends on the locale: reals always have a full stop.

// An integer as formatted stream output writes it.
int formatInteger(PassCount value, NumberText& text);
// A real as formatted stream output writes it in its default state: six
// significant digits in general notation (0.6000000000000001 as 0.6).
int formatReal(double value, NumberText& text);
// A real in general notation with the given significant digits, 1 to 17 (%.<n>g).
int formatGeneral(double value, int significant, NumberText& text);
// A real in the fewest digits that read back to the same double.
int formatShortest(double value, NumberText& text);

// A pass count in groups of three digits: 85180416 as "85 180 416".
inline constexpr int kGroupedCapacity = kNumberCapacity + kNumberCapacity / 3;
using GroupedText = char[kGroupedCapacity];
void formatGrouped(PassCount value, GroupedText& text);

// A time left: "≈ 4 с", "≈ 12 мин", "≈ 5 ч", "≈ 3 сут"; false, with text
// untouched, from a century on, which the caller says in its own words.
inline constexpr int kTimeTextCapacity = 48;
using TimeText = char[kTimeTextCapacity];
bool formatTimeLeft(double seconds, TimeText& text);
