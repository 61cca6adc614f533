// scratch_file.h: a file of the test process's own, for a history written through its descriptor and read back.
#pragma once

#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#endif

// Opened for reading and writing, and removed once closed (std::fclose);
// null when it cannot be made. Windows' tmpfile (Wine's, at least) picks a
// name and only then opens it, not exclusively, so that two test processes
// running at once may take one file, each writing over the other's rows:
// there the name holds the process's id, and is opened exclusively.
inline std::FILE* scratchFile() {
#if defined(_WIN32)
  static int made = 0;
  const std::string name = "itersolve-" + std::to_string(_getpid()) + "-" + std::to_string(made++) + ".tmp";
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return nullptr;
  const int fd = _open((folder / name).string().c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                       _S_IREAD | _S_IWRITE);
  return fd < 0 ? nullptr : _fdopen(fd, "w+b");
#else
  return std::tmpfile();
#endif
}
