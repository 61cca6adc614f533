// input.h: asking for an item until a word is taken, the method menu, and the end of input.
#pragma once

#include "itersolve.h"
#include "numbers.h"
#include "output.h"
#include "prompt.h"
#include "words.h"

// Says on standard error why accept refused word: what it held that numbers
// are not typed with, and the word mended, where the item takes the mended
// word (a decimal comma, a typographic minus or dash, a no-break space in
// the digits); or else the item's rule (the sizes, the ten precisions, a
// real's form or range, the method codes).
void sayWhyRefused(const char* word, bool (*accept)(const char*, int*));
void sayWhyRefused(const char* word, bool (*accept)(const char*, double*));

// Shows the prompt and reads words until one is accepted, answering each
// refused word with the wrong-value line and the same prompt, and on
// standard error with why it was refused (unless output has failed: then
// that failure is the last word); false at end of input, at a read error or
// once output has failed. The prompt gets the item's indices; the first
// item of the run passes inputStart.
template <typename T>
bool readItem(void (*prompt)(int, int), int i, int j, bool (*accept)(const char*, T*), T* value,
              bool inputStart = false) {
  for (;;) {
    promptStarts();
    prompt(i, j);
    flushOutput();
    promptWaits(true);
    char word[kWordCapacity];
    const bool read = readWord(word, inputStart);
    promptWaits(false);
    if (!read) return false;
    if (accept(word, value)) return true;
    writeText(kTextWrongValue);
    newline();
    if (!outputFailed()) sayWhyRefused(word, accept);
    inputStart = false;
  }
}

// «Неверное значение!» for a method code other than 1 and 2, which the
// solver asks again for, and why.
void refuseMethodCode();

// Shows the method menu, reads a code into method and ends with two line
// ends; false at end of input or once output has failed.
bool readMethod(int* method);

// Reads the words left in the input after the last answer, to its end,
// and says on standard error how many there are and the first of them (a
// 3 x 3 system's file given size 2). The caller knows they can be read
// without waiting: the input is a file. Nothing is said when none are
// left, or when a read fails.
void noteWordsLeft();

// Ends a run whose reading stopped: closes the pending prompt and says on
// standard error that input ended. Says nothing when output failed, which
// has been said already, or when a read failed, which only the caller can
// say, naming the input (inputFailed; the system's error is left as the read
// set it). Returns 1, the program's exit status for each.
int reportInputEnded();
