// input_file_posix.cpp: an answers file as standard input, on POSIX systems.
#include <fcntl.h>
#include <unistd.h>

#include "options.h"

bool useInputFile(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return false;
  const bool moved = fd == STDIN_FILENO || dup2(fd, STDIN_FILENO) == STDIN_FILENO;
  if (fd != STDIN_FILENO) close(fd);
  return moved;
}
