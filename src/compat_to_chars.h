// compat_to_chars.h: reals as text in general notation and in their fewest digits, with stand-ins where the library lacks to_chars for reals.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Both write the characters the C locale would, with a full stop, whatever
// locale the program runs in.

// value in %.<significant>g, into [first, last); returns the end.
inline char* toCharsGeneral(char* first, char* last, double value, int significant) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // libc++ before 14 (emscripten's) has no to_chars for reals. Its C library
  // (musl) prints %g to the same characters with a full stop in every locale.
  const int n = std::snprintf(first, static_cast<size_t>(last - first), "%.*g", significant, value);
  return first + (n < last - first ? n : last - first - 1);
#else
  return std::to_chars(first, last, value, std::chars_format::general, significant).ptr;
#endif
}

#if defined(__EMSCRIPTEN__)
// The JavaScript engine's shortest digits of a finite value, as
// Number.prototype.toExponential() with no argument writes them ("-1.5e-7"),
// into out, which has room for 40; returns their length (format.cpp).
extern "C" int engineShortestExponential(double value, char* out);
#endif

// value in the fewest digits that read back as the same double, into
// [first, last), which has room for 32 characters; returns the end.
inline char* toCharsShortest(char* first, char* last, double value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // As to_chars chooses: the fewest significant digits that read back to
  // value, the closest of them to it (ties to even), in fixed or scientific
  // notation, whichever is shorter (fixed on a tie).
  if (!std::isfinite(value)) return toCharsGeneral(first, last, value, 1);
  char scientific[40];  // as %e writes it: [-]d[.ddd]e(+|-)xx
#if defined(__EMSCRIPTEN__)
  // The engine's digits are those, and take a twentieth of the search below
  // (a page's history formats every number of its first 10 000 passes). Its
  // exponent has no leading zero and a zero no sign, which %e's have.
  char engine[40];
  engineShortestExponential(value, engine);
  const char* mark = std::strchr(engine, 'e');
  int mantissa = 0;
  if (value == 0 && std::signbit(value)) scientific[mantissa++] = '-';
  for (const char* p = engine; p < mark; p++) scientific[mantissa++] = *p;
  const int power = std::atoi(mark + 1), size = power < 0 ? -power : power;
  scientific[mantissa++] = 'e';
  scientific[mantissa++] = power < 0 ? '-' : '+';
  if (size >= 100) scientific[mantissa++] = static_cast<char>('0' + size / 100);
  scientific[mantissa++] = static_cast<char>('0' + size / 10 % 10);
  scientific[mantissa++] = static_cast<char>('0' + size % 10);
  scientific[mantissa] = '\0';
#else
  // More digits never stop reading back, so the fewest are found by halving
  // the range from 1 to 17, where 17 always reads back.
  int low = 1, high = 17;
  while (low < high) {
    const int middle = (low + high) / 2;
    std::snprintf(scientific, sizeof scientific, "%.*e", middle - 1, value);
    if (std::strtod(scientific, nullptr) == value) high = middle;
    else low = middle + 1;
  }
  const int significant = low;
  std::snprintf(scientific, sizeof scientific, "%.*e", significant - 1, value);
#endif
  // scientific is [-]d[.ddd]e(+|-)xx: its digits and exponent make the fixed form.
  const char* p = scientific;
  char fixed[400];
  int n = 0;
  if (*p == '-') fixed[n++] = *p++;
  char digits[20];
  int count = 0;
  for (; *p != 'e'; p++)
    if (*p != '.') digits[count++] = *p;
  const int exponent = std::atoi(p + 1);
  if (exponent < 0) {
    fixed[n++] = '0';
    fixed[n++] = '.';
    for (int k = 0; k < -exponent - 1; k++) fixed[n++] = '0';
    for (int k = 0; k < count; k++) fixed[n++] = digits[k];
  } else if (exponent >= count - 1) {  // a whole number: all its digits, exactly
    n += std::snprintf(fixed + n, sizeof fixed - n, "%.0f", std::fabs(value));
  } else {
    for (int k = 0; k < count; k++) {
      if (k == exponent + 1) fixed[n++] = '.';
      fixed[n++] = digits[k];
    }
  }
  fixed[n] = '\0';
  const char* chosen = n <= static_cast<int>(std::strlen(scientific)) ? fixed : scientific;
  const size_t length = std::strlen(chosen);
  std::memcpy(first, chosen, length);
  return first + length;
#else
  return std::to_chars(first, last, value).ptr;
#endif
}
