// main.cpp: the entry point of itersolve; command-line arguments are ignored.
#include <cstdlib>

#include "console.h"
#include "dialogue.h"

int main() {
  const int status = runDialogue();
  holdOwnWindow();
#if defined(__EMSCRIPTEN__)
  // In the page main has waited for input (Asyncify), and the call that
  // started it returned long ago: the status goes through exit.
  std::exit(status);
#endif
  return status;
}
