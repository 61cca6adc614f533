// trace_file.cpp: the history as CSV, in a file or on standard error, through the C library's buffered stream.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "format.h"
#include "trace_sink.h"

namespace {

// k, N reals and two more, each at most kNumberCapacity, with commas.
constexpr int kRowCapacity = (kCapacity + 3) * kNumberCapacity + 2;

std::FILE* fileOf(const Trace* trace) { return static_cast<std::FILE*>(trace->sink); }

void append(char* row, int* length, const char* text, int size) {
  std::memcpy(row + *length, text, size);
  *length += size;
}

// ",value" in the fewest digits that read back to it.
void appendReal(char* row, int* length, double value) {
  NumberText digits;
  const int size = formatShortest(value, digits);
  append(row, length, ",", 1);
  append(row, length, digits, size);
}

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

// k,x1,...,xN,d,bound
bool sinkBegin(Trace* trace, int N, int) {
  char header[kRowCapacity] = "k";
  int length = 1;
  for (int i = 1; i <= N; i++) {
    NumberText digits;
    append(header, &length, ",x", 2);
    append(header, &length, digits, formatInteger(i, digits));
  }
  append(header, &length, ",d,bound\n", 9);
  return put(trace, header, length);
}

bool sinkRow(Trace* trace, PassCount pass, const double* X, int N, double change, double bound) {
  char row[kRowCapacity];
  NumberText digits;
  int length = 0;
  append(row, &length, digits, formatInteger(pass, digits));
  for (int i = 0; i < N; i++) appendReal(row, &length, X[i]);
  appendReal(row, &length, change);
  appendReal(row, &length, bound);
  append(row, &length, "\n", 1);
  return put(trace, row, length);
}

// A write the buffer took may still fail when it goes out; the stream keeps
// that error, and errno its reason.
bool sinkFlush(Trace* trace) { return std::fflush(fileOf(trace)) == 0 && !std::ferror(fileOf(trace)); }

bool sinkIsError(const Trace* trace) { return fileOf(trace) == stderr; }
