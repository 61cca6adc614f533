// output.h: the program's writes to standard output, each checked, and its messages on standard error.
#pragma once

#include "itersolve.h"

// ---- Standard output -------------------------------------------------------
// Every write is checked. The first one that fails is reported on standard
// error ("Ошибка вывода: " and the system's reason); later ones are dropped.

// A text in the terminal's character set: the locale's on POSIX systems, or
// Windows-1251 when that set cannot hold Cyrillic letters (the C locale among
// them); UTF-16 on a Windows console, Windows-1251 where Windows redirects.
void writeText(const char* text);
// Numbers as formatted stream output writes them in its default state (six
// significant digits for reals), with a full stop whatever the locale.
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
// Messages; a failure here has nowhere to be reported.

// A text in the terminal's character set, as writeText writes it.
void writeErrorText(const char* text);
// Bytes as they are: the C library's words, already in the locale's set.
void writeErrorBytes(const char* bytes);
// A text, a line end and a flush.
void writeErrorLine(const char* text);
// "<head><text><file>: <the system's words for errno>", a line end and a
// flush; head may be null. errno is read before anything is written.
void writeFileFailure(const char* head, const char* text, const char* file);
