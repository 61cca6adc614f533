// input_text.cpp: the answers as text for the words: UTF-16 read as UTF-8, and a no-break space between numbers read as a space.
#include "input_text.h"

#include <iostream>

namespace {

using Piece = InputText::Piece;
using Traits = std::char_traits<char>;

constexpr char32_t kReplacement = 0xFFFD;  // for a half of a surrogate pair, or an odd last byte

bool isNoBreakSpace(char32_t point) { return point == 0xA0 || point == 0x202F || point == 0x2007; }

bool isDigit(char32_t point) { return point >= '0' && point <= '9'; }

bool isWordSpace(char32_t point) {
  return point == ' ' || point == '\t' || point == '\n' || point == '\v' || point == '\f' || point == '\r';
}

Piece ended() { return {{}, 0, 0}; }

Piece raw(int byte) { return {{static_cast<char>(byte)}, 1, byte < 0x80 ? static_cast<char32_t>(byte) : InputText::kRawByte}; }

// The character in UTF-8.
Piece encoded(char32_t point) {
  Piece piece = {{}, 0, point};
  auto put = [&](unsigned value) { piece.bytes[piece.length++] = static_cast<char>(value); };
  if (point < 0x80) {
    put(point);
  } else if (point < 0x800) {
    put(0xC0 | (point >> 6));
    put(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    put(0xE0 | (point >> 12));
    put(0x80 | ((point >> 6) & 0x3F));
    put(0x80 | (point & 0x3F));
  } else {
    put(0xF0 | (point >> 18));
    put(0x80 | ((point >> 12) & 0x3F));
    put(0x80 | ((point >> 6) & 0x3F));
    put(0x80 | (point & 0x3F));
  }
  return piece;
}

// The next byte of bytes when it is expected, taken; -1 otherwise, left.
int taken(std::streambuf* bytes, int expected) {
  if (bytes->sgetc() != expected) return -1;
  return bytes->sbumpc();
}

// A no-break space in UTF-8 (C2 A0, E2 80 AF, E2 80 87) that starts with
// first, or first as a byte of its own. Only a byte known to follow is
// taken, so nothing read is ever put back.
Piece fromBytes(std::streambuf* bytes, int first) {
  if (first == 0xC2 && taken(bytes, 0xA0) >= 0) return encoded(0xA0);
  if (first != 0xE2 || taken(bytes, 0x80) < 0) return raw(first);
  if (taken(bytes, 0xAF) >= 0) return encoded(0x202F);
  if (taken(bytes, 0x87) >= 0) return encoded(0x2007);
  Piece two = raw(first);  // E2 80 and something else: both bytes as they are
  two.bytes[two.length++] = static_cast<char>(0x80);
  two.point = InputText::kRawByte;
  return two;
}

// One UTF-16 unit, or -1 at the end; an odd last byte is a unit of its own.
long unitFrom(std::streambuf* bytes, bool little) {
  const int a = bytes->sbumpc();
  if (a == Traits::eof()) return -1;
  const int b = bytes->sbumpc();
  if (b == Traits::eof()) return kReplacement;
  return little ? a | b << 8 : a << 8 | b;
}

}  // namespace

InputText::InputText(std::istream& in) : in_(in), bytes_(in.rdbuf(this)) {}

InputText::~InputText() { in_.rdbuf(bytes_); }

// The first bytes tell UTF-16: by its byte-order mark, which is then
// dropped; or, without one, by two ASCII characters each beside a NUL byte
// (2, NUL, line end, NUL), which no answers in bytes begin with: a word
// holding a NUL is refused. Bytes read to tell are read again as bytes.
InputText::Piece InputText::decode() {
  if (encoding_ == Encoding::Unknown) {
    const int first = bytes_->sbumpc();
    encoding_ = Encoding::Bytes;
    if (first == Traits::eof()) return ended();
    if (first == 0xFF && taken(bytes_, 0xFE) >= 0) {
      encoding_ = Encoding::Utf16Little;
    } else if (first == 0xFE && taken(bytes_, 0xFF) >= 0) {
      encoding_ = Encoding::Utf16Big;
    } else if (first < 0x80 && bytes_->sgetc() != Traits::eof() && (first == 0) != (bytes_->sgetc() == 0)) {
      const int second = bytes_->sbumpc(), third = bytes_->sbumpc(), fourth = bytes_->sgetc();
      const auto ascii = [](int a, int b) { return a == 0 && b > 0 && b < 0x80; };
      if (third != Traits::eof() && fourth != Traits::eof() &&
          (ascii(second, first) ? ascii(fourth, third) : ascii(first, second) && ascii(third, fourth))) {
        bytes_->sbumpc();
        encoding_ = ascii(second, first) ? Encoding::Utf16Little : Encoding::Utf16Big;
        ahead_[aheadCount_++] = encoded(static_cast<char32_t>(second == 0 ? third : fourth));
        return encoded(static_cast<char32_t>(second == 0 ? first : second));
      }
      ahead_[aheadCount_++] = raw(second);
      if (third != Traits::eof()) ahead_[aheadCount_++] = fromBytes(bytes_, third);
      return raw(first);
    } else {
      return fromBytes(bytes_, first);
    }
  }
  if (encoding_ == Encoding::Bytes) {
    const int byte = bytes_->sbumpc();
    return byte == Traits::eof() ? ended() : fromBytes(bytes_, byte);
  }
  const bool little = encoding_ == Encoding::Utf16Little;
  const long unit = unitFrom(bytes_, little);
  if (unit < 0) return ended();
  if (unit < 0xD800 || unit > 0xDFFF) return encoded(static_cast<char32_t>(unit));
  if (unit > 0xDBFF) return encoded(kReplacement);  // a low half alone
  // A high half and its low one; a unit that is no low half is lost with it.
  const long low = unitFrom(bytes_, little);
  if (low < 0xDC00 || low > 0xDFFF) return encoded(kReplacement);
  return encoded(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00));
}

// The pieces read ahead first, in order.
InputText::Piece InputText::next() {
  if (aheadCount_ == 0) return decode();
  const Piece piece = ahead_[0];
  for (int i = 1; i < aheadCount_; i++) ahead_[i - 1] = ahead_[i];
  aheadCount_--;
  return piece;
}

// One character at a time, as the words read byte by byte: nothing is read
// before it is needed, beyond the three digits and one character after a
// space that may group digits, all on its line.
InputText::int_type InputText::underflow() {
  Piece piece = next();
  if (piece.length == 0) return Traits::eof();
  if (isNoBreakSpace(piece.point)) {
    const Grouping& g = grouping_;
    bool groups = g.digits >= 1 && (g.grouped ? g.digits == 3 : g.digits <= 3);
    // Ahead up to the first character that is no digit, four at most.
    int digitsAhead = 0;
    while (groups && digitsAhead < 4) {
      if (digitsAhead == aheadCount_) ahead_[aheadCount_++] = decode();
      if (!isDigit(ahead_[digitsAhead].point)) break;
      digitsAhead++;
    }
    groups = groups && digitsAhead == 3;
    if (groups) {
      grouping_ = {0, true, false};
    } else {
      piece = encoded(' ');
      grouping_ = {0, false, true};
    }
  } else if (isWordSpace(piece.point)) {
    grouping_ = {0, false, true};
  } else if ((piece.point == '-' || piece.point == '+') && grouping_.signFree) {
    grouping_.signFree = false;
  } else if (isDigit(piece.point) && grouping_.digits >= 0) {
    grouping_.digits++;
    grouping_.signFree = false;
  } else {
    grouping_.digits = -1;
    grouping_.signFree = false;
  }
  for (int i = 0; i < piece.length; i++) out_[i] = piece.bytes[i];
  setg(out_, out_, out_ + piece.length);
  return Traits::to_int_type(out_[0]);
}
