// terminal_web.cpp: the page's terminal widget as the terminal the program runs on.
#include <emscripten.h>

#include "console.h"

namespace {

// The widget's width in columns, as it has fitted itself to the page.
EM_JS(int, widgetColumns, (), { return Module['terminal'].columns(); });

}  // namespace

// Standard error is the widget, and nothing else shares it.
bool errorIsTerminal() { return true; }
bool errorIsForeground() { return true; }

int errorColumns() { return widgetColumns(); }

// The page offers to start again; it is not closed with the program.
void holdOwnWindow() {}
