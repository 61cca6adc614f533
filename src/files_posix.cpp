// files_posix.cpp: the command line's files on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "files.h"
#include "output.h"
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
// True when fd is a file on disk; false where Node has none (the page).
EM_JS(int, nodeIsFile, (int fd), {
  try {
    return fs.fstatSync(FS.getStream(fd).nfd).isFile() ? 1 : 0;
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

namespace {

// The descriptor a name stands for (/dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N, /proc/PID/fd/N with this process's PID); -1
// for any other name. Opened by the name, Linux would make a new opening of
// the file, writing from its start and emptied by the first pass. Under
// Node.js the names reach Node's own descriptors, not the program's.
int descriptorNamed(const char* path) {
#if defined(__EMSCRIPTEN__)
  (void)path;
  return -1;
#else
  const char* const standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (int fd = 0; fd < 3; fd++)
    if (std::strcmp(path, standard[fd]) == 0) return fd;
  char own[32];
  std::snprintf(own, sizeof own, "/proc/%d/fd/", static_cast<int>(getpid()));
  const char* number = nullptr;
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/", static_cast<const char*>(own)})
    if (std::strncmp(path, folder, std::strlen(folder)) == 0) number = path + std::strlen(folder);
  if (number == nullptr || *number < '0' || *number > '9') return -1;
  const char* end = number + std::strlen(number);
  int fd = -1;
  const auto [stop, error] = std::from_chars(number, end, fd);
  return error == std::errc() && stop == end ? fd : -1;
#endif
}

}  // namespace

// A FIFO is opened without waiting first, so that one nobody reads is said
// before the open waits for its reader.
HistoryFile openHistory(const char* path) {
  HistoryFile file = {-1, false, false};
  const int named = descriptorNamed(path);
  struct stat status;
  if (named >= 0 && fstat(named, &status) == 0 && !S_ISCHR(status.st_mode)) {
    file.fd = named;
    file.through = true;
    return file;
  }
  file.fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (file.fd < 0 && errno == ENXIO && stat(path, &status) == 0 && S_ISFIFO(status.st_mode)) {
    writeMessage({.text = kTextWaitingForReader, .subject = path});
    file.fd = open(path, O_WRONLY | O_CLOEXEC);
  }
  if (file.fd < 0) {
    const int reason = errno;
    file.existed = stat(path, &status) == 0;
    errno = reason;
    return file;
  }
  const int flags = fcntl(file.fd, F_GETFL);
  if (flags >= 0) fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);  // a full pipe waits for its reader
#if defined(__EMSCRIPTEN__)
  writeWherePositioned(file.fd);
#endif
  return file;
}

// POSIX writes no line ends of its own: the descriptor itself will do.
int historyThrough(int fd, int standard) {
  close(fd);
  return standard;
}

ThroughFit throughFit(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
    errno = EBADF;  // what the first write would have said
    return ThroughFit::ReadOnly;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (flags >= 0 && (flags & O_APPEND) != 0))
    return ThroughFit::Fits;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  return at < 0 || at >= status.st_size ? ThroughFit::Fits : ThroughFit::OverBytes;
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

bool inputIsFile() {
#if defined(__EMSCRIPTEN__)
  return nodeIsFile(STDIN_FILENO) == 1;
#else
  struct stat in;
  return fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode);
#endif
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
