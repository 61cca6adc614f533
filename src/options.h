// options.h: the command line: an answers file, the history's file, --ax-b and how the system is solved, --help and --version.
#pragma once

#include "solver.h"

// Exit statuses of their own, as BSD's sysexits.h numbers them: none is one a
// run's report can end with (0, 1, 2).
inline constexpr int kStatusUsage = 64;         // EX_USAGE: an unknown option, a missing value, a file onto another
inline constexpr int kStatusNoInput = 66;       // EX_NOINPUT: the answers file cannot be opened or read
inline constexpr int kStatusCannotCreate = 73;  // EX_CANTCREAT: the history's file cannot be made

// Returned by readOptions when the run goes on.
inline constexpr int kRunGoesOn = -1;

struct Options {
  const char* input;    // the answers file; null or "-" for standard input
  const char* history;  // --trace's file, "-" for standard error; null for none
  bool axB;             // --ax-b: the system is typed as A·x = b
  Solving solving;      // --norm, --details, --start
  bool reorder;         // --reorder (with --ax-b): equations put in an order of dominance
};

// Reads the command line into options. Writes --help's (on Windows /?'s too)
// or --version's text, or the message of a usage error, and returns the
// status to end with: 1 when the text could not be written. Or returns
// kRunGoesOn. With no arguments at all, nothing changes.
int readOptions(int argc, char** argv, Options* options);
