// window_test.cpp: when the program has a console window to itself, and so keeps it open after the report.
#include "window.h"

#include <gtest/gtest.h>

namespace {

struct ConsoleCase {
  unsigned long processes;
  bool input, output;
  bool alone;
  const char* about;
};

const ConsoleCase kConsoleCases[] = {
    {1, true, true, true, "started from Explorer"},
    {2, true, true, false, "started from cmd, which shares the console"},
    {3, true, true, false, "from a shell started from another"},
    {0, true, true, false, "no console at all"},
    {1, false, true, false, "input redirected: no key can be read"},
    {1, true, false, false, "output redirected: the report was not on the window"},
    {1, false, false, false, "both redirected"},
};

TEST(AloneOnConsole, OnlyAWindowOfItsOwnWithBothEnds) {
  for (const ConsoleCase& c : kConsoleCases)
    EXPECT_EQ(aloneOnConsole(c.processes, c.input, c.output), c.alone) << c.about;
}

}  // namespace
