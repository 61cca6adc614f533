// dialogue_test.cpp: whole dialogues and reports whose k-th write fails, for
// every k, in the manner of SQLite's I/O error tests: each failure is said
// once, no word is read after it, and the status is 1. (That nothing reaches
// standard output after it is failure_test's, on the real descriptor: a
// stream gone bad writes nothing more here whatever the program does.)
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "output.h"
#include "streams.h"
#include "systems.h"

namespace {

struct DialogueRun {
  std::string output, error;
  int status;
  int writes;                 // the writes attempted, the failed one included
  std::vector<size_t> readAt;  // the input read when each was attempted
  size_t read;                // the input read in all
};

DialogueRun runFailingAt(const std::string& answers, int k) {
  Bytes input(answers.data(), answers.size());
  Capture out, err;
  out.failAt = k;
  out.input = &input;
  Trace trace = {};
  DialogueRun run;
  {
    StandardStreams streams(&input, &out, &err);
    run.status = runDialogue(&trace);
  }
  run.output = out.text;
  run.error = err.text;
  run.writes = out.writes;
  run.readAt = out.readAt;
  run.read = input.read();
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
  for (const Dialogue& dialogue : kDialogues) {
    SCOPED_TRACE(dialogue.about);
    const DialogueRun whole = runFailingAt(dialogue.input, 0);
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(whole.error, "");
    ASSERT_GT(whole.writes, 20);
    for (int k = 1; k <= whole.writes; k++) {
      SCOPED_TRACE(testing::Message() << "write " << k << " of " << whole.writes);
      const DialogueRun run = runFailingAt(dialogue.input, k);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.error, message);
      EXPECT_EQ(run.read, whole.readAt[k - 1]) << "input read after the failure";
      // What went out before the failure is the whole run's beginning.
      EXPECT_EQ(whole.output.compare(0, run.output.size(), run.output), 0);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
