// history_sink.h: what each platform's sink of the history does: a CSV file (history_file.cpp) or the page (history_page.cpp).
#pragma once

#include "history.h"

// Opens the sink for path (nullptr: the platform's own place, or none), as
// historyOpen says; *on is set when rows go out.
HistoryOpening sinkOpen(HistorySink* sink, const char* path, bool* on);
// The system the convergence test judged.
void sinkTested(HistorySink* sink, const TestedSystem& system);
// Starts a run's history of N unknowns by method: the first pass is made.
bool sinkBegin(HistorySink* sink, int N, int method);
// One pass's row: its X, its d and the bound.
bool sinkRow(HistorySink* sink, PassCount pass, const double* X, int N, double change, double bound);
// Everything written so far is out.
bool sinkFlush(HistorySink* sink);
// True when the rows go to standard error, or to its terminal by another name.
bool sinkIsError(const HistorySink* sink);
