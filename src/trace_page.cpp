// trace_page.cpp: the history handed to the page, which draws its chart from it.
#include <emscripten.h>

#include "trace_sink.h"

namespace {

EM_JS(void, pageSystem, (int N, double eps, const double* values, int count), {
  Module['terminal'].system(N, eps, HEAPF64.subarray(values >> 3, (values >> 3) + count));
});
EM_JS(void, pageHistoryBegins, (int method), { Module['terminal'].historyBegins(method); });
// Numbers as they are: the chart needs no text, and formatting each pass's
// X would cost the first passes more than they take.
EM_JS(void, pageHistoryRow, (double pass, double change, double bound), {
  Module['terminal'].historyRow(pass, change, bound);
});

}  // namespace

// The page always keeps the history: no file is named there.
TraceOpening sinkOpen(Trace* trace, const char*) {
  trace->on = true;
  return TraceOpening::Opened;
}

// The page offers to solve it again by the other method.
void sinkSystem(Trace*, int N, double eps, const double* values, int count) { pageSystem(N, eps, values, count); }

bool sinkBegin(Trace*, int, int method) {
  pageHistoryBegins(method);
  return true;
}

bool sinkRow(Trace*, PassCount pass, const double*, int, double change, double bound) {
  pageHistoryRow(static_cast<double>(pass), change, bound);
  return true;
}

bool sinkFlush(Trace*) { return true; }

bool sinkIsError(const Trace*) { return false; }
