// console.cpp: numbers, headings and the check of every write, shared by the platforms' halves.
#include "console.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "console_platform.h"

std::ostream& streamOf(Stream stream) { return stream == Stream::Output ? std::cout : std::cerr; }

namespace {

// False once a write to standard output has failed: the state is sticky.
bool outputGood() { return static_cast<bool>(std::cout); }

// A write that turned a good stream bad is the first failure: it is reported
// at once, while errno still holds its reason (the C library's words, in the
// locale's character set on POSIX systems, in ASCII on Windows). The state is
// sticky, so no flag of ours is needed to report it only once.
void checkOutput(bool wasGood) {
  if (!wasGood || outputGood()) return;
  const char* reason = std::strerror(errno);
  platformText(Stream::Error, kTextOutputFailed);
  platformBytes(Stream::Error, reason, std::strlen(reason));
  platformBytes(Stream::Error, "\n", 1);
  std::cerr.flush();
}

}  // namespace

// ---- Formatting ------------------------------------------------------------

int formatInteger(PassCount value, char* digits) {
  const int n = static_cast<int>(std::to_chars(digits, digits + kNumberCapacity - 1, value).ptr - digits);
  digits[n] = '\0';
  return n;
}

// %.<significant>g; to_chars never consults a locale.
int formatGeneral(double value, int significant, char* digits) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // libc++ before 14 (emscripten's) has no to_chars for reals. Its C library
  // (musl) prints %g to the same characters with a full stop in every
  // locale.
  const int n = std::snprintf(digits, kNumberCapacity, "%.*g", significant, value);
#else
  const auto end =
      std::to_chars(digits, digits + kNumberCapacity - 1, value, std::chars_format::general, significant);
  const int n = static_cast<int>(end.ptr - digits);
  digits[n] = '\0';
#endif
  return n;
}

// Six significant digits, as the classic stream writes a real.
int formatReal(double value, char* digits) { return formatGeneral(value, 6, digits); }

// ---- Standard output -------------------------------------------------------

void writeText(const char* text) {
  const bool wasGood = outputGood();
  platformText(Stream::Output, text);
  checkOutput(wasGood);
}

void writeInteger(PassCount value) {
  char digits[kNumberCapacity];
  const bool wasGood = outputGood();
  platformBytes(Stream::Output, digits, formatInteger(value, digits));
  checkOutput(wasGood);
}

void writeReal(double value) {
  char digits[kNumberCapacity];
  const bool wasGood = outputGood();
  platformBytes(Stream::Output, digits, formatReal(value, digits));
  checkOutput(wasGood);
}

void newline() {
  const bool wasGood = outputGood();
  platformBytes(Stream::Output, "\n", 1);
  std::cout.flush();
  checkOutput(wasGood);
}

void writeHeading(const char* text) {
  writeText(text);
  newline();
  newline();
}

void flushOutput() {
  const bool wasGood = outputGood();
  std::cout.flush();
  checkOutput(wasGood);
}

bool outputFailed() { return !outputGood(); }

// ---- Standard error --------------------------------------------------------

void writeErrorLine(const char* text) {
  platformText(Stream::Error, text);
  platformBytes(Stream::Error, "\n", 1);
  std::cerr.flush();
}
