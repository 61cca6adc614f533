// input.h: asking for an item until a word is taken, the method menu, and the end of input.
#pragma once

#include "itersolve.h"
#include "numbers.h"
#include "output.h"
#include "words.h"

// Shows the prompt and reads words until one is accepted, answering each
// refused word with the wrong-value line and the same prompt; false at end of
// input, at a read error or once output has failed. A refused word that the
// item would take with a point for its comma also gets a line on standard
// error, which says that the point separates the decimals (unless output has
// failed: then that failure is the last word). The prompt gets
// the item's indices; the first item of the run passes inputStart.
template <typename T>
bool readItem(void (*prompt)(int, int), int i, int j, bool (*accept)(const char*, T*), T* value,
              bool inputStart = false) {
  for (;;) {
    prompt(i, j);
    char word[kWordCapacity];
    if (!readWord(word, inputStart)) return false;
    if (accept(word, value)) return true;
    inputStart = false;
    writeText(kTextWrongValue);
    newline();
    char fixed[kWordCapacity];
    T taken{};
    if (!outputFailed() && withPointForComma(word, fixed) && accept(fixed, &taken))
      writeMessage({.text = kTextDecimalPoint, .subject = fixed});
  }
}

// Shows the method menu, reads a code into method and ends with two line
// ends; false at end of input or once output has failed.
bool readMethod(int* method);

// Ends a run whose reading stopped: closes the pending prompt and says on
// standard error that input ended. Says nothing when output failed, which
// has been said already, or when a read failed, which only the caller can
// say, naming the input (inputFailed; the system's error is left as the read
// set it). Returns 1, the program's exit status for each.
int reportInputEnded();
