// golden_test.cpp: every golden transcript, run by the real binary under each
// console character set and compared byte for byte. Under ITERSOLVE_TARGET the
// binary is another build's (see run_program.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "run_program.h"
#include "transcript.h"

namespace {

struct Console {
  const char* locale;
  const char* charset;  // what the texts must arrive in
};

// The C locale cannot hold Cyrillic: it keeps the Windows-1251 bytes. The
// Russian locales also carry a decimal comma, which must not reach the numbers.
const Console kConsoles[] = {
    {"C", "CP1251"},
#if defined(__GLIBC__)  // compiled with localedef for the test
    {"C.UTF-8", "UTF-8"},
    {"en_US.UTF-8", "UTF-8"},
    {"ru_RU.UTF-8", "UTF-8"},
    {"ru_RU.CP1251", "CP1251"},
    {"ru_RU.KOI8-R", "KOI8-R"},
    {"ru_RU.IBM866", "IBM866"},
    {"ru_RU.ISO-8859-5", "ISO-8859-5"},
#endif
};

std::vector<std::string> goldenFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ITERSOLVE_GOLDEN_DIR))
    if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

class Golden : public testing::TestWithParam<std::tuple<std::string, Console>> {};

TEST_P(Golden, OutputMatchesByteForByte) {
  const auto& [file, console] = GetParam();
  Transcript transcript;
  std::string problem;
  ASSERT_TRUE(parseTranscript(readFile(file), &transcript, &problem)) << file << ": " << problem;

  // A locale that failed to compile would fall back to C and hide the test.
  const std::filesystem::path compiled = std::filesystem::path(ITERSOLVE_LOCALES) / console.locale;
  if (std::string(console.locale) != "C") {
    ASSERT_TRUE(std::filesystem::exists(compiled / "LC_CTYPE")) << compiled << " is missing";
  }

  const Target target = programUnderTest(ITERSOLVE_BINARY);
  ProgramRun run = runTarget(target, transcript.input,
                              {std::string("LC_ALL=") + console.locale,
                               std::string("LOCPATH=") + ITERSOLVE_LOCALES});
  SCOPED_TRACE(transcript.about);
  EXPECT_EQ(run.output, expectedText(target, transcript.output, console.charset));
  EXPECT_EQ(run.error, expectedText(target, transcript.error, console.charset));
  EXPECT_EQ(run.status, transcript.status);
}

std::string caseName(const testing::TestParamInfo<Golden::ParamType>& info) {
  std::string name = std::filesystem::path(std::get<0>(info.param)).stem().string() + "_" +
                     std::get<1>(info.param).locale;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Transcripts, Golden,
                         testing::Combine(testing::ValuesIn(goldenFiles()),
                                          testing::ValuesIn(kConsoles)),
                         caseName);

}  // namespace
