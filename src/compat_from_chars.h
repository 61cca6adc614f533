// compat_from_chars.h: a decimal real read from text, with a stand-in where the library lacks from_chars for reals.
#pragma once

#include <charconv>
#include <cmath>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#include <locale.h>
#include <stdlib.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif
#endif

// It reads the characters the C locale would, with a full stop, whatever
// locale the program runs in.

// The whole of [begin, end) as a decimal real, correctly rounded; false when
// it is not one or its value is not finite, or underflows to zero.
inline bool fromCharsReal(const char* begin, const char* end, double* value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
  // libc++ before 20 has no from_chars for double. The C library's strtod_l
  // in the C locale converts the same words to the same correctly rounded
  // values, and no locale can bring in a decimal comma. Overflow and
  // underflow to zero are refused, as from_chars refuses them: the value
  // must be finite, and zero only when every digit before the exponent is.
  locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (classic == static_cast<locale_t>(0)) return false;
  char* stop = nullptr;
  const double parsed = strtod_l(begin, &stop, classic);
  freelocale(classic);
  if (stop != end || !std::isfinite(parsed)) return false;
  if (parsed == 0)
    for (const char* p = begin; p != end && *p != 'e' && *p != 'E'; p++)
      if (*p >= '1' && *p <= '9') return false;
  *value = parsed;
  return true;
#else
  // Overflow and underflow to zero both come back as out of range.
  double parsed = 0;
  auto [stop, error] = std::from_chars(begin, end, parsed);
  if (error != std::errc() || stop != end) return false;
  *value = parsed;
  return true;
#endif
}
