// console_test.cpp: numbers come out as formatted stream output writes them,
// whatever the locale, on every platform.
#include "console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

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

TEST(FormatReal, AsTheStreamWritesIt) {
  char digits[kNumberCapacity];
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
  char digits[kNumberCapacity];
  for (PassCount value : values) {
    std::ostringstream out;
    out << value;
    formatInteger(value, digits);
    EXPECT_EQ(digits, out.str());
  }
}

}  // namespace
