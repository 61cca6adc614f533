// history_file.cpp: the history as CSV, in a file or on standard error, through the sink's own buffer, every write checked.
#include "history_file.h"

#include <cstring>

#include "files.h"
#include "history_csv.h"
#include "history_sink.h"

namespace {

bool drain(HistorySink* sink) {
  const bool written = writeAll(sink->fd, sink->buffer, static_cast<std::size_t>(sink->buffered));
  sink->buffered = 0;
  return written;
}

bool put(HistorySink* sink, const char* text, int length) {
  if (sink->buffered + length > kHistoryBufferSize && !drain(sink)) return false;
  std::memcpy(sink->buffer + sink->buffered, text, static_cast<std::size_t>(length));
  sink->buffered += length;
  return true;
}

}  // namespace

// Opened without emptying it, so that a file that must not be written is
// found before anything in it is lost.
HistoryOpening sinkOpen(HistorySink* sink, const char* path, bool* on) {
  *sink = HistorySink();
  if (path == nullptr) return HistoryOpening::Opened;
  sink->named = std::strcmp(path, "-") != 0;
  sink->fd = sink->named ? openHistory(path) : 2;
  if (sink->fd < 0) return HistoryOpening::CannotCreate;
  if (sink->named && sameFile(sink->fd, 0)) return HistoryOpening::SameAsAnswers;
  if (sink->named && sameFile(sink->fd, 1)) return HistoryOpening::SameAsReport;
  *on = true;
  return HistoryOpening::Opened;
}

// A file holds the passes alone.
void sinkTested(HistorySink*, const TestedSystem&) {}

// The file's old bytes go only now, when there is a history to replace them.
bool sinkBegin(HistorySink* sink, int N, int) {
  if (sink->named && !emptyHistory(sink->fd)) return false;
  HistoryLine header;
  return put(sink, header, formatHistoryHeader(N, header));
}

bool sinkRow(HistorySink* sink, PassCount pass, const double* X, int N, double change, double bound) {
  HistoryLine row;
  return put(sink, row, formatHistoryRow(pass, X, N, change, bound, row));
}

bool sinkFlush(HistorySink* sink) { return drain(sink); }

// Standard error, or its terminal by another name (/dev/tty).
bool sinkIsError(const HistorySink* sink) { return !sink->named || mayBeOneTerminal(sink->fd, 2); }
