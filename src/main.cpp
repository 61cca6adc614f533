// main.cpp: the entry point of itersolve: the locale, the command line, the dialogue.
#include <cstdlib>
#include <cstring>

#include "dialogue.h"
#include "user_locale.h"
#include "options.h"
#include "output.h"
#include "trace.h"
#include "window.h"

namespace {

// "itersolve: <what><file>: <the system's reason>", and the status.
int fileError(const char* what, const char* file, int status) {
  writeFileFailure(kTextProgramPrefix, what, file);
  return status;
}

int run(int argc, char** argv) {
  useUserLocale();  // first: every text goes out in its character set
  Options options;
  const int status = readOptions(argc, argv, &options);
  if (status != kRunGoesOn) return status;
  if (options.input && std::strcmp(options.input, "-") != 0 && !useInputFile(options.input))
    return fileError(kTextCannotOpen, options.input, kStatusNoInput);
  Trace trace;
  if (!traceOpen(&trace, options.trace)) return fileError(kTextCannotCreate, options.trace, kStatusCannotCreate);
  const int ended = options.equations ? runEquationsDialogue(&trace) : runDialogue(&trace);
  holdOwnWindow();
  return ended;
}

}  // namespace

// Always through exit: in the page, main has waited for input (Asyncify),
// and the call that started it returned long ago.
int main(int argc, char** argv) { std::exit(run(argc, argv)); }
