// input_file_windows.cpp: an answers file as standard input, on Windows, in text mode as "< file" gives it.
#include <fcntl.h>
#include <io.h>

#include "options.h"

// _dup2 onto 0 also makes the file the process's standard input handle,
// which the console checks look at.
bool useInputFile(const char* path) {
  const int fd = _open(path, _O_RDONLY | _O_TEXT);
  if (fd < 0) return false;
  const bool moved = fd == 0 || _dup2(fd, 0) == 0;
  if (fd != 0) _close(fd);
  return moved;
}
