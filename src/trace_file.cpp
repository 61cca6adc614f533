// trace_file.cpp: the history as CSV, in a file or on standard error, through the history's own buffer, every write checked.
#include <cstring>

#include "files.h"
#include "trace_csv.h"
#include "trace_sink.h"

namespace {

bool drain(Trace* trace) {
  const bool written = writeAll(trace->fd, trace->buffer, static_cast<std::size_t>(trace->buffered));
  trace->buffered = 0;
  return written;
}

bool put(Trace* trace, const char* text, int length) {
  if (trace->buffered + length > kTraceBufferSize && !drain(trace)) return false;
  std::memcpy(trace->buffer + trace->buffered, text, static_cast<std::size_t>(length));
  trace->buffered += length;
  return true;
}

}  // namespace

// Opened without emptying it, so that a file that must not be written is
// found before anything in it is lost.
TraceOpening sinkOpen(Trace* trace, const char* path) {
  if (path == nullptr) return TraceOpening::Opened;
  trace->named = std::strcmp(path, "-") != 0;
  trace->fd = trace->named ? openHistory(path) : 2;
  if (trace->fd < 0) return TraceOpening::CannotCreate;
  if (trace->named && sameFile(trace->fd, 0)) return TraceOpening::SameAsAnswers;
  if (trace->named && sameFile(trace->fd, 1)) return TraceOpening::SameAsReport;
  trace->on = true;
  return TraceOpening::Opened;
}

// A file holds the passes alone.
void sinkSystem(Trace*, int, double, const double*, int) {}
void sinkRefusal(Trace*, double, double, double) {}

// The file's old bytes go only now, when there is a history to replace them.
bool sinkBegin(Trace* trace, int N, int) {
  if (trace->named && !emptyHistory(trace->fd)) return false;
  HistoryLine header;
  return put(trace, header, formatHistoryHeader(N, header));
}

bool sinkRow(Trace* trace, PassCount pass, const double* X, int N, double change, double bound) {
  HistoryLine row;
  return put(trace, row, formatHistoryRow(pass, X, N, change, bound, row));
}

bool sinkFlush(Trace* trace) { return drain(trace); }

// Standard error, or its terminal by another name (/dev/tty).
bool sinkIsError(const Trace* trace) { return !trace->named || sameTerminal(trace->fd, 2); }
