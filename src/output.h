// output.h: the program's writes to standard output, each checked, and its messages on standard error.
#pragma once

#include "itersolve.h"

// ---- Standard output -------------------------------------------------------
// Every write is checked. The first one that fails is reported on standard
// error (kTextOutputFailed and the system's reason); later ones are dropped.

// A text in the terminal's character set: the locale's on POSIX systems, or
// Windows-1251 when that set cannot hold Cyrillic letters (the C locale among
// them); UTF-16 on a Windows console, Windows-1251 where Windows redirects.
void writeText(const char* text);
// Numbers as formatted stream output writes them in its default state (six
// significant digits for reals), with a full stop whatever the locale.
void writeInteger(PassCount value);
void writeReal(double value);
// Ends the line and flushes it, so that a transcript never lags behind.
void newline();
// A text and two line ends, which leave one empty line after it.
void writeHeading(const char* text);
// Flushes pending output, as before every read.
void flushOutput();
// True once a write to standard output has failed: the run must stop.
bool outputFailed();
// Makes a write past the file-size limit (ulimit -f, as graders set it) fail
// with EFBIG, as any failed write, rather than end the program silently by
// SIGXFSZ: a report or a history cut there is said, and the status says so.
// Called once, first.
void holdFileSizeSignal();

// ---- Standard error --------------------------------------------------------
// Messages, one writer for all: each starts with "itersolve: ", as GNU
// programs' do. A failure here has nowhere to be reported, and a pipe whose
// reader has gone fails the message without ending the program, whose
// report may still reach standard output.

// The system's reason for a failure, taken where the failure happened, before
// any other call can change it.
struct SystemError {
  int number;          // errno
  unsigned long code;  // Windows's own code for it (the C runtime's _doserrno), or 0
};
SystemError lastSystemError();

struct Message {
  const char* text;                     // UTF-8, in the terminal's character set as writeText writes it
  const char* subject = nullptr;        // a name as given (a file, an option, a word typed), then ": " if a reason follows
  const SystemError* reason = nullptr;  // the system's words for it, in the user's language where it has them
  const char* then = nullptr;           // one more line, UTF-8, after the message's own
};

// "itersolve: <text><subject>: <reason>", a line end, then's line, and a
// flush. The subject is quoted ('') when it is empty or holds white space,
// which would not show otherwise.
void writeMessage(const Message& message);
