// console.cpp: character-set conversion of every text, and checked writes, at the console boundary.
#include "console.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

// ---- Choosing the character set --------------------------------------------

// Every Russian letter: a set that converts all of them can show every text.
constexpr const char* kCyrillicAlphabet =
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// The bytes stored before the console followed the terminal; the C locale and
// sets without Cyrillic keep getting them, so old pipelines see no change.
constexpr const char* kFallbackCharset = "CP1251";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// True when cd converts the whole alphabet; leaves cd in its initial state.
bool holdsCyrillic(iconv_t cd) {
  char* in = const_cast<char*>(kCyrillicAlphabet);
  size_t inLeft = std::strlen(kCyrillicAlphabet);
  char buffer[512];
  char* out = buffer;
  size_t outLeft = sizeof buffer;
  bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return ok;
}

// Opens a UTF-8 converter to the locale's set, else to the fallback set;
// kNoConverter when iconv knows neither.
iconv_t openConverter() {
  iconv_t cd = iconv_open(nl_langinfo(CODESET), "UTF-8");
  if (cd != kNoConverter) {
    if (holdsCyrillic(cd)) return cd;
    iconv_close(cd);
  }
  return iconv_open(kFallbackCharset, "UTF-8");
}

// ---- Checking standard output ----------------------------------------------

// A write that turned a good stream bad is the first failure: it is reported
// at once, while errno still holds its reason. The stream's own state is
// sticky, so no flag of ours is needed to report it only once.
void checkOutput(bool wasGood) {
  if (!wasGood || std::cout) return;
  const int reason = errno;
  writeText(std::cerr, kTextOutputFailed);
  std::cerr << std::strerror(reason);  // already in the locale's character set
  std::cerr.put('\n');
  std::cerr.flush();
}

}  // namespace

// ---- Writing ---------------------------------------------------------------

// Opens the converter per text: the locale is the only state, and a text is
// written at most a few hundred times in a run.
void writeText(std::ostream& out, const char* text) {
  char* in = const_cast<char*>(text);
  size_t inLeft = std::strlen(text);
  iconv_t cd = openConverter();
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
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      out.write(in, static_cast<std::streamsize>(inLeft));  // never drop a byte
      break;
    }
  }
  iconv_close(cd);
}

void writeText(const char* text) {
  const bool wasGood = static_cast<bool>(std::cout);
  writeText(std::cout, text);
  checkOutput(wasGood);
}

void writeInteger(PassCount value) {
  const bool wasGood = static_cast<bool>(std::cout);
  std::cout << value;
  checkOutput(wasGood);
}

void writeReal(double value) {
  const bool wasGood = static_cast<bool>(std::cout);
  std::cout << value;
  checkOutput(wasGood);
}

void newline() {
  const bool wasGood = static_cast<bool>(std::cout);
  std::cout.put('\n');
  std::cout.flush();
  checkOutput(wasGood);
}

void writeHeading(const char* text) {
  writeText(text);
  newline();
  newline();
}

void flushOutput() {
  const bool wasGood = static_cast<bool>(std::cout);
  std::cout.flush();
  checkOutput(wasGood);
}

bool outputFailed() { return !std::cout; }

void writeErrorLine(const char* text) {
  writeText(std::cerr, text);
  std::cerr.put('\n');
  std::cerr.flush();
}
