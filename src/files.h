// files.h: the command line's files, each platform's half (files_posix.cpp, files_windows.cpp): its words, the answers as standard input, the history's file.
#pragma once

#include <cstddef>

// On Windows, replaces the arguments with the wide command line's in UTF-8,
// so that every name a user can type reaches the program whole (the ANSI
// code page has '?' for the rest); elsewhere leaves them as they are.
void platformArguments(int* argc, char*** argv);

// Makes path standard input, as "< path" would; false, with the system's
// error, when it cannot be opened or is a directory.
bool useInputFile(const char* path);

// The history's file, as openHistory found it.
struct HistoryFile {
  int fd;        // -1 when it cannot be opened, with the system's error
  bool existed;  // with fd -1: the name reaches a file or a folder, which cannot be written
  bool through;  // a descriptor the program was started with, written where it writes: never emptied
};

// Opens path for the history, made when it is missing, with its bytes kept
// (emptyHistory replaces them). A name of a descriptor the program was
// started with (/dev/stderr, /dev/fd/N, /proc/self/fd/N) that holds no
// terminal or other device is that descriptor, as it is open: an append
// stays an append, and what its file held stays. A FIFO that nobody reads
// yet is waited for, and that is said (kTextWaitingForReader).
HistoryFile openHistory(const char* path);

// Gives up fd, the history's file opened by its name, for a descriptor that
// writes where the standard descriptor writes, in binary: one file offset
// for both, so that neither overwrites what the other wrote.
int historyThrough(int fd, int standard);

// Whether the history can go through fd, a descriptor the program was
// started with, as it is open: a write must land after every byte its file
// holds (a file opened to append, or written to its end, or no file on
// disk: a pipe, a device).
enum class ThroughFit {
  Fits,
  ReadOnly,   // open for reading alone (3<file), with the system's error
  OverBytes,  // it would write over what its file holds (3<>file)
};
ThroughFit throughFit(int fd);

// True when fd is the same file as the standard descriptor, whatever names
// reach it (a link, /dev/fd/N). A terminal or another device, which can be
// read and written at once without harm, never is.
bool sameFile(int fd, int standard);

// True when standard input reads the file standard output writes, by
// whatever names (itersolve F >> F, < F > F): the program would read its own
// prompts back as answers, for ever. A terminal, another device or a socket,
// which are read and written as two streams, never does.
bool inputReadsOutput();

// True when standard input is a file on disk, whose words can all be read
// without waiting for anyone to write them.
bool inputIsFile();

// True when fd and the standard descriptor may be one terminal ("-t
// /dev/tty" beside a terminal's standard error), whose lines the progress
// line would cut: on POSIX systems, any two terminals.
bool mayBeOneTerminal(int fd, int standard);

// Empties the history's file where it holds bytes a run replaces (a file on
// disk; a pipe or a device has none); false, with the system's error, when it
// cannot.
bool emptyHistory(int fd);

// Writes all of bytes to fd; false, with the system's error, at a failed
// write. A pipe whose reader has gone fails the write (EPIPE) rather than
// ending the program.
bool writeAll(int fd, const char* bytes, std::size_t size);
