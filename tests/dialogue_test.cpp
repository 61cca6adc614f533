// dialogue_test.cpp: a whole dialogue and report whose k-th write fails, for
// every k, in the manner of SQLite's I/O error tests: each failure is said
// once, nothing is written after it, and the status is 1. So too for a
// system typed as A·x = b, and for each of its refusals.
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "output.h"
#include "streams.h"

namespace {

struct DialogueCase {
  const char* about;
  const char* input;
  int (*dialogue)(Trace*);
};

const DialogueCase kDialogueCases[] = {
    {"X = AX + B", "2\n0.001\n0.1 0.4 0.1 0.2\n1 1\n2\n", runDialogue},
    {"Ax = b", "3 0.001\n4 0.24 -0.08 0.09 3 -0.15 0.04 -0.08 4\n8 9 20\n1\n", runEquationsDialogue},
    {"Ax = b, a zero on the diagonal", "2 0.01\n1 2 3 0\n", runEquationsDialogue},
    {"Ax = b, a division that overflows", "2 0.01\n2 1 1 1e-300\n1 1e10\n", runEquationsDialogue},
};

struct DialogueRun {
  std::string output, error;
  int status;
  int writes;  // the writes attempted, the failed one included
};

DialogueRun runFailingAt(const DialogueCase& c, int k) {
  Bytes input(c.input, std::strlen(c.input));
  Capture out, err;
  out.failAt = k;
  Trace trace = {};
  DialogueRun run;
  {
    StandardStreams streams(&input, &out, &err);
    run.status = c.dialogue(&trace);
  }
  run.output = out.text;
  run.error = err.text;
  run.writes = out.writes;
  return run;
}

// The message as this build writes it: the text in the terminal's character
// set, then the C library's reason.
std::string messageFor(int errorNumber) {
  Capture err, out;
  {
    StandardStreams streams(std::cin.rdbuf(), &out, &err);
    writeErrorText(kTextOutputFailed);
    writeErrorLine(std::strerror(errorNumber));
  }
  return err.text;
}

TEST(OutputFailure, EveryWriteOfAWholeRunFailedInTurn) {
  const std::string message = messageFor(ENOSPC);
  for (const DialogueCase& c : kDialogueCases) {
    SCOPED_TRACE(c.about);
    const DialogueRun whole = runFailingAt(c, 0);
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(whole.error, "");
    ASSERT_GT(whole.writes, 50);
    for (int k = 1; k <= whole.writes; k++) {
      SCOPED_TRACE(testing::Message() << "write " << k << " of " << whole.writes);
      const DialogueRun run = runFailingAt(c, k);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.error, message);
      EXPECT_EQ(run.writes, k) << "written to after it failed";
      // What went out before the failure is the whole run's beginning.
      EXPECT_EQ(whole.output.compare(0, run.output.size(), run.output), 0);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
