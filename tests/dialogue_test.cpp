// dialogue_test.cpp: a whole dialogue and report whose k-th write fails, for
// every k, in the manner of SQLite's I/O error tests: each failure is said
// once, nothing is written after it, and the status is 1.
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "output.h"
#include "streams.h"

namespace {

const std::string kSystem = "2\n0.001\n0.1 0.4 0.1 0.2\n1 1\n2\n";

struct DialogueRun {
  std::string output, error;
  int status;
  int writes;  // the writes attempted, the failed one included
};

DialogueRun runFailingAt(int k) {
  Bytes input(kSystem.data(), kSystem.size());
  Capture out, err;
  out.failAt = k;
  Trace trace = {};
  DialogueRun run;
  {
    StandardStreams streams(&input, &out, &err);
    run.status = runDialogue(&trace);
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
    const SystemError reason = {errorNumber, 0};
    writeMessage({.text = kTextOutputFailed, .reason = &reason});
  }
  return err.text;
}

TEST(OutputFailure, EveryWriteOfAWholeRunFailedInTurn) {
  const DialogueRun whole = runFailingAt(0);
  ASSERT_EQ(whole.status, 0);
  ASSERT_EQ(whole.error, "");
  ASSERT_GT(whole.writes, 50);
  const std::string message = messageFor(ENOSPC);
  for (int k = 1; k <= whole.writes; k++) {
    SCOPED_TRACE(testing::Message() << "write " << k << " of " << whole.writes);
    const DialogueRun run = runFailingAt(k);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, message);
    EXPECT_EQ(run.writes, k) << "written to after it failed";
    // What went out before the failure is the whole run's beginning.
    EXPECT_EQ(whole.output.compare(0, run.output.size(), run.output), 0);
    if (HasFailure()) return;
  }
}

}  // namespace
