// terminal.h: what the program asks of the terminal behind standard error, and the status line drawn there.
#pragma once

// True when standard error is a terminal (on Windows, a console).
bool standardErrorIsTerminal();
// True while the program is the foreground job of that terminal.
bool standardErrorIsForeground();
// The terminal's width in columns; 0 when it cannot be told.
int standardErrorColumns();

// Shows one line of UTF-8 text in place of the one drawn last. The cursor is
// left at the line's start, so that wherever a terminal made narrower wraps
// the line, erasing from there to the end of the screen clears all of it.
void drawStatusLine(const char* text);
// Erases the line drawn last, leaving the cursor at its start.
void eraseStatusLine();
