// pseudo_terminal.cpp: opening a sized pseudo-terminal and reading its screen.
#include "pseudo_terminal.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>

Terminal openTerminal(unsigned short columns, unsigned short rows) {
  Terminal terminal;
  winsize size = {};
  size.ws_row = rows;
  size.ws_col = columns;
  char name[256];
  if (openpty(&terminal.master, &terminal.slave, name, nullptr, &size) != 0) return Terminal();
  terminal.name = name;
  return terminal;
}

bool readScreen(int master, std::string* screen, int milliseconds) {
  pollfd ready = {master, POLLIN, 0};
  if (poll(&ready, 1, milliseconds) <= 0) return true;
  char buffer[4096];
  ssize_t n = read(master, buffer, sizeof buffer);
  if (n > 0) screen->append(buffer, n);
  return n > 0 || (n < 0 && errno == EINTR);
}
