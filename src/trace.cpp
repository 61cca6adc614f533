// trace.cpp: the history's rows out, once each, and the one report of a failed write.
#include "trace.h"

#include "output.h"
#include "trace_sink.h"

namespace {

// The first failed write is said once, with the system's reason.
void fail(Trace* trace) {
  if (trace->failed) return;
  trace->failed = true;
  const SystemError reason = lastSystemError();
  writeMessage({.text = kTextTraceFailed, .subject = trace->name ? trace->name : "", .reason = &reason});
}

void writeRow(Trace* trace, PassCount pass, const double* X, double change) {
  if (trace->failed || pass <= trace->written) return;
  if (!sinkRow(trace, pass, X, trace->N, change, trace->bound)) fail(trace);
  trace->written = pass;
}

}  // namespace

TraceOpening traceOpen(Trace* trace, const char* path) {
  *trace = Trace();
  trace->name = path;
  return sinkOpen(trace, path);
}

bool traceToError(const Trace* trace) { return trace->on && sinkIsError(trace); }

void traceSystem(Trace* trace, const Matrix A, const Vector B, int N, double eps) {
  if (trace == nullptr || !trace->on || N < 0) return;
  double values[kCapacity * kCapacity + kCapacity];
  int count = 0;
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) values[count++] = A[i][j];
  for (int i = 0; i < N; i++) values[count++] = B[i];
  sinkSystem(trace, N, eps, values, count);
}

void traceRefusal(Trace* trace, double rowSum, double columnSum, double euclidean) {
  if (trace == nullptr || !trace->on) return;
  sinkRefusal(trace, rowSum, columnSum, euclidean);
}

bool traceBegin(Trace* trace, int N, int method, double bound) {
  if (trace == nullptr || !trace->on) return false;
  trace->N = N;
  trace->bound = bound;
  trace->written = 0;
  if (!sinkBegin(trace, trace->N, method)) fail(trace);
  return !trace->failed;
}

void traceHeld(Trace* trace, const HeldRow* rows, int count) {
  if (trace == nullptr || !trace->on) return;
  for (int k = 0; k < count; k++) writeRow(trace, rows[k].pass, rows[k].X, rows[k].change);
}

void traceEnd(Trace* trace, PassCount pass, const Vector X, double change) {
  if (trace == nullptr || !trace->on) return;
  writeRow(trace, pass, X, change);
  if (!trace->failed && !sinkFlush(trace)) fail(trace);
}

bool traceFailed(const Trace* trace) { return trace->failed; }
