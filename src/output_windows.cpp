// output_windows.cpp: the Windows half of the output: UTF-16 on a console, Windows-1251 elsewhere; the system's reasons in the user's language.
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "console_windows.h"
#include "output.h"
#include "output_platform.h"

namespace {

// Longest text converted in one piece; longer ones go in pieces.
constexpr int kPiece = 256;

// A console write that fails marks the stream bad, as a failed file write
// does, so that the shared half sees one sticky state either way.
void writeConsole(Stream stream, const wchar_t* text, int length) {
  DWORD written = 0;
  if (length > 0 && (!WriteConsoleW(handleOf(stream), text, length, &written, nullptr) ||
                     static_cast<int>(written) != length)) {
    _doserrno = GetLastError();
    errno = EIO;
    streamOf(stream).setstate(std::ios::badbit);
  }
}

// The length of the longest run of whole UTF-8 characters in text[0..limit).
int wholeCharacters(const char* text, int limit) {
  int n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
  return n;
}

}  // namespace

HANDLE handleOf(Stream stream) {
  return GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool isConsole(Stream stream) {
  DWORD mode = 0;
  return GetConsoleMode(handleOf(stream), &mode) != 0;
}

// UTF-8 to UTF-16 with the system's converter; on a console the UTF-16 goes
// out as it is, so the letters are right in every code page (866, 437,
// 65001). Redirected, it becomes the Windows-1251 bytes of the texts, and the
// C runtime's text mode ends each line with CRLF. A letter the code page
// lacks (in a name, or the system's words) becomes "?", which no name holds,
// never the system's best fit, which shows another plausible name (Ü as U).
void platformText(Stream stream, const char* text) {
  const bool console = isConsole(stream);
  int left = static_cast<int>(std::strlen(text));
  while (left > 0) {
    const int take = left <= kPiece ? left : wholeCharacters(text, kPiece);
    wchar_t wide[kPiece];
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, take, wide, kPiece);
    if (console) {
      writeConsole(stream, wide, length);
    } else {
      char bytes[kPiece * 2];
      const int size =
          WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide, length, bytes, sizeof bytes, "?", nullptr);
      streamOf(stream).write(bytes, size);
    }
    text += take;
    left -= take;
  }
}

void platformBytes(Stream stream, const char* bytes, std::size_t size) {
  if (!isConsole(stream)) {
    streamOf(stream).write(bytes, static_cast<std::streamsize>(size));
    return;
  }
  // ASCII widens as it is; a console line ends with CR LF.
  wchar_t wide[kPiece + 1];
  int length = 0;
  for (std::size_t i = 0; i < size; i++) {
    if (length >= kPiece - 1) {
      writeConsole(stream, wide, length);
      length = 0;
    }
    if (bytes[i] == '\n') wide[length++] = L'\r';
    wide[length++] = static_cast<unsigned char>(bytes[i]);
  }
  writeConsole(stream, wide, length);
}

void platformSubject(Stream stream, const char* subject) { platformText(stream, subject); }

// The C runtime keeps the system's code of a failed call beside errno.
SystemError lastSystemError() { return {errno, _doserrno}; }

// FormatMessage's words end with a line end; language 0 asks for the
// user's language first, then the system's, then English.
void platformReason(Stream stream, const SystemError& reason) {
  wchar_t words[kPiece];
  DWORD length = reason.code == 0 ? 0
                                  : FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                                   reason.code, 0, words, kPiece, nullptr);
  while (length > 0 && (words[length - 1] == L'\r' || words[length - 1] == L'\n' || words[length - 1] == L' ')) length--;
  char text[kPiece * 3 + 1];
  const int size = length == 0 ? 0
                               : WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(length), text,
                                                     sizeof text - 1, nullptr, nullptr);
  if (size <= 0) {  // no words of the system's: the C runtime's, in English
    const char* c = std::strerror(reason.number);
    platformBytes(stream, c, std::strlen(c));
    return;
  }
  text[size] = '\0';
  platformText(stream, text);
}

// Windows has no file-size limit of a process, nor such a signal.
void holdFileSizeSignal() {}

bool holdPipeSignal() { return false; }

void releasePipeSignal(bool) {}
