// input.cpp: words from standard input, strict number parsing, the method menu.
#include "input.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "compat.h"
#include "output.h"
#include "rounding.h"

// ---- Words -----------------------------------------------------------------

namespace {

// The white space of formatted input in the classic locale, whatever the
// user's locale says of other bytes.
bool isWordSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkLength = 3;

}  // namespace

// Byte by byte, stopping at the white space after the word: a terminal user's
// line is used as soon as it is typed, and the words after a refused one stay
// for the next items.
bool readWord(char (&word)[kWordCapacity], bool inputStart) {
  flushOutput();
  if (outputFailed()) return false;
  std::streambuf* in = std::cin.rdbuf();
  using Traits = std::char_traits<char>;
  Traits::int_type c = in->sbumpc();
  while (c != Traits::eof() && isWordSpace(c)) {
    inputStart = false;  // the mark counts only as the very first bytes
    c = in->sbumpc();
  }
  if (c == Traits::eof()) return false;
  int length = 0;
  bool refused = false;  // too long, or a NUL byte that would cut the word short
  while (c != Traits::eof() && !isWordSpace(c)) {
    if (c == 0 || length == kWordCapacity - 1) refused = true;
    else word[length++] = Traits::to_char_type(c);
    c = in->sbumpc();
  }
  if (c == Traits::eof() && std::ferror(stdin)) return false;  // a read error cut the word
  if (refused) length = 0;  // the empty word is refused by every item
  word[length] = '\0';
  if (inputStart && std::strncmp(word, kByteOrderMark, kByteOrderMarkLength) == 0) {
    if (length == kByteOrderMarkLength) return readWord(word);  // white space after the mark
    std::memmove(word, word + kByteOrderMarkLength, length - kByteOrderMarkLength + 1);
  }
  return true;
}

// ---- Numbers ---------------------------------------------------------------

namespace {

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

// ---- Method menu and end of input ------------------------------------------

namespace {

void promptMethod(int, int) {
  writeHeading(kTextChooseMethod);
  writeHeading(kTextMethodMenu);
}

}  // namespace

bool readMethod(int* method) {
  if (!readItem(promptMethod, 0, 0, acceptMethod, method)) return false;
  newline();
  newline();
  return !outputFailed();
}

// The C library's stream keeps the error of a failed read; std::cin reads
// through it.
bool inputFailed() { return !outputFailed() && std::ferror(stdin) != 0; }

int reportInputEnded() {
  if (outputFailed() || inputFailed()) return 1;
  newline();
  writeMessage({.text = kTextInputEnded});
  return 1;
}
