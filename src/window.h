// window.h: a console window of the program's own, and keeping it open after the program ends.
#pragma once

// True when the program has a console window to itself that closes when it
// ends: no other process on the console (a Windows exe started from
// Explorer; from cmd, PowerShell or Windows Terminal the shell shares it),
// and both its input and its output are that console, so that a key can be
// read and the report was seen there.
inline bool aloneOnConsole(unsigned long processesOnConsole, bool inputIsConsole, bool outputIsConsole) {
  return processesOnConsole == 1 && inputIsConsole && outputIsConsole;
}

// Where the program is alone on its console window, says so and waits for a
// key, so that the last screen can be read; elsewhere returns at once. The
// input looked at is the one the program was started with: an answers FILE
// (a file dropped onto the exe) leaves the console there.
void holdOwnWindow();
