// trace_page.cpp: the history handed to the page: numbers for its chart, the CSV text for its table, and a refusal's norms.
#include <emscripten.h>

#include "format.h"
#include "trace_csv.h"
#include "trace_sink.h"

namespace {

EM_JS(void, pageSystem, (int N, double eps, const double* values, int count), {
  Module['terminal'].system(N, eps, HEAPF64.subarray(values >> 3, (values >> 3) + count));
});
EM_JS(void, pageRefusal, (const char* rowSum, const char* columnSum, const char* euclidean, double rowValue,
                          double columnValue, double euclideanValue), {
  Module['terminal'].refused({ rowSum: [UTF8ToString(rowSum), rowValue],
                               columnSum: [UTF8ToString(columnSum), columnValue],
                               euclidean: [UTF8ToString(euclidean), euclideanValue] });
});
// The header's and the rows' bytes, as a file would hold them: the page
// copies them, and decodes them only when the table is asked for.
EM_JS(void, pageHistoryBegins, (int method, const char* header, int length), {
  Module['terminal'].historyBegins(method, HEAPU8.subarray(header, header + length));
});
EM_JS(void, pageHistoryRow, (double pass, double change, double bound, const char* row, int length), {
  Module['terminal'].historyRow(pass, change, bound, HEAPU8.subarray(row, row + length));
});

}  // namespace

// The page always keeps the history: no file is named there.
TraceOpening sinkOpen(Trace* trace, const char*) {
  trace->on = true;
  return TraceOpening::Opened;
}

// The page offers to solve it again by the other method.
void sinkSystem(Trace*, int N, double eps, const double* values, int count) { pageSystem(N, eps, values, count); }

// The norms as the report writes them, and as doubles, which the page
// compares with 1 where the six digits would round across it.
void sinkRefusal(Trace*, double rowSum, double columnSum, double euclidean) {
  NumberText row, column, whole;
  formatReal(rowSum, row);
  formatReal(columnSum, column);
  formatReal(euclidean, whole);
  pageRefusal(row, column, whole, rowSum, columnSum, euclidean);
}

bool sinkBegin(Trace*, int N, int method) {
  HistoryLine header;
  pageHistoryBegins(method, header, formatHistoryHeader(N, header));
  return true;
}

bool sinkRow(Trace*, PassCount pass, const double* X, int N, double change, double bound) {
  HistoryLine row;
  pageHistoryRow(static_cast<double>(pass), change, bound, row, formatHistoryRow(pass, X, N, change, bound, row));
  return true;
}

bool sinkFlush(Trace*) { return true; }

bool sinkIsError(const Trace*) { return false; }
