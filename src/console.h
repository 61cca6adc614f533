// console.h: the one boundary where the program's texts and numbers meet the terminal.
#pragma once

#include <iosfwd>

#include "itersolve.h"

// ---- Standard output -------------------------------------------------------
// Every write is checked. The first one that fails is reported on standard
// error ("Ошибка вывода: " and the system's reason); later ones are dropped.

// A text in the locale's character set, or in Windows-1251 when that set
// cannot hold Cyrillic letters (the C locale among them).
void writeText(const char* text);
// Numbers in the classic format, whatever the locale: 6 significant digits.
void writeInteger(PassCount value);
void writeReal(double value);
// Ends the line and flushes it, so that a transcript never lags behind.
void newline();
// A text and two line ends, which leave one empty line after it.
void writeHeading(const char* text);
// Flushes pending output, as before every read.
void flushOutput();
// True once a write to standard output has failed: the run must stop.
bool outputFailed();

// ---- Standard error --------------------------------------------------------
// Messages and the progress line; a failure here has nowhere to be reported.

// A text converted as for standard output.
void writeText(std::ostream& out, const char* text);
// A text, a line end and a flush.
void writeErrorLine(const char* text);
