// console.h: the one boundary where the program's UTF-8 texts meet the terminal.
#pragma once

#include <iosfwd>

// Writes a text in the locale's character set, or in Windows-1251 when that
// set cannot hold Cyrillic letters (the C locale among them).
void writeText(std::ostream& out, const char* text);
void writeText(const char* text);  // to standard output

// Ends the line and flushes it, so that a transcript never lags behind.
void newline(std::ostream& out);
void newline();  // on standard output

// A text and two line ends, which leave one empty line after it.
void writeHeading(const char* text);
