// history.cpp: the history's rows out, once each, and the one report of a failed write.
#include "history.h"

#include "history_sink.h"
#include "output.h"

namespace {

// The first failed write is said once, with the system's reason.
void fail(History* history) {
  if (history->failed) return;
  history->failed = true;
  // Taken before writeMessage runs, since output of its own could replace the system's error.
  const SystemError reason = lastSystemError();
  writeMessage({.text = kTextHistoryFailed, .subject = history->name ? history->name : "", .reason = &reason});
}

void writeRow(History* history, PassCount pass, const double* X, double change) {
  // With rows 1 to 3 held and written, written is 3, so historyEnd for pass 3 adds no second row.
  if (history->failed || pass <= history->written) return;
  if (!sinkRow(history->sink, pass, X, history->N, change, history->bound)) fail(history);
  history->written = pass;
}

// True when rows go out: history and its sink are there.
bool isOn(const History* history) { return history != nullptr && history->sink != nullptr; }

}  // namespace

HistoryOpening historyOpen(History* history, HistorySink* sink, const char* path) {
  *history = History();
  // Only the pointer is kept, so path must outlive the history.
  history->name = path;
  bool on = false;
  const HistoryOpening opening = sinkOpen(sink, path, &on);
  // The sink stays null unless sinkOpen set on: a console run without a path gets Opened, yet isOn
  // turns the later calls into no-ops.
  if (on) history->sink = sink;
  return opening;
}

bool historyToError(const History* history) { return isOn(history) && sinkIsError(history->sink); }

void historyTested(History* history, const TestedSystem& system) {
  if (isOn(history) && system.N >= 0) sinkTested(history->sink, system);
}

bool historyBegin(History* history, int N, int method, double bound) {
  if (!isOn(history)) return false;
  history->N = N;
  history->bound = bound;
  // Passes count from 1, so zero lets the first row through; failed is not cleared here.
  history->written = 0;
  if (!sinkBegin(history->sink, history->N, method)) fail(history);
  return !history->failed;
}

void historyHeld(History* history, const HeldRow* rows, int count) {
  if (!isOn(history)) return;
  for (int k = 0; k < count; k++) writeRow(history, rows[k].pass, rows[k].X, rows[k].change);
}

void historyEnd(History* history, PassCount pass, const Vector X, double change) {
  if (!isOn(history)) return;
  writeRow(history, pass, X, change);
  // Rows may still sit in the sink's buffer, so a full disk may show only at this flush.
  if (!history->failed && !sinkFlush(history->sink)) fail(history);
}

// Unlike the calls guarded by isOn, this needs a non-null history.
bool historyFailed(const History* history) { return history->failed; }
