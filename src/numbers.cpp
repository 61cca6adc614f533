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

// ---- Words a number is not typed in ---------------------------------------

bool hasDecimalForm(const char* word) { return isDecimalReal(afterPlus(word)); }

namespace {

// The character that starts at p in UTF-8, and its length in *length; a
// byte of no valid sequence is a character of its own, 0xFFFFFFFF.
char32_t characterAt(const unsigned char* p, int* length) {
  const int lead = p[0];
  const int size = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                     : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
  char32_t point = size == 1 ? lead : size == 2 ? lead & 0x1F : size == 3 ? lead & 0x0F : lead & 0x07;
  for (int i = 1; i < size; i++) {
    if ((p[i] & 0xC0) != 0x80) {
      *length = 1;
      return 0xFFFFFFFF;
    }
    point = point << 6 | (p[i] & 0x3F);
  }
  *length = size == 0 ? 1 : size;
  return size == 0 ? 0xFFFFFFFF : point;
}

Misfit misfitOf(char32_t c) {
  if (c == 0xA0 || c == 0x202F || c == 0x2007) return Misfit::NoBreakSpace;
  if (c == 0x2212 || (c >= 0x2010 && c <= 0x2015) || c == 0xFE63 || c == 0xFF0D) return Misfit::Dash;
  return c == ',' ? Misfit::Comma : Misfit::None;
}

}  // namespace

Mended mendedNumber(const char* word) {
  Mended mended = {Misfit::None, 0, {}};
  const char* comma = std::strchr(word, ',');
  const bool oneComma = comma != nullptr && std::strchr(comma + 1, ',') == nullptr;
  int length = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(word); *p;) {
    int size = 1;
    const char32_t c = characterAt(p, &size);
    Misfit misfit = misfitOf(c);
    if (misfit == Misfit::Comma && !oneComma) misfit = Misfit::None;
    // The kinds in their order: a lower one told found goes before a later.
    if (misfit != Misfit::None && (mended.misfit == Misfit::None || misfit < mended.misfit)) {
      mended.misfit = misfit;
      mended.character = c;
    }
    if (misfit == Misfit::Dash) mended.word[length++] = '-';
    else if (misfit == Misfit::Comma) mended.word[length++] = '.';
    else if (misfit == Misfit::None)
      for (int i = 0; i < size; i++) mended.word[length++] = static_cast<char>(p[i]);
    p += size;
  }
  mended.word[length] = '\0';  // never longer than the word: each mend takes fewer bytes, or as many
  return mended;
}

