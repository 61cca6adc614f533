// words_test.cpp: the words the answers are split into, and the byte-order mark a file opens with.
#include "words.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Words come off the stream one at a time; only ASCII white space separates
// them, and a word too long to keep, or holding a NUL byte, comes back empty.
TEST(ReadWord, SplitsOnWhiteSpaceOnly) {
  const std::string overlong(kWordCapacity + 10, '7');
  std::stringbuf typed(" 12\t-3.5\r\n\v\f0,1\2402 " + overlong + " 1" + std::string(1, '\0') +
                       "9 \357\273\2775 last");
  std::streambuf* saved = std::cin.rdbuf(&typed);
  const char* expected[] = {"12", "-3.5", "0,1\2402", "", "", "\357\273\2775", "last"};
  char word[kWordCapacity];
  for (const char* want : expected) {
    ASSERT_TRUE(readWord(word));
    EXPECT_STREQ(word, want);
  }
  EXPECT_FALSE(readWord(word));
  std::cin.rdbuf(saved);
}

// The longest word kept is kWordCapacity - 1 = 1023 bytes, at the end of
// the input too; a byte more and it is read whole and refused, the word
// after it read as it is. Each case is a word of that many digits, then
// " 5", then the word again, at the end of the input.
struct LengthCase {
  int length;
  bool kept;
};

const LengthCase kLengthCases[] = {
    {1, true}, {1022, true}, {1023, true}, {1024, false}, {1025, false}, {3 * kWordCapacity, false},
};

TEST(ReadWord, KeepsWordsUpTo1023Bytes) {
  for (const LengthCase& c : kLengthCases) {
    SCOPED_TRACE(c.length);
    const std::string digits(static_cast<size_t>(c.length), '7');
    std::stringbuf typed(digits + " 5\n" + digits);
    std::streambuf* saved = std::cin.rdbuf(&typed);
    char word[kWordCapacity];
    for (const std::string& want : {c.kept ? digits : "", std::string("5"), c.kept ? digits : ""}) {
      ASSERT_TRUE(readWord(word));
      EXPECT_EQ(word, want);
    }
    EXPECT_FALSE(readWord(word));
    std::cin.rdbuf(saved);
  }
}

struct StartCase {
  std::string input;
  std::string first;  // the first word, read at the start of input
};

// A byte-order mark (EF BB BF, here in octal) is skipped only as the very
// first bytes, and only whole.
const StartCase kStartCases[] = {
    {"\357\273\2772 x", "2"},
    {"\357\273\277 \n2 x", "2"},
    {" \357\273\2772 x", "\357\273\2772"},
    {"\357\2732 x", "\357\2732"},
    {"\357\273\277\357\273\2772 x", "\357\273\2772"},
    {"2 x", "2"},
    // The mark is no part of the word: the longest kept after it is 1023 bytes too.
    {"\357\273\277" + std::string(1023, '7') + " x", std::string(1023, '7')},
    {"\357\273\277" + std::string(1024, '7') + " x", ""},
};

TEST(ReadWord, SkipsOneByteOrderMarkAtTheStart) {
  for (const StartCase& c : kStartCases) {
    std::stringbuf typed(c.input);
    std::streambuf* saved = std::cin.rdbuf(&typed);
    char word[kWordCapacity];
    ASSERT_TRUE(readWord(word, true)) << c.input;
    EXPECT_EQ(word, c.first) << c.input;
    ASSERT_TRUE(readWord(word, true));  // what follows is read as it is
    EXPECT_STREQ(word, "x");
    std::cin.rdbuf(saved);
  }
}

}  // namespace
