// input.cpp: the method menu and the end of input; readItem, the prompt-and-read loop of every item, is in input.h.
#include "input.h"

// ---- Method menu and end of input ------------------------------------------

namespace {

void promptMethod(int, int) {
  writeHeading(kTextChooseMethod);
  writeHeading(kTextMethodMenu);
}

}  // namespace

bool readMethod(int* method) {
  if (!readItem(promptMethod, 0, 0, acceptMethod, method)) return false;
  newline();
  newline();
  return !outputFailed();
}

int reportInputEnded() {
  if (outputFailed() || inputFailed()) return 1;
  newline();
  writeMessage({.text = kTextInputEnded});
  return 1;
}
