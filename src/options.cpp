// options.cpp: reading the command line with getopt_long, in GNU style.
#include "options.h"

#include <getopt.h>

#include <cstring>

#include "output.h"

namespace {

const option kLongOptions[] = {
    {"trace", required_argument, nullptr, 't'},
    {"ax-b", no_argument, nullptr, 'a'},  // long only: 'a' is not in the short letters
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// "itersolve: <what><argument>", then the pointer to --help.
int usageError(const char* what, const char* argument) {
  writeErrorText(kTextProgramPrefix);
  writeErrorText(what);
  writeErrorBytes(argument);
  writeErrorLine("");
  writeErrorLine(kTextSeeHelp);
  return kStatusUsage;
}

int showText(const char* first, const char* second) {
  writeText(first);
  newline();
  if (second) {
    writeText(second);
    newline();
  }
  return outputFailed() ? 1 : 0;
}

}  // namespace

int readOptions(int argc, char** argv, Options* options) {
  *options = Options();
  opterr = 0;  // the messages are ours, in Russian
  // ':' first: a missing value comes back as ':', not as '?'.
  for (int c; (c = getopt_long(argc, argv, ":t:h", kLongOptions, nullptr)) != -1;) {
    const char* given = argv[optind - 1];
    switch (c) {
      case 't': options->trace = optarg; break;
      case 'a': options->equations = true; break;
      case 'h': return showText(kTextUsage, nullptr);
      case 'V': return showText("itersolve " ITERSOLVE_VERSION, kTextLicence);
      case ':':
        // BSD's getopt_long (MinGW's, macOS's) says ':' for a value given
        // to an option that takes none, too.
        if (std::strncmp(given, "--", 2) == 0 && std::strchr(given, '=') != nullptr)
          return usageError(kTextNoValueAllowed, given);
        return usageError(kTextMissingArgument, given);
      default: {
        // A long option that takes no value was given one (--version=3);
        // an unknown short option is one letter of a word like -xv.
        const bool longOption = std::strncmp(given, "--", 2) == 0;
        if (longOption && optopt != 0) return usageError(kTextNoValueAllowed, given);
        const char letter[] = {'-', static_cast<char>(optopt), '\0'};
        return usageError(kTextUnknownOption, longOption ? given : letter);
      }
    }
  }
  if (optind < argc) options->input = argv[optind++];
  if (optind < argc) return usageError(kTextExtraArgument, argv[optind]);
  return kRunGoesOn;
}
