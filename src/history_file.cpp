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
// found before anything in it is lost. A file that is standard error's too
// (-t h.csv 2>h.csv, or 2>>h.csv) is written through standard error's
// descriptor, with one offset for both: a message never overwrites a row,
// nor a row a message, and nothing the file held is emptied.
HistoryOpening sinkOpen(HistorySink* sink, const char* path, bool* on) {
  *sink = HistorySink();
  if (path == nullptr) return HistoryOpening::Opened;
  sink->named = std::strcmp(path, "-") != 0;
  sink->fd = 2;
  if (sink->named) {
    const HistoryFile file = openHistory(path);
    if (file.fd < 0) return file.existed ? HistoryOpening::CannotWrite : HistoryOpening::CannotCreate;
    sink->fd = file.fd;
    sink->replaces = !file.through;
    if (sink->replaces && sameFile(sink->fd, 2)) {
      sink->fd = historyThrough(sink->fd, 2);
      sink->replaces = false;
    }
  }
  if (sameFile(sink->fd, 0)) return HistoryOpening::SameAsAnswers;
  if (sink->named && sameFile(sink->fd, 1)) return HistoryOpening::SameAsReport;
  if (sink->named && !sink->replaces) {
    const ThroughFit fit = throughFit(sink->fd);
    if (fit == ThroughFit::ReadOnly) return HistoryOpening::CannotWrite;
    if (fit == ThroughFit::OverBytes) return HistoryOpening::WouldOverwrite;
  }
  *on = true;
  return HistoryOpening::Opened;
}

// A file holds the passes alone.
void sinkTested(HistorySink*, const TestedSystem&) {}

// The file's old bytes go only now, when there is a history to replace them.
bool sinkBegin(HistorySink* sink, int N, int) {
  if (sink->replaces && !emptyHistory(sink->fd)) return false;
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
