// format_test.cpp: numbers come out as formatted stream output writes them,
// whatever the locale, on every platform; the history's reals read back
// exactly; counts and times as the progress line shows them.
#include "format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string streamed(double value) {
  std::ostringstream out;  // the classic locale, default state
  out << value;
  return out.str();
}

const double kReals[] = {
    0, -0.0, 1, -1, 0.5, 0.6000000000000001, 0.46904157598234303, 0.123456789, 1.765, 543.2199,
    1e-5, 1.2346e-5, 3e-17, 1e5, 123456, 1234567, 5499995.5, 1e100, 1.8e307, -1.8e307,
    1.7976931348623157e308, 4.9e-324, 2.2250738585072014e-308, 0.0001, 0.00001, 999999.5,
    9999995, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
};

// A NaN's sign is the CPU's, not the system's: each is written alike.
TEST(FormatReal, NanWithoutTheSignOfTheCpu) {
  NumberText digits;
  for (double nan : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
    formatReal(nan, digits);
    EXPECT_STREQ(digits, "nan");
  }
}

TEST(FormatReal, AsTheStreamWritesIt) {
  NumberText digits;
  for (double value : kReals) {
    const int length = formatReal(value, digits);
    EXPECT_EQ(length, static_cast<int>(std::strlen(digits)));
    EXPECT_EQ(digits, streamed(value)) << value;
  }
  // Values of every magnitude, and values on the six-digit rounding edges.
  std::mt19937_64 random(1251);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-320, 307);
  for (int k = 0; k < 20000; k++) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    formatReal(value, digits);
    ASSERT_EQ(digits, streamed(value)) << value;
    const double edge = std::round(value * 1e5) / 1e5 + 0.5e-5;
    formatReal(edge, digits);
    ASSERT_EQ(digits, streamed(edge)) << edge;
  }
}

TEST(FormatInteger, AsTheStreamWritesIt) {
  const PassCount values[] = {0, 7, -1, 2147483647, 21886602, 30000000000000, -9223372036854775807};
  NumberText digits;
  for (PassCount value : values) {
    std::ostringstream out;
    out << value;
    formatInteger(value, digits);
    EXPECT_EQ(digits, out.str());
  }
}

// The fewest digits that read back to the same double, a full stop, and no
// more than the room: what a script checking a history bit for bit needs.
TEST(FormatShortest, ReadsBackBitForBit) {
  const struct {
    double value;
    const char* text;
  } kCases[] = {
      {0, "0"}, {-0.0, "-0"}, {1, "1"}, {0.1, "0.1"}, {1.765, "1.765"}, {0.30000000000000004, "0.30000000000000004"},
      {1e-5, "1e-05"}, {120000, "120000"}, {100000, "1e+05"}, {1e21, "1e+21"}, {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"}, {std::numeric_limits<double>::infinity(), "inf"},
  };
  NumberText text;
  for (const auto& c : kCases) {
    formatShortest(c.value, text);
    EXPECT_STREQ(text, c.text);
  }
  std::mt19937_64 random(23);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int k = 0; k < 20000; k++) {
    const std::uint64_t b = bits(random);
    double value;
    std::memcpy(&value, &b, sizeof value);
    if (!std::isfinite(value)) continue;
    const int length = formatShortest(value, text);
    ASSERT_LT(length, kNumberCapacity);
    double back;
    std::memcpy(&back, &b, sizeof back);
    ASSERT_EQ(std::strtod(text, nullptr), back) << text;
    ASSERT_EQ(std::strchr(text, ','), nullptr) << text;
  }
}

// The digits are the fewest that read back, and of those the closest to the
// value (ties to even, as %e rounds): held to printf's correctly rounded
// digits, over random doubles and over quarters and eighths above 2^48,
// where two candidates of the fewest digits can be equally close.
TEST(FormatShortest, FewestDigitsAndTheClosest) {
  std::mt19937_64 random(29);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::vector<double> values;
  for (int k = 0; k < 20000; k++) {
    const std::uint64_t b = bits(random);
    double value;
    std::memcpy(&value, &b, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
  }
  for (int e = 48; e <= 54; e++)
    for (int k = 0; k < 500; k++)
      for (const double part : {0.25, 0.5, 0.75, 0.125})
        values.push_back(std::ldexp(1.0, e) + static_cast<double>(bits(random) % (1u << 30)) + part);
  NumberText text;
  for (const double value : values) {
    formatShortest(value, text);
    // A whole number is written with all its digits, exactly, where that is shortest.
    if (std::strpbrk(text, ".e") == nullptr) continue;
    // The significant digits: no sign, point or exponent, no leading or trailing zero.
    std::string digits;
    for (const char* c = text; *c != '\0' && *c != 'e'; c++)
      if (*c >= '0' && *c <= '9') digits += *c;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    digits.erase(std::max<size_t>(digits.find_last_not_of('0') + 1, 1));
    const int count = static_cast<int>(digits.size());
    char rounded[40];
    std::snprintf(rounded, sizeof rounded, "%.*e", count - 1, value);
    std::string printed;
    for (const char* c = rounded; *c != 'e'; c++)
      if (*c >= '0' && *c <= '9') printed += *c;
    ASSERT_EQ(digits, printed.substr(0, digits.size())) << text << " against " << rounded;
    if (count > 1 && value != 0) {
      std::snprintf(rounded, sizeof rounded, "%.*e", count - 2, value);
      ASSERT_NE(std::strtod(rounded, nullptr), value) << text << ": " << rounded << " reads back too";
    }
  }
}

struct GroupCase {
  PassCount value;
  const char* text;
};

const GroupCase kGroupCases[] = {
    {0, "0"},           {7, "7"},
    {999, "999"},       {1000, "1 000"},
    {85180416, "85 180 416"},
    {123456789012, "123 456 789 012"},
    {-1234, "-1 234"},  {-123, "-123"},
    {9223372036854775807, "9 223 372 036 854 775 807"},
};

TEST(FormatGrouped, ThreesFromTheRight) {
  for (const GroupCase& c : kGroupCases) {
    GroupedText text;
    formatGrouped(c.value, text);
    EXPECT_STREQ(text, c.text);
  }
}

struct TimeCase {
  double seconds;
  const char* text;
};

const TimeCase kTimeCases[] = {
    {0.2, "≈ 1 с"},
    {4.4, "≈ 4 с"},
    {59.4, "≈ 59 с"},
    {60, "≈ 1 мин"},
    {754, "≈ 13 мин"},
    {3599, "≈ 60 мин"},
    {3600, "≈ 1 ч"},
    {18000, "≈ 5 ч"},
    {47 * 3600.0, "≈ 47 ч"},
    {2 * 86400.0, "≈ 2 сут"},
    {1e9, "≈ 11574 сут"},
    {100 * 365.25 * 86400 - 1, "≈ 36525 сут"},
    {100 * 365.25 * 86400, nullptr},  // a century: the caller's own words
    {1e300, nullptr},
    {INFINITY, nullptr},
    {NAN, nullptr},
};

TEST(FormatTimeLeft, UnitsFromSecondsToACentury) {
  for (const TimeCase& c : kTimeCases) {
    TimeText text = "untouched";
    EXPECT_EQ(formatTimeLeft(c.seconds, text), c.text != nullptr) << c.seconds;
    EXPECT_STREQ(text, c.text ? c.text : "untouched") << c.seconds;
  }
}

}  // namespace
