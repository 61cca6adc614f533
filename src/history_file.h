// history_file.h: the state of the history's sink on a console: a CSV file or standard error, and its buffer.
#pragma once

// Bytes of rows a history file holds before they go out: the first ten
// thousand rows (2.5 MB at N = 10) in under two hundred writes.
inline constexpr int kHistoryBufferSize = 1 << 14;

struct HistorySink {
  int fd;
  bool named;    // a file named, not standard error
  bool replaces;  // opened by its name: the first pass replaces its bytes (not a descriptor the program was started with)
  int buffered;
  char buffer[kHistoryBufferSize];
};
