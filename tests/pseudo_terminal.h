// pseudo_terminal.h: a pseudo-terminal of a given size, and reading what it shows (Linux).
#pragma once

#include <string>

struct Terminal {
  int master = -1, slave = -1;
  std::string name;  // the slave's path, for spawnOnTerminal
};

// A terminal of the given size in its default mode; master is -1 when none
// could be had.
Terminal openTerminal(unsigned short columns, unsigned short rows);

// Appends what the terminal shows within milliseconds; false once the
// program has closed its side.
bool readScreen(int master, std::string* screen, int milliseconds);
