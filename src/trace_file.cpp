// trace_file.cpp: the history written to a file, or to standard error, through the C library's buffered stream.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "trace_sink.h"

namespace {

std::FILE* fileOf(const Trace* trace) { return static_cast<std::FILE*>(trace->sink); }

}  // namespace

// The same bytes on every platform: binary, so Windows adds no CR.
bool sinkOpen(Trace* trace, const char* path) {
  if (path == nullptr) return true;
  std::FILE* file = std::strcmp(path, "-") == 0 ? stderr : std::fopen(path, "wb");
  if (file == nullptr) return false;
  trace->sink = file;
  trace->on = true;
  return true;
}

bool sinkBegin(Trace* trace, int, const char* header) {
  const size_t length = std::strlen(header);
  return std::fwrite(header, 1, length, fileOf(trace)) == length;
}

bool sinkWrite(Trace* trace, const char* row, int length) {
  return std::fwrite(row, 1, static_cast<size_t>(length), fileOf(trace)) == static_cast<size_t>(length);
}

// A write the buffer took may still fail when it goes out; the stream keeps
// that error, and errno its reason.
bool sinkFlush(Trace* trace) { return std::fflush(fileOf(trace)) == 0 && !std::ferror(fileOf(trace)); }

bool sinkIsError(const Trace* trace) { return fileOf(trace) == stderr; }
