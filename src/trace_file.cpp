// trace_file.cpp: the history as CSV, in a file or on standard error, through the C library's buffered stream.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "trace_csv.h"
#include "trace_sink.h"

namespace {

std::FILE* fileOf(const Trace* trace) { return static_cast<std::FILE*>(trace->sink); }

bool put(Trace* trace, const char* text, int length) {
  return std::fwrite(text, 1, static_cast<size_t>(length), fileOf(trace)) == static_cast<size_t>(length);
}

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

// A file holds the passes alone.
void sinkSystem(Trace*, int, double, const double*, int) {}
void sinkRefusal(Trace*, double, double, double) {}

bool sinkBegin(Trace* trace, int N, int) {
  TraceRowText header;
  return put(trace, header, traceHeaderText(N, header));
}

bool sinkRow(Trace* trace, PassCount pass, const double* X, int N, double change, double bound) {
  TraceRowText row;
  return put(trace, row, traceRowText(pass, X, N, change, bound, row));
}

// A write the buffer took may still fail when it goes out; the stream keeps
// that error, and errno its reason.
bool sinkFlush(Trace* trace) { return std::fflush(fileOf(trace)) == 0 && !std::ferror(fileOf(trace)); }

bool sinkIsError(const Trace* trace) { return fileOf(trace) == stderr; }
