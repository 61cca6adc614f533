// numbers.cpp: strict parsing of integers and decimal reals, and the items that take them.
#include "numbers.h"

#include <charconv>
#include <cstring>

#include "compat_from_chars.h"
#include "itersolve.h"
#include "rounding.h"

// ---- Numbers ---------------------------------------------------------------

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipDigits(const char* p) {
  while (isDigit(*p)) p++;
  return p;
}

// from_chars takes a minus but no plus; a plus is dropped only before a digit
// or point, so "+-1" stays refused.
const char* afterPlus(const char* word) {
  return word[0] == '+' && (isDigit(word[1]) || word[1] == '.') ? word + 1 : word;
}

// [-]digits[.digits][(e|E)[+|-]digits], with digits on at least one side of
// the point: what formatted stream input reads as a real, and nothing more.
bool isDecimalReal(const char* p) {
  if (*p == '-') p++;
  const char* digits = p;
  p = skipDigits(p);
  bool whole = p != digits;
  bool fraction = false;
  if (*p == '.') {
    const char* after = ++p;
    p = skipDigits(p);
    fraction = p != after;
  }
  if (!whole && !fraction) return false;
  if (*p == 'e' || *p == 'E') {
    p++;
    if (*p == '+' || *p == '-') p++;
    const char* exponent = p;
    p = skipDigits(p);
    if (p == exponent) return false;
  }
  return *p == '\0';
}

}  // namespace

bool parseInteger(const char* word, int* value) {
  const char* begin = afterPlus(word);
  const char* end = begin + std::strlen(begin);
  int parsed = 0;
  auto [stop, error] = std::from_chars(begin, end, parsed);
  if (error != std::errc() || stop != end) return false;
  *value = parsed;
  return true;
}

bool parseReal(const char* word, double* value) {
  const char* begin = afterPlus(word);
  if (!isDecimalReal(begin)) return false;
  return fromCharsReal(begin, begin + std::strlen(begin), value);
}

// ---- Items -----------------------------------------------------------------

bool acceptSize(const char* word, int* N) {
  int parsed = 0;
  if (!parseInteger(word, &parsed) || parsed > kCapacity) return false;
  *N = parsed;
  return true;
}

bool acceptPrecision(const char* word, double* eps) {
  double parsed = 0;
  if (!parseReal(word, &parsed) || decimalCount(parsed) < 0) return false;
  *eps = parsed;
  return true;
}

bool acceptReal(const char* word, double* value) { return parseReal(word, value); }

bool acceptMethod(const char* word, int* method) { return parseInteger(word, method); }

bool withPointForComma(const char* word, char (&fixed)[kWordCapacity]) {
  const char* comma = std::strchr(word, ',');
  if (comma == nullptr || std::strchr(comma + 1, ',') != nullptr) return false;
  std::strcpy(fixed, word);  // a word is at most kWordCapacity - 1 bytes
  fixed[comma - word] = '.';
  return true;
}

