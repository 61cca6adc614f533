// history_page.cpp: the history handed to the page: numbers for its chart, the CSV text for its table, and a refusal's norms.
#include "history_page.h"

#include <emscripten.h>

#include "details.h"
#include "format.h"
#include "history_csv.h"
#include "history_sink.h"

namespace {

EM_JS(void, pageSystem, (int N, double eps, const double* values, int count), {
  Module['terminal'].system(N, eps, HEAPF64.subarray(values >> 3, (values >> 3) + count));
});
// The norms and rho as the report writes them, and as doubles, which the
// page compares with 1 where six digits would round across it; the norm
// tested, the method judged, whether its passes converge, and a norm whose
// test holds ('' for none).
EM_JS(void, pageRefusal, (const char* rowSum, const char* columnSum, const char* euclidean, double rowValue,
                          double columnValue, double euclideanValue, const char* norm, int method,
                          const char* radius, double radiusValue, const char* verdict, const char* holds), {
  Module['terminal'].refused({ rowSum: [UTF8ToString(rowSum), rowValue],
                               columnSum: [UTF8ToString(columnSum), columnValue],
                               euclidean: [UTF8ToString(euclidean), euclideanValue],
                               norm: UTF8ToString(norm), method: method,
                               radius: [UTF8ToString(radius), radiusValue],
                               verdict: UTF8ToString(verdict), holds: UTF8ToString(holds) || null });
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
HistoryOpening sinkOpen(HistorySink*, const char*, bool* on) {
  *on = true;
  return HistoryOpening::Opened;
}

// An accepted system, which the page offers to solve again by the other
// method; or the norms of a refused one, as the report writes them and as
// doubles, which the page compares with 1 where the six digits would round
// across it.
void sinkTested(HistorySink*, const TestedSystem& system) {
  if (!system.accepted) {
    constexpr const char* kLetters[] = {"m", "l", "k"};
    const Verdict& verdict = *system.verdict;
    const char* outcome = verdict.outcome == Outcome::Diverges ? "diverges"
                          : verdict.outcome == Outcome::Unknown ? "unknown"
                                                                : "converges";
    const bool holds = verdict.outcome == Outcome::ConvergesByNorm;
    NumberText row, column, whole, radius;
    formatReal(system.rowSum, row);
    formatReal(system.columnSum, column);
    formatReal(system.euclidean, whole);
    formatReal(verdict.radius, radius);
    pageRefusal(row, column, whole, system.rowSum, system.columnSum, system.euclidean,
                kLetters[static_cast<int>(system.norm)], verdict.method, radius, verdict.radius, outcome,
                holds ? kLetters[static_cast<int>(verdict.holds)] : "");
    return;
  }
  double values[kCapacity * kCapacity + kCapacity];
  int count = 0;
  for (int i = 0; i < system.N; i++)
    for (int j = 0; j < system.N; j++) values[count++] = system.A[i][j];
  for (int i = 0; i < system.N; i++) values[count++] = system.B[i];
  pageSystem(system.N, system.eps, values, count);
}

bool sinkBegin(HistorySink*, int N, int method) {
  HistoryLine header;
  pageHistoryBegins(method, header, formatHistoryHeader(N, header));
  return true;
}

bool sinkRow(HistorySink*, PassCount pass, const double* X, int N, double change, double bound) {
  HistoryLine row;
  pageHistoryRow(static_cast<double>(pass), change, bound, row, formatHistoryRow(pass, X, N, change, bound, row));
  return true;
}

bool sinkFlush(HistorySink*) { return true; }

bool sinkIsError(const HistorySink*) { return false; }
