// files_windows.cpp: the command line's files on Windows: its words and names in UTF-16, the answers in text mode as "< file" gives them.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files.h"

namespace {

// The longest path Windows takes, with its NUL.
constexpr int kPathCapacity = 32768;

// path in UTF-16; false, with an error, when it does not fit.
bool widened(const char* path, wchar_t (&wide)[kPathCapacity]) {
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, kPathCapacity) > 0) return true;
  _doserrno = GetLastError();
  errno = ENAMETOOLONG;
  return false;
}

// The handle of fd where it is a file on disk, not a pipe, a console or the
// null device; null elsewhere.
HANDLE diskFile(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK ? handle : nullptr;
}

template <typename Information>
bool informationOf(int fd, FILE_INFO_BY_HANDLE_CLASS kind, Information* information) {
  const HANDLE handle = diskFile(fd);
  return handle != nullptr && GetFileInformationByHandleEx(handle, kind, information, sizeof *information) != 0;
}

// A failure the C runtime saw: errno and _doserrno are its.
int opened(const wchar_t* path, int flags) {
  _doserrno = 0;
  return _wopen(path, flags, _S_IREAD | _S_IWRITE);
}

// A folder where a file was wanted, which Windows calls access denied: said
// as what it is, in the system's words where it has them.
void saidAsFolder() {
  constexpr unsigned long kDirectoryNotSupported = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW lacks
  _doserrno = kDirectoryNotSupported;
  errno = EISDIR;
}

}  // namespace

// Each word in UTF-8, in one block kept for the program's life, as the C
// runtime keeps its own argv.
void platformArguments(int* argc, char*** argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return;
  int bytes = 0;
  for (int i = 0; i < count; i++) bytes += WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr, nullptr);
  char** utf8 = new char*[count + 1];
  char* text = new char[bytes > 0 ? bytes : 1];
  for (int i = 0; i < count; i++) {
    utf8[i] = text;
    text += WideCharToMultiByte(CP_UTF8, 0, words[i], -1, text, bytes, nullptr, nullptr);
  }
  utf8[count] = nullptr;
  LocalFree(words);
  *argc = count;
  *argv = utf8;
}

// _dup2 onto 0 also makes the file the process's standard input handle;
// a console the program was started on is put back there, so that a window
// of its own still waits for a key on it (window_windows.cpp), while
// descriptor 0 reads the file.
bool useInputFile(const char* path) {
  wchar_t wide[kPathCapacity];
  if (!widened(path, wide)) return false;
  const int fd = opened(wide, _O_RDONLY | _O_TEXT);
  if (fd < 0) {
    const DWORD attributes = GetFileAttributesW(wide);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) saidAsFolder();
    return false;
  }
  FILE_STANDARD_INFO information;
  if (informationOf(fd, FileStandardInfo, &information) && information.Directory) {
    _close(fd);
    saidAsFolder();
    return false;
  }
  const HANDLE started = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE console = nullptr;
  DWORD mode = 0;
  if (GetConsoleMode(started, &mode) != 0 &&
      DuplicateHandle(GetCurrentProcess(), started, GetCurrentProcess(), &console, 0, FALSE, DUPLICATE_SAME_ACCESS) ==
          0)
    console = nullptr;
  const bool moved = fd == 0 || _dup2(fd, 0) == 0;
  if (fd != 0) _close(fd);
  if (console != nullptr) SetStdHandle(STD_INPUT_HANDLE, console);
  return moved;
}

// Binary: the same bytes on every platform, with no CR added. Windows has
// no names of descriptors.
HistoryFile openHistory(const char* path) {
  HistoryFile file = {-1, false, false};
  wchar_t wide[kPathCapacity];
  if (!widened(path, wide)) return file;
  file.fd = opened(wide, _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT);
  if (file.fd < 0) {
    const DWORD attributes = GetFileAttributesW(wide);
    file.existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (file.existed && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) saidAsFolder();
  }
  return file;
}

// A descriptor of its own, in binary, on the same handle's file position.
int historyThrough(int fd, int standard) {
  _close(fd);
  const int through = _dup(standard);
  if (through >= 0) _setmode(through, _O_BINARY);
  return through;
}

// Only standard error's descriptor comes here, which is open for writing.
ThroughFit throughFit(int fd) {
  if (diskFile(fd) == nullptr) return ThroughFit::Fits;
  const __int64 at = _lseeki64(fd, 0, SEEK_CUR), size = _filelengthi64(fd);
  return at < 0 || size < 0 || at >= size ? ThroughFit::Fits : ThroughFit::OverBytes;
}

// A volume's serial number and the file's id on it: Windows's device and
// inode. Wine gives a handle that a Unix process passed on the volume 0.
bool sameFile(int fd, int standard) {
  FILE_ID_INFO a, b;
  if (!informationOf(fd, FileIdInfo, &a) || !informationOf(standard, FileIdInfo, &b)) return false;
  const bool sameVolume =
      a.VolumeSerialNumber == b.VolumeSerialNumber || a.VolumeSerialNumber == 0 || b.VolumeSerialNumber == 0;
  return sameVolume && std::memcmp(a.FileId.Identifier, b.FileId.Identifier, sizeof a.FileId.Identifier) == 0;
}

// Only files on disk are compared: a console, a pipe or the null device
// never is the same file.
bool inputReadsOutput() { return sameFile(0, 1); }

bool inputIsFile() { return diskFile(0) != nullptr; }

// Windows has one console a process writes to ("-t CON" beside it).
bool mayBeOneTerminal(int fd, int standard) {
  DWORD mode;
  const auto console = [&](int descriptor) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
  };
  return console(fd) && console(standard);
}

bool emptyHistory(int fd) {
  if (diskFile(fd) == nullptr) return true;
  _doserrno = 0;
  return _chsize(fd, 0) == 0;
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const unsigned piece = size < (1u << 30) ? static_cast<unsigned>(size) : 1u << 30;
    _doserrno = 0;
    const int n = _write(fd, bytes, piece);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
