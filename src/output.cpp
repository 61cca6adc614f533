// output.cpp: the check of every write to standard output, shared by the platforms' halves.
#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "format.h"
#include "output_platform.h"

std::ostream& streamOf(Stream stream) { return stream == Stream::Output ? std::cout : std::cerr; }

namespace {

// False once a write to standard output has failed; both states are sticky.
// The stream's alone misses a write that the C library failed inside a
// flush and then went on from: the C stream keeps that error.
bool outputGood() { return static_cast<bool>(std::cout) && !std::ferror(stdout); }

// Runs write. When it turned good output bad, that was the first failure: it
// is reported at once, while errno still holds its reason (the C library's
// words, in the locale's character set on POSIX systems, in ASCII on
// Windows). The state is sticky, so no flag of ours is needed to report it
// only once.
template <typename Write>
void checked(Write write) {
  const bool wasGood = outputGood();
  write();
  if (!wasGood || outputGood()) return;
  const char* reason = std::strerror(errno);
  writeErrorText(kTextOutputFailed);
  writeErrorBytes(reason);
  writeErrorLine("");
}

}  // namespace

// ---- Standard output -------------------------------------------------------

void writeText(const char* text) {
  checked([&] { platformText(Stream::Output, text); });
}

void writeInteger(PassCount value) {
  NumberText digits;
  const int length = formatInteger(value, digits);
  checked([&] { platformBytes(Stream::Output, digits, length); });
}

void writeReal(double value) {
  NumberText digits;
  const int length = formatReal(value, digits);
  checked([&] { platformBytes(Stream::Output, digits, length); });
}

void newline() {
  checked([] {
    platformBytes(Stream::Output, "\n", 1);
    std::cout.flush();
  });
}

void writeHeading(const char* text) {
  writeText(text);
  newline();
  newline();
}

void flushOutput() {
  checked([] { std::cout.flush(); });
}

bool outputFailed() { return !outputGood(); }

// ---- Standard error --------------------------------------------------------

void writeErrorText(const char* text) { platformText(Stream::Error, text); }

void writeErrorBytes(const char* bytes) { platformBytes(Stream::Error, bytes, std::strlen(bytes)); }

void writeErrorLine(const char* text) {
  platformText(Stream::Error, text);
  platformBytes(Stream::Error, "\n", 1);
  std::cerr.flush();
}

void writeFileFailure(const char* head, const char* text, const char* file) {
  const char* reason = std::strerror(errno);
  if (head) writeErrorText(head);
  writeErrorText(text);
  writeErrorBytes(file);
  writeErrorBytes(": ");
  writeErrorBytes(reason);
  writeErrorLine("");
}
