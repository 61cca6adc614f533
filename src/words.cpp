// words.cpp: the answers' words, byte by byte, with the byte-order mark a file may open with, and whether a read failed.
#include "words.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "output.h"

namespace {

// The white space of formatted input in the classic locale, whatever the
// user's locale says of other bytes.
bool isWordSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkLength = 3;

}  // namespace

// Byte by byte, stopping at the white space after the word: a terminal user's
// line is used as soon as it is typed, and the words after a refused one stay
// for the next items.
bool readWord(char (&word)[kWordCapacity], bool inputStart) {
  flushOutput();
  if (outputFailed()) return false;
  std::streambuf* in = std::cin.rdbuf();
  using Traits = std::char_traits<char>;
  Traits::int_type c = in->sbumpc();
  while (c != Traits::eof() && isWordSpace(c)) {
    inputStart = false;  // the mark counts only as the very first bytes
    c = in->sbumpc();
  }
  if (c == Traits::eof()) return false;
  int length = 0;
  bool refused = false;  // too long, or a NUL byte that would cut the word short
  bool marked = false;   // the mark opened the input, and is dropped
  while (c != Traits::eof() && !isWordSpace(c)) {
    if (c == 0 || length == kWordCapacity - 1) refused = true;
    else word[length++] = Traits::to_char_type(c);
    // The mark is no part of the word, nor of its length.
    if (inputStart && !marked && length == kByteOrderMarkLength &&
        std::memcmp(word, kByteOrderMark, kByteOrderMarkLength) == 0) {
      marked = true;
      length = 0;
    }
    c = in->sbumpc();
  }
  if (c == Traits::eof() && std::ferror(stdin)) return false;  // a read error cut the word
  if (marked && length == 0 && !refused) return readWord(word);  // white space after the mark
  if (refused) length = 0;  // the empty word is refused by every item
  word[length] = '\0';
  return true;
}

// The C library's stream keeps the error of a failed read; std::cin reads
// through it.
bool inputFailed() { return !outputFailed() && std::ferror(stdin) != 0; }
