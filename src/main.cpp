// main.cpp: the entry point of itersolve; command-line arguments are ignored.
#include "console.h"
#include "dialogue.h"

int main() {
  const int status = runDialogue();
  holdOwnWindow();
  return status;
}
