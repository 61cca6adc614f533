// numbers_test.cpp: which words each item accepts, and the value it takes from them.
#include "numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct IntegerCase {
  const char* word;
  bool accepted;
  int value;
};

const IntegerCase kIntegerCases[] = {
    {"3", true, 3},          {"+3", true, 3},          {"-3", true, -3},
    {"007", true, 7},        {"0", true, 0},           {"2147483647", true, 2147483647},
    {"-2147483648", true, -2147483647 - 1},
    {"2147483648", false, 0}, {"99999999999", false, 0}, {"2.5", false, 0},
    {"1,5", false, 0},       {"0x1", false, 0},        {"1e5", false, 0},
    {"abc", false, 0},       {"", false, 0},           {"+", false, 0},
    {"-", false, 0},         {"+-1", false, 0},        {"--1", false, 0},
    {"3x", false, 0},        {" 3", false, 0},
};

TEST(ParseInteger, WholeWordWithin32Bits) {
  for (const IntegerCase& c : kIntegerCases) {
    int value = 0;
    EXPECT_EQ(parseInteger(c.word, &value), c.accepted) << '"' << c.word << '"';
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.word;
    }
  }
}

struct RealCase {
  const char* word;
  bool accepted;
  double value;
};

const RealCase kRealCases[] = {
    {"0.5", true, 0.5},       {"-0.5", true, -0.5},     {"+0.5", true, 0.5},
    {".5", true, 0.5},        {"5.", true, 5},          {"7", true, 7},
    {"1e-3", true, 0.001},    {"1E+3", true, 1000},     {"-2.5e2", true, -250},
    {"0.123456789", true, 0.123456789},
    {"1e-310", true, 1e-310},  // subnormal, still a value
    {"1.7976931348623157e308", true, 1.7976931348623157e308},
    // The edges of the range: what rounds to the largest double or to the
    // least subnormal is taken; what rounds past them, to inf or to 0, is not.
    {"1.797693134862315807e308", true, 1.7976931348623157e308},
    {"1.797693134862315808e308", false, 0},   {"-1.797693134862315808e308", false, 0},
    {"4.9406564584124654e-324", true, 4.9406564584124654e-324},
    {"2.4703282292062328e-324", true, 4.9406564584124654e-324},
    {"2.4703282292062327e-324", false, 0},    {"-2.4703282292062327e-324", false, 0},
    // A zero is no underflow, whatever its exponent; its sign is kept.
    {"0", true, 0.0},         {"-0", true, -0.0},       {"0e-999", true, 0.0},
    {"-0.0e999", true, -0.0}, {"+0", true, 0.0},       {"+.5", true, 0.5},
    {"1e999", false, 0},      {"-1e999", false, 0},     {"1e-999", false, 0},
    {"1,5", false, 0},        {"0x1", false, 0},        {"0x1p3", false, 0},
    {"1.5x", false, 0},       {"abc", false, 0},        {"inf", false, 0},
    {"nan", false, 0},        {"-infinity", false, 0},  {".", false, 0},
    {"e5", false, 0},         {"1e", false, 0},         {"1e+", false, 0},
    {"1..2", false, 0},       {"+-1", false, 0},        {"", false, 0},
};

TEST(ParseReal, WholeWordFiniteDecimal) {
  for (const RealCase& c : kRealCases) {
    double value = 0;
    EXPECT_EQ(parseReal(c.word, &value), c.accepted) << '"' << c.word << '"';
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.word;
      EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.word;
    }
  }
}

struct ItemCase {
  const char* word;
  bool size, precision, method;  // accepted as each item
};

const ItemCase kItemCases[] = {
    {"10", true, false, true},      {"11", false, false, true},   {"0", true, false, true},
    {"-4", true, false, true},      {"1", true, true, true},      {"0.1", false, true, false},
    {"1e-9", false, true, false},   {"0.000000001", false, true, false},
    {"1e-10", false, false, false}, {"0.005", false, false, false}, {"2", true, false, true},
    {"-0.1", false, false, false},  {"0.0", false, false, false},  {"7", true, false, true},
};

TEST(AcceptItem, SizePrecisionAndMethod) {
  for (const ItemCase& c : kItemCases) {
    int size = 0, method = 0;
    double eps = 0;
    EXPECT_EQ(acceptSize(c.word, &size), c.size) << c.word;
    EXPECT_EQ(acceptPrecision(c.word, &eps), c.precision) << c.word;
    EXPECT_EQ(acceptMethod(c.word, &method), c.method) << c.word;
  }
}

struct MendCase {
  const char* word;
  Misfit misfit;
  char32_t character;
  const char* mended;
};

// What numbers are not typed with, told in their order whatever their order
// in the word, and the word as it is typed in ASCII.
const MendCase kMendCases[] = {
    {"0,45", Misfit::Comma, ',', "0.45"},
    {"1,5,5", Misfit::None, 0, "1,5,5"},  // two commas: kept
    {"\xE2\x88\x92" "0.5", Misfit::Dash, 0x2212, "-0.5"},
    {"\xE2\x80\x93" "2", Misfit::Dash, 0x2013, "-2"},
    {"\xE2\x80\x94" "2e-3", Misfit::Dash, 0x2014, "-2e-3"},
    {"1e\xEF\xBC\x8D" "3", Misfit::Dash, 0xFF0D, "1e-3"},
    {"1\xC2\xA0" "000", Misfit::NoBreakSpace, 0xA0, "1000"},
    {"\xE2\x88\x92" "1\xE2\x80\xAF" "000,5", Misfit::NoBreakSpace, 0x202F, "-1000.5"},
    {"\xE2\x80\x87" "7", Misfit::NoBreakSpace, 0x2007, "7"},
    {"0.5", Misfit::None, 0, "0.5"},
    {"\xD0\x96\xE2\x80", Misfit::None, 0, "\xD0\x96\xE2\x80"},  // other UTF-8, and a cut sequence, as they are
    {"", Misfit::None, 0, ""},
};

TEST(MendedNumber, AsTypedInAscii) {
  for (const MendCase& c : kMendCases) {
    const Mended mended = mendedNumber(c.word);
    EXPECT_EQ(mended.misfit, c.misfit) << c.word;
    if (c.misfit != Misfit::None) {
      EXPECT_EQ(mended.character, c.character) << c.word;
    }
    EXPECT_STREQ(mended.word, c.mended) << c.word;
  }
}

}  // namespace
