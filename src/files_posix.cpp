// files_posix.cpp: the command line's files on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files.h"
#include "output_platform.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {

// Under Node.js (-sNODERAWFS), emscripten's fstat knows nothing of the
// standard streams the program was started with, and it writes every file
// at a position, which a pipe refuses; Node's own descriptors know both.

// The device and inode of fd into identity: 1, or 2 for a character device;
// 0 where Node has none (the page, which has no files).
EM_JS(int, nodeIdentity, (int fd, double* identity), {
  try {
    var status = fs.fstatSync(FS.getStream(fd).nfd);
    HEAPF64[identity >> 3] = status.dev;
    HEAPF64[(identity >> 3) + 1] = status.ino;
    return status.isCharacterDevice() ? 2 : 1;
  } catch (e) {
    return 0;
  }
});
// fd written at a position only where it is a file on disk.
EM_JS(void, writeWherePositioned, (int fd), {
  try {
    var stream = FS.getStream(fd);
    stream.seekable = fs.fstatSync(stream.nfd).isFile();
  } catch (e) {
  }
});

}  // namespace

#endif

void platformArguments(int*, char***) {}

// A directory opens for reading, and only its first read fails.
bool useInputFile(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    errno = EISDIR;
    return false;
  }
  const bool moved = fd == STDIN_FILENO || dup2(fd, STDIN_FILENO) == STDIN_FILENO;
  if (fd != STDIN_FILENO) close(fd);
  return moved;
}

int openHistory(const char* path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
#if defined(__EMSCRIPTEN__)
  if (fd >= 0) writeWherePositioned(fd);
#endif
  return fd;
}

bool sameFile(int fd, int standard) {
#if defined(__EMSCRIPTEN__)
  double a[2], b[2];
  return nodeIdentity(fd, a) == 1 && nodeIdentity(standard, b) == 1 && a[0] == b[0] && a[1] == b[1];
#else
  struct stat a, b;
  if (fstat(fd, &a) != 0 || fstat(standard, &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && !S_ISCHR(a.st_mode);
#endif
}

// Under Node.js fstat knows nothing of the standard streams (above), and a
// socket there is no case to meet.
bool inputReadsOutput() {
#if !defined(__EMSCRIPTEN__)
  struct stat in;
  if (fstat(STDIN_FILENO, &in) == 0 && S_ISSOCK(in.st_mode)) return false;
#endif
  return sameFile(STDIN_FILENO, STDOUT_FILENO);
}

// /dev/tty is a device of its own that stands for the controlling terminal,
// so no device number tells it from standard error's: a terminal beside a
// terminal counts as the same.
bool mayBeOneTerminal(int fd, int standard) { return isatty(fd) == 1 && isatty(standard) == 1; }

bool emptyHistory(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  return !S_ISREG(status.st_mode) || ftruncate(fd, 0) == 0;
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
  const bool held = holdPipeSignal();
  bool written = true;
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // no progress, and no reason given
      written = false;
      break;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  releasePipeSignal(held);
  return written;
}
