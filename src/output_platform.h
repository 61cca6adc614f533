// output_platform.h: what each platform's half of the output gives the shared half.
#pragma once

#include <cstddef>
#include <iosfwd>

enum class Stream { Output, Error };

// The C++ stream behind each; in output.cpp, shared by both halves.
std::ostream& streamOf(Stream stream);

// UTF-8 text, converted for where the stream goes.
void platformText(Stream stream, const char* text);
// ASCII bytes (digits, signs, line ends) as they are; '\n' ends a line the
// platform's way.
void platformBytes(Stream stream, const char* bytes, std::size_t size);

// A message's subject (output.h): bytes as the command line or the input
// gave them on POSIX systems; UTF-8 text on Windows, whose command line the
// program takes in UTF-16.
void platformSubject(Stream stream, const char* subject);
// The system's words for a failure: the C library's (already in the locale's
// character set) on POSIX systems; on Windows the system's own, in the user's
// language, where there is a code for it.
struct SystemError;
void platformReason(Stream stream, const SystemError& reason);

// Holds SIGPIPE back, so that a write to a pipe whose reader has gone fails
// with EPIPE instead of ending the program; true when it was let through
// before, and releasePipeSignal(true) must let it through again. The pair
// keeps standard output's own broken pipe ending the program, as every
// filter ends. Nothing on Windows, which has no such signal.
bool holdPipeSignal();
// Takes the SIGPIPE that a failed write left pending for this thread, so it
// is never delivered, and lets the signal through again when held; errno is
// kept.
void releasePipeSignal(bool held);
