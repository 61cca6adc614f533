// input_text_test.cpp: the answers' text as the words read it: UTF-16 in either byte order, and no-break spaces between numbers or in their digits.
#include "input_text.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "words.h"

namespace {

// The words read through InputText from bytes, as the dialogue reads them.
std::vector<std::string> wordsOf(const std::string& bytes) {
  std::stringbuf typed(bytes);
  std::streambuf* saved = std::cin.rdbuf(&typed);
  std::vector<std::string> words;
  {
    const InputText text(std::cin);
    char word[kWordCapacity];
    for (bool start = true; readWord(word, start); start = false) words.push_back(word);
  }
  std::cin.rdbuf(saved);
  return words;
}

// UTF-16 of an ASCII text, with or without its byte-order mark.
std::string utf16(const std::string& text, bool little, bool mark = true) {
  std::string bytes = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char c : text) bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
  return bytes;
}

const std::string kNbsp = "\xC2\xA0", kNarrow = "\xE2\x80\xAF", kFigure = "\xE2\x80\x87";

struct TextCase {
  const char* about;
  std::string bytes;
  std::vector<std::string> words;
};

const TextCase kTextCases[] = {
    {"UTF-16, little end first", utf16("2 0.001\r\n0.1 -4e-1\r\n", true), {"2", "0.001", "0.1", "-4e-1"}},
    {"UTF-16, big end first", utf16("2 0.001\r\n0.1 -4e-1\r\n", false), {"2", "0.001", "0.1", "-4e-1"}},
    {"UTF-16 without a mark, told by its NULs", utf16("12 0.5\n", true, false), {"12", "0.5"}},
    {"UTF-16 without a mark, big end first", utf16("12 0.5\n", false, false), {"12", "0.5"}},
    // Beyond ASCII, UTF-16 comes as UTF-8: Cyrillic, a minus sign, a pair of
    // surrogates; a half of a pair alone and an odd last byte as U+FFFD.
    {"UTF-16 beyond ASCII", std::string("\xFF\xFE\x16\x04 \0\x12\x22\x31\0 \0\x3D\xD8\x00\xDE", 16),
     {"\xD0\x96", "\xE2\x88\x92" "1", "\xF0\x9F\x98\x80"}},
    {"UTF-16 halves and an odd byte", std::string("\xFF\xFE\x00\xD8\x31\0 \0\x00\xDC \0\x32", 13),
     {"\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"}},
    // A NUL beside the first ASCII byte but not beside the next is no UTF-16:
    // the bytes are read as they are, and the word is refused.
    {"a NUL in the first word", std::string("1\0" "9 2", 5), {"", "2"}},
    {"bytes as they are", "\xFF\xFD 0,5 \xE2\x80\x93" "1", {"\xFF\xFD", "0,5", "\xE2\x80\x93" "1"}},
    // No-break spaces between numbers part them, as a plain space does.
    {"no-break spaces between numbers",
     "0.4" + kNbsp + "0.1" + kNarrow + "-0.08" + kFigure + "4" + kNbsp + "0.24",
     {"0.4", "0.1", "-0.08", "4", "0.24"}},
    {"a no-break space after a word or at its start", "x" + kNbsp + kNbsp + "12" + kNbsp, {"x", "12"}},
    // In digits grouped by threes they are thousands, kept in one word.
    {"digits grouped by threes", "1" + kNbsp + "000" + kNbsp + "000,5 -12" + kNarrow + "345",
     {"1" + kNbsp + "000" + kNbsp + "000,5", "-12" + kNarrow + "345"}},
    {"not three digits after it", "12" + kNbsp + "34 12" + kNbsp + "3456 1234" + kNbsp + "567",
     {"12", "34", "12", "3456", "1234", "567"}},
    {"a group after a point is none", "0.5" + kNbsp + "100", {"0.5", "100"}},
    {"a group at the end of the input", "7" + kNbsp + "125", {"7" + kNbsp + "125"}},
    {"a group's space, then a space", "7" + kNbsp + "12" + kNbsp + "500", {"7", "12" + kNbsp + "500"}},
    {"UTF-8 starts that are no space", "\xC2\xA1 \xE2\x80\x90 \xE2\x82\xAC", {"\xC2\xA1", "\xE2\x80\x90", "\xE2\x82\xAC"}},
};

TEST(InputText, WordsAsTheTextGivesThem) {
  for (const TextCase& c : kTextCases) EXPECT_EQ(wordsOf(c.bytes), c.words) << c.about;
}

// Reading ahead to tell a group never reads past the first character that is
// no digit: a line typed at a terminal is used as it stands, and the next
// line is not waited for.
TEST(InputText, ReadsAheadNoFurtherThanTheLine) {
  std::stringbuf typed("3" + kNbsp + "\n" + "rest");
  std::streambuf* saved = std::cin.rdbuf(&typed);
  {
    const InputText text(std::cin);
    char word[kWordCapacity];
    ASSERT_TRUE(readWord(word, true));
    EXPECT_STREQ(word, "3");
  }
  EXPECT_EQ(typed.sgetc(), 'r');  // the line's end was read to tell the space, and nothing after it
  std::cin.rdbuf(saved);
}

}  // namespace
