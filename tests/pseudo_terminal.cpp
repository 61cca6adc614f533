// pseudo_terminal.cpp: opening a sized pseudo-terminal and reading its screen.
#include "pseudo_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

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

bool readScreenUntil(int master, std::string* screen, const std::function<bool(const std::string&)>& shown) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::minutes(1);
  while (!shown(*screen)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      ADD_FAILURE() << "the terminal has shown, in a minute, only:\n" << *screen;
      return false;
    }
    pollfd ready = {master, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;  // the deadline, or a signal
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) screen->append(buffer, n);
    else if (!(n < 0 && errno == EINTR)) return false;  // EIO: the last of the program's side is closed
  }
  return true;
}

void readToTheEnd(int master, std::string* screen) {
  readScreenUntil(master, screen, [](const std::string&) { return false; });
}
