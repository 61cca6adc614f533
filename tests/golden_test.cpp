// golden_test.cpp: every golden transcript, run by the real binary under each
// console character set and compared byte for byte. Under ITERSOLVE_TARGET the
// binary is another build's (see run_program.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "run_program.h"
#include "runner_paths.h"
#include "transcript.h"

namespace {

struct Console {
  const char* name;
  const char* locale;   // the settings, one or two "NAME=value"
  const char* also;
  const char* charset;  // what the texts must arrive in
};

// The C locale cannot hold Cyrillic: it keeps the Windows-1251 bytes. The
// Russian locales also carry a decimal comma, which must not reach the numbers.
// A locale that is not installed (xx_XX) still names the terminal's set.
const Console kConsoles[] = {
    {"C", "LC_ALL=C", nullptr, "CP1251"},
#if defined(__GLIBC__)  // compiled with localedef for the test
    {"C.UTF-8", "LC_ALL=C.UTF-8", nullptr, "UTF-8"},
    {"en_US.UTF-8", "LC_ALL=en_US.UTF-8", nullptr, "UTF-8"},
    {"ru_RU.UTF-8", "LC_ALL=ru_RU.UTF-8", nullptr, "UTF-8"},
    {"ru_RU.CP1251", "LC_ALL=ru_RU.CP1251", nullptr, "CP1251"},
    {"ru_RU.KOI8-R", "LC_ALL=ru_RU.KOI8-R", nullptr, "KOI8-R"},
    {"ru_RU.IBM866", "LC_ALL=ru_RU.IBM866", nullptr, "IBM866"},
    {"ru_RU.ISO-8859-5", "LC_ALL=ru_RU.ISO-8859-5", nullptr, "ISO-8859-5"},
    {"missing.UTF-8", "LANG=xx_XX.UTF-8", nullptr, "UTF-8"},
    {"missing.KOI8-R", "LANG=xx_XX.KOI8-R", nullptr, "KOI8-R"},
    {"missing_time", "LC_CTYPE=ru_RU", "LC_TIME=xx_XX.UTF-8", "ISO-8859-5"},  // the type alone
    // Named sets the texts cannot go out in: not ASCII where ASCII is (a
    // byte-order mark and two bytes a letter; '+' as "+-"), or the letters
    // only approximated: Windows-1251 instead.
    {"missing_UTF_16", "LANG=xx_XX.UTF-16", nullptr, "CP1251"},
    {"missing_UTF_7", "LANG=xx_XX.UTF-7", nullptr, "CP1251"},
    {"missing_translit", "LANG=xx_XX.ISO-8859-1//TRANSLIT", nullptr, "CP1251"},
#endif
};

// How GoogleTest names a console in a case's parameter: ("two_by_two_seidel.txt", C).
void PrintTo(const Console& console, std::ostream* out) { *out << console.name; }

// The transcripts' file names.
std::vector<std::string> goldenFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ITERSOLVE_GOLDEN_DIR))
    if (entry.path().extension() == ".txt") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

class Golden : public testing::TestWithParam<std::tuple<std::string, Console>> {};

TEST_P(Golden, OutputMatchesByteForByte) {
  const auto& [name, console] = GetParam();
  std::string file = ITERSOLVE_GOLDEN_DIR;  // in steps: GCC 12 at -O2 warns, wrongly, of one expression
  file += "/";
  file += name;
  Transcript transcript;
  std::string problem;
  ASSERT_TRUE(parseTranscript(readFile(file), &transcript, &problem)) << file << ": " << problem;

  // A locale that failed to compile would fall back to C and hide the test.
  const std::string locale = std::string(console.locale).substr(std::string(console.locale).find('=') + 1);
  const std::filesystem::path compiled = std::filesystem::path(ITERSOLVE_LOCALES) / locale;
  if (locale != "C" && locale.rfind("xx_XX", 0) != 0) {
    ASSERT_TRUE(std::filesystem::exists(compiled / "LC_CTYPE")) << compiled << " is missing";
  }

  const Target target = programUnderTest(ITERSOLVE_BINARY);
  if (transcript.posixOnly && target.windows) GTEST_SKIP() << "the Windows exe writes otherwise: windows_exe_test";
  std::vector<std::string> settings = localeSettings(console.locale);
  if (console.also) settings.push_back(console.also);
  Target withArgs = target;
  if (!transcript.args.empty()) withArgs.command += " " + transcript.args;
  ProgramRun run = runTarget(withArgs, transcript.input, settings);
  SCOPED_TRACE(transcript.about);
  EXPECT_EQ(run.output, expectedText(target, transcript.output, console.charset));
  EXPECT_EQ(run.error, expectedText(target, transcript.error, console.charset));
  EXPECT_EQ(run.status, transcript.status);
}

// Every line of words the program writes fits an 80-column console, as the
// texts of --help, --details and --reorder are laid out to: in each
// transcript, a line of two Cyrillic letters or more that holds nothing typed
// has at most 79 characters. Rows of numbers and the first pass's formulas
// may be longer; a console wraps them between numbers.
TEST(GoldenLines, WordsFitEightyColumns) {
  for (const std::string& name : goldenFiles()) {
    std::string file = ITERSOLVE_GOLDEN_DIR;
    file += "/";
    file += name;
    const std::string text = readFile(file);
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
      end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      if (line.rfind('#', 0) == 0 || line.find("\u00AB") != std::string::npos) continue;  // a header, or «typed»
      int columns = 0, cyrillic = 0;
      for (const unsigned char c : line) {
        if ((c & 0xC0) != 0x80) columns++;      // a UTF-8 character's first byte
        if (c == 0xD0 || c == 0xD1) cyrillic++;  // the first byte of a Cyrillic letter
      }
      EXPECT_FALSE(cyrillic >= 2 && columns > 79) << name << ": " << columns << " columns: " << line;
    }
  }
}

std::string caseName(const testing::TestParamInfo<Golden::ParamType>& info) {
  std::string name = std::filesystem::path(std::get<0>(info.param)).stem().string() + "_" +
                     std::get<1>(info.param).name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Transcripts, Golden,
                         testing::Combine(testing::ValuesIn(goldenFiles()),
                                          testing::ValuesIn(kConsoles)),
                         caseName);

}  // namespace
