// trace_sink.h: where each platform sends the history: a CSV file, or the page's chart.
#pragma once

#include "trace.h"

// Opens the sink for path (nullptr: the platform's own place, or none), as
// traceOpen says. Sets trace->on when rows go out.
TraceOpening sinkOpen(Trace* trace, const char* path);
// The system: N, eps, then A row by row and B, in values.
void sinkSystem(Trace* trace, int N, double eps, const double* values, int count);
// The norms of a refused system: row-sum, column-sum, Euclidean.
void sinkRefusal(Trace* trace, double rowSum, double columnSum, double euclidean);
// Starts a run's history of N unknowns by method: the first pass is made.
bool sinkBegin(Trace* trace, int N, int method);
// One pass's row: its X, its d and the bound.
bool sinkRow(Trace* trace, PassCount pass, const double* X, int N, double change, double bound);
// Everything written so far is out.
bool sinkFlush(Trace* trace);
bool sinkIsError(const Trace* trace);
