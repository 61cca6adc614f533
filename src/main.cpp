// main.cpp: the entry point of itersolve: the locale, the command line and its files, the dialogue.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "dialogue.h"
#include "files.h"
#include "input.h"
#include "input_text.h"
#include "options.h"
#include "output.h"
#include "history.h"
// The sink's state is the platform's; the page's build of this file says
// which it links.
#if defined(ITERSOLVE_PAGE)
#include "history_page.h"
#else
#include "history_file.h"
#endif
#include "user_locale.h"
#include "window.h"

namespace {

// "itersolve: <text><file>", the system's reason where there is one, and the status.
int fileError(const char* text, const char* file, int status, bool withReason = true) {
  const SystemError reason = lastSystemError();
  writeMessage({.text = text, .subject = file, .reason = withReason ? &reason : nullptr});
  return status;
}

// A read that failed stopped the dialogue, with its prompt still open: said
// with the answers file's name and status 66, or as standard input's, with
// status 1. The system's error is still the read's.
int readFailure(const char* file) {
  const SystemError reason = lastSystemError();
  newline();
  if (file == nullptr) {
    writeMessage({.text = kTextInputFailed, .reason = &reason});
    return 1;
  }
  writeMessage({.text = kTextCannotRead, .subject = file, .reason = &reason});
  return kStatusNoInput;
}

// The answers from a file, and the history onto one, each checked before
// anything is read or written, in this order: the answers are compared with
// standard output's file, and the history with both, whatever names reach
// them.
int run(int argc, char** argv) {
  useUserLocale();  // first: every text goes out in its character set
  holdFileSizeSignal();
  platformArguments(&argc, &argv);
  Options options;
  const int status = readOptions(argc, argv, &options);
  if (status != kRunGoesOn) return status;
  const bool fromFile = options.input && std::strcmp(options.input, "-") != 0;
  if (fromFile && !useInputFile(options.input)) return fileError(kTextCannotOpen, options.input, kStatusNoInput);
  if (inputReadsOutput()) {  // before the first prompt, which would be read back
    if (fromFile) return fileError(kTextAnswersSameAsReport, options.input, kStatusUsage, false);
    writeMessage({.text = kTextInputSameAsReport});
    return kStatusUsage;
  }
  HistorySink sink;
  History history;
  switch (historyOpen(&history, &sink, options.history)) {
    case HistoryOpening::Opened: break;
    case HistoryOpening::CannotCreate: return fileError(kTextCannotCreate, options.history, kStatusCannotCreate);
    case HistoryOpening::CannotWrite: return fileError(kTextCannotWrite, options.history, kStatusCannotCreate);
    case HistoryOpening::SameAsAnswers: return fileError(kTextSameAsAnswers, options.history, kStatusUsage, false);
    case HistoryOpening::SameAsReport: return fileError(kTextSameAsReport, options.history, kStatusUsage, false);
    case HistoryOpening::WouldOverwrite: return fileError(kTextWouldOverwrite, options.history, kStatusUsage, false);
  }
  const InputText text(std::cin);
  int ended = options.axB ? runAxBDialogue(options.solving, options.reorder, &history)
                          : runDialogue(options.solving, &history);
  if (ended == 1 && inputFailed()) ended = readFailure(fromFile ? options.input : nullptr);
  // A file's words can be counted to its end; a pipe's or a terminal's may
  // still be coming, and reading on would wait for them.
  else if (!outputFailed() && inputIsFile()) noteWordsLeft();
  return ended;
}

}  // namespace

// Always through exit: in the page, main has waited for input (Asyncify),
// and the call that started it returned long ago. A window of the
// program's own waits for a key after every ending, a refusal of the
// command line or its files too.
int main(int argc, char** argv) {
  const int status = run(argc, argv);
  holdOwnWindow();
  std::exit(status);
}
