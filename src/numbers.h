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

// Copies word into fixed with a point for its one comma (0,45 as 0.45);
// false when word has no comma, or more than one.
bool withPointForComma(const char* word, char (&fixed)[kWordCapacity]);
