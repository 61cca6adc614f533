// trace_page.cpp: the history handed to the page, which draws its chart from it.
#include <emscripten.h>

#include "trace_sink.h"

namespace {

EM_JS(void, pageHistoryBegins, (int method, const char* header), {
  Module['terminal'].historyBegins(method, UTF8ToString(header));
});
EM_JS(void, pageHistoryRow, (const char* row, int length), { Module['terminal'].historyRow(UTF8ToString(row, length)); });

}  // namespace

// The page always keeps the history: no file is named there.
bool sinkOpen(Trace* trace, const char*) {
  trace->on = true;
  return true;
}

bool sinkBegin(Trace*, int method, const char* header) {
  pageHistoryBegins(method, header);
  return true;
}

bool sinkWrite(Trace*, const char* row, int length) {
  pageHistoryRow(row, length);
  return true;
}

bool sinkFlush(Trace*) { return true; }

bool sinkIsError(const Trace*) { return false; }
