// console.h: the one boundary where the program's texts and numbers meet the terminal.
#pragma once

#include "itersolve.h"

// ---- The locale ------------------------------------------------------------

// Sets the C library's locale to the user's default, for the character set of
// the texts; where the whole locale cannot be set, its character type alone.
// The streams keep the classic locale, so numbers keep their full stop.
void useUserLocale();

// ---- The end of a run ------------------------------------------------------

// Where the program is alone on a console window that closes when it ends (a
// Windows exe started from Explorer), says so and waits for a key, so that
// the last screen can be read; elsewhere, and with input or output
// redirected, returns at once.
void holdOwnWindow();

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
// Messages and the progress line; a failure here has nowhere to be reported.

// A text, a line end and a flush.
void writeErrorLine(const char* text);

// True when standard error is a terminal (on Windows, a console).
bool errorIsTerminal();
// True while the program is the foreground job of that terminal.
bool errorIsForeground();
// The terminal's width in columns; 0 when it cannot be told.
int errorColumns();
// Shows one line of UTF-8 text in place of the last one drawn.
void drawStatusLine(const char* text);
// Erases the line drawn last, leaving the cursor at its start.
void eraseStatusLine();

// ---- Formatting ------------------------------------------------------------

// The characters writeInteger and writeReal write, NUL-terminated; returns
// their count. digits must hold kNumberCapacity bytes.
inline constexpr int kNumberCapacity = 32;
int formatInteger(PassCount value, char* digits);
int formatReal(double value, char* digits);
// A real in general notation with the given significant digits (%.<n>g).
int formatGeneral(double value, int significant, char* digits);
