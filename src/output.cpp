// output.cpp: the check of every write to standard output, shared by the platforms' halves.
#include "output.h"

#include <cstdio>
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
// is reported at once, while errno still holds its reason. The state is
// sticky, so no flag of ours is needed to report it only once.
template <typename Write>
void checked(Write write) {
  const bool wasGood = outputGood();
  write();
  if (!wasGood || outputGood()) return;
  const SystemError reason = lastSystemError();
  writeMessage({.text = kTextOutputFailed, .reason = &reason});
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

namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The subject as given, in quotes where it would not show as it is.
void writeSubject(const char* subject) {
  bool quoted = *subject == '\0';
  for (const char* c = subject; *c && !quoted; c++) quoted = isWhiteSpace(*c);
  if (quoted) platformBytes(Stream::Error, "'", 1);
  platformSubject(Stream::Error, subject);
  if (quoted) platformBytes(Stream::Error, "'", 1);
}

}  // namespace

// Standard output goes out first, checked: a message never comes before the
// text it follows, and a failure of that flush is said like any other
// (standard error's own tie to it would flush it unchecked).
void writeMessage(const Message& message) {
  flushOutput();
  std::ostream* const tied = std::cerr.tie(nullptr);
  const bool held = holdPipeSignal();
  platformText(Stream::Error, kTextProgramPrefix);
  platformText(Stream::Error, message.text);
  if (message.subject) writeSubject(message.subject);
  if (message.reason) {
    platformBytes(Stream::Error, ": ", 2);
    platformReason(Stream::Error, *message.reason);
  }
  platformBytes(Stream::Error, "\n", 1);
  if (message.then) {
    platformText(Stream::Error, message.then);
    platformBytes(Stream::Error, "\n", 1);
  }
  std::cerr.flush();
  releasePipeSignal(held);
  std::cerr.tie(tied);
}
