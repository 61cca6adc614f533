// window_windows.cpp: keeping the console window of an exe started from Explorer open after its report.
#include <windows.h>

#include "console_windows.h"
#include "output.h"
#include "window.h"

// A console program started from Explorer gets a console of its own, and
// the console closes with the program: the report, or the reason it was
// refused, would flash by.
void holdOwnWindow() {
  DWORD processes[2];
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  const bool inputIsConsole = GetConsoleMode(input, &mode) != 0;
  if (!aloneOnConsole(GetConsoleProcessList(processes, 2), inputIsConsole, isConsole(Stream::Output))) return;
  FlushConsoleInputBuffer(input);  // keys typed before the hint shows do not close it
  writeText(kTextPressAnyKey);
  newline();
  INPUT_RECORD record;
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read) && read == 1)
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
}
