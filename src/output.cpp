// output.cpp: the check of every write to standard output, shared by the platforms' halves.
#include "output.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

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

// ASCII's controls, which a terminal would act on (a line end, ESC) rather
// than show.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A control character as the shell writes it in $'...': a letter where it
// has one, else three octal digits (ESC as \033).
std::string escaped(char c) {
  const char* const letters = "\a\b\t\n\v\f\r";
  if (const char* letter = c != '\0' ? std::strchr(letters, c) : nullptr) return {'\\', "abtnvfr"[letter - letters]};
  const unsigned value = static_cast<unsigned char>(c);
  return {'\\', static_cast<char>('0' + (value >> 6)), static_cast<char>('0' + ((value >> 3) & 7)),
          static_cast<char>('0' + (value & 7))};
}

// The subject as given where it shows as it is. Where it would not (empty,
// white space, a control character), it is quoted as GNU tools quote a
// name, in the shell's own way (ls's shell-escape style), so that it reads
// unmistakably and can be pasted back: the rest in '...' (a quote in it as
// '\''), each run of controls in $'...', as 'a'$'\n''b' for a, a line end
// and b. No control reaches the terminal.
void writeSubject(const char* subject) {
  bool quoted = *subject == '\0';
  for (const char* c = subject; *c && !quoted; c++) quoted = isWhiteSpace(*c) || isControl(*c);
  if (!quoted) {
    platformSubject(Stream::Error, subject);
    return;
  }
  std::string shown = *subject == '\0' ? "''" : "";
  for (const char* c = subject; *c;) {
    const bool controls = isControl(*c);
    shown += controls ? "$'" : "'";
    for (; *c && isControl(*c) == controls; c++) {
      if (controls) shown += escaped(*c);
      else if (*c == '\'') shown += "'\\''";
      else shown += *c;
    }
    shown += '\'';
  }
  platformSubject(Stream::Error, shown.c_str());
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
