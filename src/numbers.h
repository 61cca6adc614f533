// numbers.h: which words are well-formed numbers, and which of them each item of the dialogue takes.
#pragma once

#include "words.h"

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

// ---- Words a number is not typed in ---------------------------------------

// True when the word has the form of a decimal real, whatever its value:
// parseReal refuses such a word only for a value beyond the doubles.
bool hasDecimalForm(const char* word);

// What a word held that numbers are not typed with, in the order a refusal
// tells them: a no-break space grouping its digits (U+00A0, U+202F,
// U+2007), a typographic minus or a dash for the minus (U+2212, U+2010 to
// U+2015, U+FE63, U+FF0D), a decimal comma.
enum class Misfit { None, NoBreakSpace, Dash, Comma };

struct Mended {
  Misfit misfit;             // the first kind found, in that order
  char32_t character;        // its first character in the word
  char word[kWordCapacity];  // the word with each no-break space left out, each dash as "-", its one comma as "."
};

// The word as it would be typed in ASCII (1 000,5 as 1000.5, −0,45 as
// -0.45); misfit None when nothing was mended. A word of two commas or more
// keeps them.
Mended mendedNumber(const char* word);
