// dialogue_test.cpp: whole dialogues and reports whose k-th write fails, for
// every k, in the manner of SQLite's I/O error tests: each failure is said
// once, no word is read after it, and the status is 1. So too for a system
// typed as A·x = b, and for each of its refusals. (That nothing reaches
// standard output after it is failure_test's, on the real descriptor: a
// stream gone bad writes nothing more here whatever the program does.)
#include "dialogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "failure_said_once.h"
#include "output.h"
#include "streams.h"
#include "systems.h"

namespace {

struct DialogueCase {
  std::string about;
  std::string input;
  bool axB = false;      // --ax-b
  Solving solving = {};  // --norm, --details, --start
  bool reorder = false;  // --reorder
};

// The plain dialogues every runner shares, then those typed as A·x = b, and
// the options' blocks, whose writes fail in turn as the report's do.
std::vector<DialogueCase> dialogueCases() {
  std::vector<DialogueCase> cases;
  for (const Dialogue& d : kDialogues) cases.push_back({d.about, d.input});
  const std::string textbook = "3 0.001\n4 0.24 -0.08 0.09 3 -0.15 0.04 -0.08 4\n8 9 20\n1\n";
  cases.push_back({"Ax = b", textbook, true});
  cases.push_back({"Ax = b, a zero on the diagonal", "2 0.01\n1 2 3 0\n", true});
  cases.push_back({"Ax = b, a division that overflows", "2 0.01\n2 1 1 1e-300\n1 1e10\n", true});
  cases.push_back({"Ax = b, a zero on the diagonal reordered", "2 0.01\n0 3 4 1\n1 2\n2\n", true, {}, true});
  cases.push_back({"--details after a report", textbook, true, {Norm::Frobenius, true, false}});
  cases.push_back({"--details after a refusal", "2 0.01\n0.5 0.45 0.45 0.5\n1 1\n1\n", false,
                   {Norm::Frobenius, true, false}});
  cases.push_back({"--norm=m --start=0", "2 0.01\n0.5 0.45 0.45 0.4\n1 1\n2\n", false, {Norm::Rows, false, true}});
  return cases;
}

struct DialogueRun {
  std::string output, error;
  int status;
  int writes;                 // the writes attempted, the failed one included
  std::vector<size_t> readAt;  // the input read when each was attempted
  size_t read;                // the input read in all
};

DialogueRun runFailingAt(const DialogueCase& c, int k) {
  Bytes input(c.input.data(), c.input.size());
  Capture out, err;
  out.failAt = k;
  out.input = &input;
  History history = {};  // no sink: no history
  DialogueRun run;
  {
    StandardStreams streams(&input, &out, &err);
    run.status = c.axB ? runAxBDialogue(c.solving, c.reorder, &history) : runDialogue(c.solving, &history);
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
    const SystemError reason = {errorNumber, 0};
    writeMessage({.text = kTextOutputFailed, .reason = &reason});
  }
  return err.text;
}

TEST(OutputFailure, EveryWriteOfAWholeRunFailedInTurn) {
  const std::string message = messageFor(ENOSPC);
  for (const DialogueCase& c : dialogueCases()) {
    SCOPED_TRACE(c.about);
    const DialogueRun whole = runFailingAt(c, 0);
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(whole.error.find(message), std::string::npos);
    ASSERT_GT(whole.writes, 20);
    for (int k = 1; k <= whole.writes; k++) {
      SCOPED_TRACE(testing::Message() << "write " << k << " of " << whole.writes);
      const DialogueRun run = runFailingAt(c, k);
      EXPECT_EQ(run.status, 1);
      expectFailureSaidOnce(run.error, whole.error, message);
      EXPECT_EQ(run.read, whole.readAt[k - 1]) << "input read after the failure";
      // What went out before the failure is the whole run's beginning.
      EXPECT_EQ(whole.output.compare(0, run.output.size(), run.output), 0);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
