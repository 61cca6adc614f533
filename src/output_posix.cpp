// output_posix.cpp: the POSIX half of the output: the texts converted with iconv, numbers, names and reasons as they are.
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "converter_posix.h"
#include "output.h"
#include "output_platform.h"
#include "prompt.h"

namespace {

// The one sign of the texts outside Cyrillic and ASCII; not every Cyrillic
// set has it (Windows-1251 and ISO-8859-5 do not).
constexpr const char* kAlmostEqual = "≈";

// Bytes in the UTF-8 character that starts with lead.
size_t utf8Length(char lead) {
  const unsigned char c = static_cast<unsigned char>(lead);
  return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

}  // namespace

void platformBytes(Stream stream, const char* bytes, std::size_t size) {
  streamOf(stream).write(bytes, static_cast<std::streamsize>(size));
  if (stream == Stream::Output) promptBytes(bytes, size);  // a prompt is drawn again as it went out
}

void platformText(Stream stream, const char* text) {
  char* in = const_cast<char*>(text);
  size_t inLeft = std::strlen(text);
  iconv_t cd = textConverter();
  if (cd == kNoConverter) {  // no conversion available: the text still shows
    platformBytes(stream, in, inLeft);
    return;
  }
  while (inLeft > 0) {
    char buffer[256];
    char* converted = buffer;
    size_t room = sizeof buffer;
    size_t result = iconv(cd, &in, &inLeft, &converted, &room);
    platformBytes(stream, buffer, static_cast<size_t>(converted - buffer));
    if (result == static_cast<size_t>(-1) && errno == EILSEQ) {
      // A letter the set lacks: its look-alike, or its bytes as they are,
      // so that nothing is dropped.
      const size_t length = std::min(inLeft, utf8Length(*in));
      if (std::strncmp(in, kAlmostEqual, length) == 0) platformBytes(stream, "~", 1);
      else platformBytes(stream, in, length);
      in += length;
      inLeft -= length;
    } else if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      platformBytes(stream, in, inLeft);  // never drop a byte
      break;
    }
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the next text starts afresh
}

void platformSubject(Stream stream, const char* subject) { platformBytes(stream, subject, std::strlen(subject)); }

SystemError lastSystemError() { return {errno, 0}; }

void platformReason(Stream stream, const SystemError& reason) {
  const char* words = std::strerror(reason.number);
  platformBytes(stream, words, std::strlen(words));
}

// Ignored, SIGXFSZ leaves the write that passed the limit to fail; the
// program starts nothing that would inherit the disposition.
void holdFileSizeSignal() {
  struct sigaction ignored = {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  sigaction(SIGXFSZ, &ignored, nullptr);
}

namespace {

sigset_t pipeSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

}  // namespace

// A single-threaded program: the process's mask is the thread's.
bool holdPipeSignal() {
  const sigset_t pipe = pipeSignal();
  sigset_t before;
  if (sigprocmask(SIG_BLOCK, &pipe, &before) != 0) return false;
  return sigismember(&before, SIGPIPE) == 0;
}

// A write that fails with EPIPE sends the writing thread SIGPIPE, which stays
// pending while held. sigwait takes it at once, since it is pending (and is
// POSIX's everywhere, where sigtimedwait is not).
void releasePipeSignal(bool held) {
  if (!held) return;
  const int saved = errno;
  const sigset_t pipe = pipeSignal();
  sigset_t pending;
  int taken = 0;
  if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) sigwait(&pipe, &taken);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  errno = saved;
}
