// terminal_web.cpp: the page as the terminal the program runs on; its status line is a line of the page's own.
#include <emscripten.h>

#include "terminal.h"

namespace {

// The page shows the status line apart from the transcript, so nothing of it
// is ever left in what the student copies or saves.
EM_JS(void, pageShowStatus, (const char* text), { Module['terminal'].status(UTF8ToString(text)); });
EM_JS(int, pageColumns, (), { return Module['terminal'].columns(); });

}  // namespace

// Standard error is the page, and nothing else shares it.
bool standardErrorIsTerminal() { return true; }
bool standardErrorIsForeground() { return true; }

int standardErrorColumns() { return pageColumns(); }

void drawStatusLine(const char* text, int) { pageShowStatus(text); }

void eraseStatusLine(int) { pageShowStatus(""); }
