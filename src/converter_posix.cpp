// converter_posix.cpp: choosing the character set the texts are written in, and opening its converter.
#include "converter_posix.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "charset.h"

namespace {

// Every Russian letter: a set that converts all of them can show every text.
constexpr const char* kCyrillicAlphabet =
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// Every printable ASCII character and the line end: the digits, signs and
// points of the numbers go out as they are, beside the converted texts, so
// the set must write these as ASCII does (UTF-16 and UTF-7 do not).
constexpr const char* kAscii =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~\n";

// The bytes stored before the console followed the terminal; the C locale and
// sets without Cyrillic keep getting them, so old pipelines see no change.
constexpr const char* kFallbackCharset = "CP1251";

// Converts the whole of text with cd into buffer, flushing any state the set
// has (a byte-order mark, a shift), and leaves cd in its initial state. True
// when every character went to one the set has: some iconv (musl's) put a
// '*' for a letter the set lacks and count it as inexact instead of failing,
// and glibc's does the same for a set named with //TRANSLIT, so iconv's count
// of inexact conversions must be 0.
bool convertWhole(iconv_t cd, const char* text, char (&buffer)[512], size_t* length) {
  char* in = const_cast<char*>(text);
  size_t inLeft = std::strlen(text);
  char* out = buffer;
  size_t outLeft = sizeof buffer;
  const bool exact = iconv(cd, &in, &inLeft, &out, &outLeft) == 0 && inLeft == 0;
  const bool flushed = iconv(cd, nullptr, nullptr, &out, &outLeft) == 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  *length = sizeof buffer - outLeft;
  return exact && flushed;
}

bool convertsExactly(iconv_t cd, const char* text) {
  char buffer[512];
  size_t length = 0;
  return convertWhole(cd, text, buffer, &length);
}

bool writesAsciiAsAscii(iconv_t cd) {
  char buffer[512];
  size_t length = 0;
  return convertWhole(cd, kAscii, buffer, &length) && length == std::strlen(kAscii) &&
         std::memcmp(buffer, kAscii, length) == 0;
}

// A UTF-8 converter to charset, if iconv knows the set and it suits the texts.
iconv_t openSuited(const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == kNoConverter || (convertsExactly(cd, kCyrillicAlphabet) && writesAsciiAsAscii(cd))) return cd;
  iconv_close(cd);
  return kNoConverter;
}

iconv_t openConverter() {
  iconv_t cd = openSuited(nl_langinfo(CODESET));
  if (cd != kNoConverter) return cd;
  // The character type is still the C library's own: the locale named was
  // not there. The terminal is likely to use the set the name gives.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  char named[kCharsetCapacity];
  if (current != nullptr && std::strcmp(current, "C") == 0 &&
      charsetOfLocaleName(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"), named)) {
    cd = openSuited(named);
    if (cd != kNoConverter) return cd;
  }
  return iconv_open(kFallbackCharset, "UTF-8");
}

}  // namespace

iconv_t textConverter() {
  static const iconv_t cd = openConverter();
  return cd;
}
