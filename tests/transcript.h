// transcript.h: golden transcripts, the typed input beside the whole expected output.
//
// A transcript file reads as a UTF-8 terminal shows the session:
//   # first line: the behaviour it pins down
//   #! args --help         (optional; the command line's arguments, by spaces)
//   #! status 1            (optional; the exit status, 0 by default)
//   #! stderr <text>       (optional; one expected line of standard error)
//   #! posix-only          (optional; Windows writes otherwise, and its own test holds it)
//   Введите размер квадратной матрицы: «2»
//   ...
// Text in «» is typed, followed by Enter; everything else after the header
// lines is standard output, byte for byte, to the end of the file.
#pragma once

#include <string>

struct Transcript {
  std::string about;   // the first comment line
  std::string input;   // what is typed, each «» part with its line end
  std::string output;  // expected standard output, UTF-8
  std::string error;   // expected standard error, UTF-8
  std::string args;    // the arguments, separated by spaces; empty for none
  int status = 0;
  bool posixOnly = false;  // not the Windows exe's: its own test holds its output
};

// False, with a reason in problem, when the text is not a transcript.
bool parseTranscript(const std::string& text, Transcript* transcript, std::string* problem);

// The whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
