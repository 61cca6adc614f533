// console_posix.cpp: the POSIX half of the console: the locale, iconv to its character set, ANSI erase.
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "charset.h"
#include "console.h"
#include "console_platform.h"

namespace {

// ---- Choosing the character set --------------------------------------------

// Every Russian letter: a set that converts all of them can show every text.
constexpr const char* kCyrillicAlphabet =
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// The bytes stored before the console followed the terminal; the C locale and
// sets without Cyrillic keep getting them, so old pipelines see no change.
constexpr const char* kFallbackCharset = "CP1251";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// True when cd converts the whole alphabet exactly: some iconv (musl's) put
// a '*' for a letter the set lacks and count it as inexact instead of
// failing. Leaves cd in its initial state.
bool holdsCyrillic(iconv_t cd) {
  char* in = const_cast<char*>(kCyrillicAlphabet);
  size_t inLeft = std::strlen(kCyrillicAlphabet);
  char buffer[512];
  char* out = buffer;
  size_t outLeft = sizeof buffer;
  bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) == 0 && inLeft == 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return ok;
}

// A UTF-8 converter to charset, if iconv knows the set and it holds Cyrillic.
iconv_t openExact(const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == kNoConverter || holdsCyrillic(cd)) return cd;
  iconv_close(cd);
  return kNoConverter;
}

// Opens a UTF-8 converter to the locale's set. Where the locale could not be
// set (the character type is still the C library's own), the set its name
// gives, as the terminal is likely to use it all the same; else the fallback
// set. kNoConverter when iconv knows none of them.
iconv_t openConverter() {
  iconv_t cd = openExact(nl_langinfo(CODESET));
  if (cd != kNoConverter) return cd;
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  char named[kCharsetCapacity];
  if (current != nullptr && std::strcmp(current, "C") == 0 &&
      charsetOfLocaleName(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"), named)) {
    cd = openExact(named);
    if (cd != kNoConverter) return cd;
  }
  return iconv_open(kFallbackCharset, "UTF-8");
}

// The converter of the run, opened at the first text, after the dialogue has
// set the locale; the only state the console keeps. It lives to the end of
// the process, as the locale does.
iconv_t converter() {
  static const iconv_t cd = openConverter();
  return cd;
}

// The one sign of the texts outside Cyrillic and ASCII; not every Cyrillic
// set has it (Windows-1251 and ISO-8859-5 do not).
constexpr const char* kAlmostEqual = "≈";

// Bytes in the UTF-8 character that starts with lead.
size_t utf8Length(char lead) {
  const unsigned char c = static_cast<unsigned char>(lead);
  return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

// Carriage return, then erase to the end of the line.
constexpr const char* kEraseLine = "\r\x1b[K";

}  // namespace

// ---- Writing ---------------------------------------------------------------

void platformText(Stream stream, const char* text) {
  std::ostream& out = streamOf(stream);
  char* in = const_cast<char*>(text);
  size_t inLeft = std::strlen(text);
  iconv_t cd = converter();
  if (cd == kNoConverter) {  // no conversion available: the text still shows
    out.write(in, static_cast<std::streamsize>(inLeft));
    return;
  }
  while (inLeft > 0) {
    char buffer[256];
    char* converted = buffer;
    size_t room = sizeof buffer;
    size_t result = iconv(cd, &in, &inLeft, &converted, &room);
    out.write(buffer, converted - buffer);
    if (result == static_cast<size_t>(-1) && errno == EILSEQ) {
      // A letter the set lacks: its look-alike, or its bytes as they are,
      // so that nothing is dropped.
      const size_t length = std::min(inLeft, utf8Length(*in));
      if (std::strncmp(in, kAlmostEqual, length) == 0) out.put('~');
      else out.write(in, static_cast<std::streamsize>(length));
      in += length;
      inLeft -= length;
    } else if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      out.write(in, static_cast<std::streamsize>(inLeft));  // never drop a byte
      break;
    }
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the next text starts afresh
}

void platformBytes(Stream stream, const char* bytes, std::size_t size) {
  streamOf(stream).write(bytes, static_cast<std::streamsize>(size));
}

// ---- The locale ------------------------------------------------------------

// The whole locale fails when any one category names a locale that is not
// installed (LC_TIME=de_DE.UTF-8 in a container, say); the character type,
// which decides how the texts are written, may still be there.
void useUserLocale() {
  if (std::setlocale(LC_ALL, "") == nullptr) std::setlocale(LC_CTYPE, "");
}

// ---- The status line on standard error -------------------------------------
// Where standard error is a terminal, and how wide, is terminal_posix.cpp's
// (terminal_web.cpp's in the page).

void drawStatusLine(const char* text) {
  std::cerr << kEraseLine;
  platformText(Stream::Error, text);
  std::cerr.flush();
}

void eraseStatusLine() {
  std::cerr << kEraseLine;
  std::cerr.flush();
}
