// terminal_windows.cpp: the console behind standard error, and the status line drawn with the console's own calls.
#include <windows.h>

#include "console_windows.h"
#include "output_platform.h"
#include "terminal.h"

// Drawn with the console's own calls, which every console has; not all of
// them understand the ANSI erase (Wine's among them).

bool standardErrorIsTerminal() { return isConsole(Stream::Error); }

// A Windows console has no background jobs.
bool standardErrorIsForeground() { return true; }

int standardErrorColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(handleOf(Stream::Error), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

// The cells from the cursor's row to the window's foot, as POSIX's erase to
// the end of the screen: however many rows a narrower window has wrapped the
// line into, they are below its start.
void eraseStatusLine() {
  HANDLE console = handleOf(Stream::Error);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console, &info)) return;
  const COORD start = {0, info.dwCursorPosition.Y};
  const int rows = info.srWindow.Bottom >= start.Y ? info.srWindow.Bottom - start.Y + 1 : 1;
  DWORD written = 0;
  FillConsoleOutputCharacterW(console, L' ', static_cast<DWORD>(rows) * info.dwSize.X, start, &written);
  SetConsoleCursorPosition(console, start);
}

void drawStatusLine(const char* text) {
  eraseStatusLine();
  HANDLE console = handleOf(Stream::Error);
  CONSOLE_SCREEN_BUFFER_INFO info;
  const bool known = GetConsoleScreenBufferInfo(console, &info) != 0;
  platformText(Stream::Error, text);
  if (known) SetConsoleCursorPosition(console, info.dwCursorPosition);
}
