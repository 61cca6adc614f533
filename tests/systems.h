// systems.h: the systems the tests type in, shared by the unit tests and the runners.
#pragma once

#include <string>

// The README's example, 2×2 at 0.001 by Seidel iteration: a report after five passes.
inline const std::string kSystem = "2\n0.001\n0.1 0.4 0.1 0.2\n1 1\n2\n";

// q = 0.999999999999: X stands after 9 588 341 127 911 passes, some 5 hours;
// a test ends it by a signal.
inline const std::string kEndlessRun = "1\n0.1\n0.999999999999\n1\n1\n";

// A whole dialogue of each way a run goes, for the runs whose output fails.
struct Dialogue {
  const char* about;
  std::string input;
};

inline const Dialogue kDialogues[] = {
    {"a report", kSystem},
    {"the convergence condition not met", "2\n0.001\n0.9 0.9 0.9 0.9\n1 1\n1\n"},
    {"the method asked again", "2\n0.001\n0.1 0.4 0.1 0.2\n1 1\n3\n1\n"},
    {"a word refused", "2\n0,001\n0.001\n0.1 0.4 0.1 0.2\n1 1\n2\n"},
};
