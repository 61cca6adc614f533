// pseudo_terminal.h: a pseudo-terminal of a given size, and reading what it shows (Linux).
#pragma once

#include <functional>
#include <string>

struct Terminal {
  int master = -1, slave = -1;
  std::string name;  // the slave's path, for spawnOnTerminal
};

// A terminal of the given size in its default mode; master is -1 when none
// could be had.
Terminal openTerminal(unsigned short columns, unsigned short rows);

// Appends what the terminal shows until shown holds for all of it (true).
// False once the program has closed its side first, and after a minute,
// which is also a failure of the test.
bool readScreenUntil(int master, std::string* screen, const std::function<bool(const std::string&)>& shown);

// Appends what the terminal shows until the program closes its side; a
// failure of the test after a minute.
void readToTheEnd(int master, std::string* screen);
