// interrupt_web.cpp: Ctrl-C typed at the page's terminal during the passes, and the page's turn.
#include <emscripten.h>

#include <csignal>
#include <cstdlib>

#include "interrupt.h"
#include "interrupt_platform.h"

namespace {

// The page keeps the state: which keys were typed is its to know, and a
// variable of ours could not be reached from its key handler.
EM_JS(void, pageCatches, (int catching), { Module['terminal'].catching(catching !== 0); });
EM_JS(int, pageInterrupted, (), { return Module['terminal'].interrupted() ? 1 : 0; });
// True about every 100 ms: the page has had no turn for that long.
EM_JS(int, pageWantsItsTurn, (), { return Module['terminal'].wantsItsTurn() ? 1 : 0; });

}  // namespace

void interruptsCatch() { pageCatches(1); }

// Looked at every few thousand passes; there the page also gets its turn,
// so that the screen is drawn and the keys typed, Ctrl-C among them, arrive.
int interruptSignal() {
  if (pageWantsItsTurn()) emscripten_sleep(0);
  return pageInterrupted() ? SIGINT : 0;
}

void platformRestoreInterrupts() { pageCatches(0); }

// Ends the run as Ctrl-C ends a program in a terminal, with status 130.
void platformEndBy(int signal) { std::exit(128 + signal); }
