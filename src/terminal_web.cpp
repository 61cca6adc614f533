// terminal_web.cpp: the page as the terminal the program runs on; its status line is a line of the page's own.
#include <emscripten.h>

#include "progress.h"
#include "terminal.h"

namespace {

// The page shows the status line apart from the transcript, so nothing of it
// is ever left in what the student copies or saves.
EM_JS(void, pageShowStatus, (const char* text), { Module['terminal'].status(UTF8ToString(text)); });

}  // namespace

// Standard error is the page, and nothing else shares it.
bool standardErrorIsTerminal() { return true; }
bool standardErrorIsForeground() { return true; }

// The page lays the status line out itself, wrapping it between its fields
// on a narrow screen, so every field is wanted: none is cut for the width.
int standardErrorColumns() { return kProgressLineCapacity; }

void drawStatusLine(const char* text) { pageShowStatus(text); }

void eraseStatusLine() { pageShowStatus(""); }
