// trace.cpp: the history's header and rows, formatted the same on every platform.
#include "trace.h"

#include <cerrno>
#include <cstring>

#include "format.h"
#include "output.h"
#include "trace_sink.h"

namespace {

// k, N reals and two more, each at most kNumberCapacity, with commas.
constexpr int kRowCapacity = (kCapacity + 3) * kNumberCapacity + 2;

// The first failed write is said once, with the system's reason.
void fail(Trace* trace) {
  if (trace->failed) return;
  trace->failed = true;
  const char* reason = std::strerror(errno);
  writeErrorText(kTextTraceFailed);
  writeErrorBytes(trace->name ? trace->name : "");
  writeErrorBytes(": ");
  writeErrorBytes(reason);
  writeErrorLine("");
}

void append(char* row, int* length, const char* text, int size) {
  std::memcpy(row + *length, text, size);
  *length += size;
}

void appendReal(char* row, int* length, double value) {
  NumberText digits;
  const int size = formatShortest(value, digits);
  append(row, length, ",", 1);
  append(row, length, digits, size);
}

void writeRow(Trace* trace, PassCount pass, const double* X, double change) {
  if (trace->failed || pass <= trace->written) return;
  char row[kRowCapacity];
  NumberText digits;
  int length = 0;
  append(row, &length, digits, formatInteger(pass, digits));
  for (int i = 0; i < trace->N; i++) appendReal(row, &length, X[i]);
  appendReal(row, &length, change);
  appendReal(row, &length, trace->bound);
  append(row, &length, "\n", 1);
  if (!sinkWrite(trace, row, length)) fail(trace);
  trace->written = pass;
}

}  // namespace

bool traceOpen(Trace* trace, const char* path) {
  *trace = Trace();
  trace->name = path;
  return sinkOpen(trace, path);
}

bool traceToError(const Trace* trace) { return trace->on && sinkIsError(trace); }

bool traceBegin(Trace* trace, int N, int method, double bound) {
  if (trace == nullptr || !trace->on) return false;
  trace->N = N < 0 ? 0 : N;
  trace->bound = bound;
  trace->written = 0;
  char header[kRowCapacity] = "k";
  int length = 1;
  for (int i = 1; i <= trace->N; i++) {
    NumberText digits;
    append(header, &length, ",x", 2);
    append(header, &length, digits, formatInteger(i, digits));
  }
  append(header, &length, ",d,bound\n", 9);
  header[length] = '\0';
  if (!sinkBegin(trace, method, header)) fail(trace);
  return !trace->failed;
}

void traceHeld(Trace* trace, LoopState* state) {
  if (trace == nullptr || !trace->on) return;
  for (int k = 0; k < state->held; k++) writeRow(trace, state->hold[k].pass, state->hold[k].X, state->hold[k].change);
  state->held = 0;
}

void traceEnd(Trace* trace, const LoopState& state) {
  if (trace == nullptr || !trace->on) return;
  writeRow(trace, state.passes, state.X, state.change);
  if (!trace->failed && !sinkFlush(trace)) fail(trace);
}

bool traceFailed(const Trace* trace) { return trace->failed; }
