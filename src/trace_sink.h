// trace_sink.h: where each platform sends the rows of the history.
#pragma once

#include "trace.h"

// Opens the sink for path (nullptr: the platform's own place, or none);
// false, with errno, when it cannot be made. Sets trace->on when rows go out.
bool sinkOpen(Trace* trace, const char* path);
// Starts a run's history: its method and the CSV header line.
bool sinkBegin(Trace* trace, int method, const char* header);
// One CSV row, with its line end.
bool sinkWrite(Trace* trace, const char* row, int length);
// Everything written so far is out.
bool sinkFlush(Trace* trace);
bool sinkIsError(const Trace* trace);
