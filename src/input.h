// input.h: reading the user's words and accepting only well-formed numbers.
#pragma once

#include "output.h"
#include "itersolve.h"

// ---- Words -----------------------------------------------------------------

// Longest word kept; a longer one is read whole and refused.
inline constexpr int kWordCapacity = 1024;

// Flushes standard output, then reads one whitespace-separated word into word.
// A word too long to keep, or holding a NUL byte, comes back empty, which no
// item accepts. At inputStart a UTF-8 byte-order mark that opens the input (as
// Notepad writes it) is skipped. False at end of input with no word, at a
// read that fails (the word it cut is dropped), and once standard output has
// failed, so that the run stops.
bool readWord(char (&word)[kWordCapacity], bool inputStart = false);

// ---- Numbers ---------------------------------------------------------------

// The whole word a decimal integer (optional sign) within 32 bits.
bool parseInteger(const char* word, int* value);
// The whole word a decimal real (optional sign, fraction, exponent), finite
// and not lost to underflow: no inf, nan, hex, comma or trailing letter.
bool parseReal(const char* word, double* value);

// ---- Items -----------------------------------------------------------------

// A size up to the capacity; 0 and below are taken and ask for nothing.
bool acceptSize(const char* word, int* N);
// A precision 10^-d, d = 0..9, the only ones the rounding can count.
bool acceptPrecision(const char* word, double* eps);
// Any real: an element or a free term.
bool acceptReal(const char* word, double* value);
// Any integer: the solver asks again for codes other than 1 and 2.
bool acceptMethod(const char* word, int* method);

// Copies word into fixed with a point for its one comma (0,45 as 0.45);
// false when word has no comma, or more than one.
bool withPointForComma(const char* word, char (&fixed)[kWordCapacity]);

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

// True when reading stopped at a read that failed, not at the end of input,
// and standard output had not failed.
bool inputFailed();
