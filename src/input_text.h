// input_text.h: the answers as text for the words: UTF-16 read as UTF-8, and a no-break space between numbers read as a space.
#pragma once

#include <iosfwd>
#include <streambuf>

// A no-break space (U+00A0, U+202F, U+2007) is read as white space, so that
// a system pasted from a PDF or Word with them between its numbers gives
// each number to its own item and no later answer moves up. Where it groups
// digits by threes, as Russian typography and a Russian spreadsheet write
// thousands (1 000 000,5), it stays in the word: that word is one number,
// refused whole with a reason (numbers.h), and no later answer moves either.
// The group is a head of one to three digits after an optional sign, or a
// group of three, then the space, then exactly three digits and no fourth.
// A UTF-16 input (a byte-order mark first, either order: Notepad's «Юникод»,
// PowerShell 5's >) is read as the same text in UTF-8; other input as its
// bytes, in which these spaces are found in their UTF-8 forms.
class InputText : public std::streambuf {
 public:
  // While it lives, in reads its answers through it.
  explicit InputText(std::istream& in);
  ~InputText() override;
  InputText(const InputText&) = delete;
  InputText& operator=(const InputText&) = delete;

  // One character of the input: its bytes as the words get them, and what
  // the reading of spaces needs to know of it.
  struct Piece {
    char bytes[4];
    int length;  // 0 at the end of the input
    char32_t point;  // the code point, or kRawByte for a byte that is no character of a known form
  };
  static constexpr char32_t kRawByte = 0xFFFFFFFF;

 protected:
  int_type underflow() override;

 private:
  // What the words so far say of a space that comes now: whether it may
  // group digits.
  struct Grouping {
    int digits;      // digits since the word's start or its last group; -1 once anything else came
    bool grouped;    // a group of three came before them
    bool signFree;   // a sign may still come (the word's start)
  };
  enum class Encoding { Unknown, Bytes, Utf16Little, Utf16Big };

  Piece next();
  Piece decode();

  std::istream& in_;
  std::streambuf* bytes_;
  Encoding encoding_ = Encoding::Unknown;
  Grouping grouping_ = {0, false, true};
  Piece ahead_[4];  // pieces read ahead to tell a group, oldest first
  int aheadCount_ = 0;
  char out_[4];
};
