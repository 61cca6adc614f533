// command_line_test.cpp: what each of the options' words sets, every name of a norm and of a start among them, and the words refused.
#include "options.h"

#include <getopt.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "output.h"
#include "streams.h"

namespace {

struct OptionsCase {
  std::vector<const char*> words;  // after the program's name
  int status;                      // kRunGoesOn, or the usage error's
  Norm norm = Norm::Frobenius;
  bool fromZero = false, details = false, axB = false, reorder = false;
  const char* named = nullptr;  // the word a refusal names, UTF-8
};

constexpr int kGoesOn = kRunGoesOn, kUsage = kStatusUsage;

const OptionsCase kOptionsCases[] = {
    {{}, kGoesOn},
    // The norms by their textbook letters and by their names elsewhere.
    {{"--norm=m"}, kGoesOn, Norm::Rows},
    {{"--norm=inf"}, kGoesOn, Norm::Rows},
    {{"--norm", "l"}, kGoesOn, Norm::Columns},
    {{"--norm=1"}, kGoesOn, Norm::Columns},
    {{"--norm=k"}, kGoesOn, Norm::Frobenius},
    {{"--norm=fro"}, kGoesOn, Norm::Frobenius},
    {{"--norm=m", "--norm=k"}, kGoesOn, Norm::Frobenius},  // the last one counts
    {{"--no=l"}, kGoesOn, Norm::Columns},                 // shortened while unambiguous
    {{"--norm=M"}, kUsage},
    {{"--norm="}, kUsage},
    {{"--norm=mm"}, kUsage},
    {{"--norm"}, kUsage},
    // The start: 0, or B (of either case) as without the option.
    {{"--start=0"}, kGoesOn, Norm::Frobenius, true},
    {{"--start=B"}, kGoesOn},
    {{"--start=b"}, kGoesOn},
    {{"--start=0", "--start=B"}, kGoesOn},
    {{"--st", "0"}, kGoesOn, Norm::Frobenius, true},
    {{"--start=00"}, kUsage},
    {{"--start="}, kUsage},
    {{"--start=1"}, kUsage},
    // The flags, each with --ax-b where it needs it.
    {{"--details"}, kGoesOn, Norm::Frobenius, false, true},
    {{"--det"}, kGoesOn, Norm::Frobenius, false, true},
    {{"--details=1"}, kUsage},
    {{"--ax-b", "--reorder"}, kGoesOn, Norm::Frobenius, false, false, true, true},
    {{"--reorder", "--ax-b"}, kGoesOn, Norm::Frobenius, false, false, true, true},
    {{"--reorder"}, kUsage},
    {{"--ax-b", "--norm=l", "--start=0", "--details"}, kGoesOn, Norm::Columns, true, true, true},
    // A letter outside ASCII (-т, two bytes of UTF-8) is named whole, not by
    // its first byte.
    {{"-\xD1\x82"}, kUsage, Norm::Frobenius, false, false, false, false, "-\xD1\x82"},
    {{"-\xD1\x82x"}, kUsage, Norm::Frobenius, false, false, false, false, "-\xD1\x82x"},
};

// ": word" and the line end, as this build writes a message's subject (on
// Windows in the console's code page).
std::string namedAtTheEnd(const char* word) {
  Capture out, err;
  {
    StandardStreams streams(std::cin.rdbuf(), &out, &err);
    writeMessage({.text = "", .subject = word});
  }
  return ": " + err.text.substr(std::strlen("itersolve: "));  // the subject and the line end
}

TEST(ReadOptions, EachWordSetsItsOptionOrIsRefused) {
  for (const OptionsCase& c : kOptionsCases) {
    std::vector<std::string> words = {"itersolve"};
    for (const char* word : c.words) words.push_back(word);
    std::string about;
    for (const std::string& word : words) about += word + " ";
    SCOPED_TRACE(about);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Capture out, err;
    Options options;
    int status;
    {
      StandardStreams streams(std::cin.rdbuf(), &out, &err);
      optind = 0;  // getopt_long starts afresh
      status = readOptions(static_cast<int>(words.size()), argv.data(), &options);
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out.text, "");
    if (c.status != kGoesOn) {
      EXPECT_NE(err.text, "");  // the words of each message are transcripts'
      if (c.named) {
        EXPECT_NE(err.text.find(namedAtTheEnd(c.named)), std::string::npos) << err.text;
      }
      continue;
    }
    EXPECT_EQ(err.text, "");
    EXPECT_EQ(options.solving.norm, c.norm);
    EXPECT_EQ(options.solving.fromZero, c.fromZero);
    EXPECT_EQ(options.solving.details, c.details);
    EXPECT_EQ(options.axB, c.axB);
    EXPECT_EQ(options.reorder, c.reorder);
    EXPECT_EQ(options.input, nullptr);
    EXPECT_EQ(options.history, nullptr);
  }
}

}  // namespace
