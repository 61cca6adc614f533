// trace_csv.h: the history's header and rows as CSV text, the same bytes for a file and for the page.
#pragma once

#include "format.h"

// Room for a header or a row of up to kCapacity unknowns with its line end:
// k, N reals and two more, each at most kNumberCapacity, with commas.
inline constexpr int kTraceRowCapacity = (kCapacity + 3) * kNumberCapacity + 2;
using TraceRowText = char[kTraceRowCapacity];

// "k,x1,...,xN,d,bound\n"; returns its length (no NUL is written).
int traceHeaderText(int N, TraceRowText& text);

// "pass,X[0],...,X[N-1],change,bound\n", every real in the fewest digits
// that read back to it; returns its length (no NUL is written).
int traceRowText(PassCount pass, const double* X, int N, double change, double bound, TraceRowText& text);
