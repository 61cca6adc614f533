// history_csv_test.cpp: the history's numbers in the forms CSV readers take, the same on every CPU.
#include "history_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct NumberCase {
  double value;
  const char* text;
};

const NumberCase kNumberCases[] = {
    {0.1, "0.1"},
    {-2.5e-300, "-2.5e-300"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    {INFINITY, "inf"},
    {-INFINITY, "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), "nan"},
    // x86's NaN of inf - inf carries the sign bit, which no reader needs.
    {-std::numeric_limits<double>::quiet_NaN(), "nan"},
};

TEST(HistoryNumber, FormsThatReadersTake) {
  for (const NumberCase& c : kNumberCases) {
    NumberText text;
    const int length = formatHistoryNumber(c.value, text);
    EXPECT_EQ(std::string(text, length), c.text);
    EXPECT_EQ(text[length], '\0');
  }
}

// The widest row fits its line: N = 10, each number at its longest.
TEST(HistoryRow, WidestFits) {
  double X[kCapacity];
  for (double& x : X) x = -2.2250738585072014e-308;
  HistoryLine line;
  const int length = formatHistoryRow(9223372036854775807LL, X, kCapacity, -1.7976931348623157e308, -4.9e-324, line);
  const std::string row(line, length);
  EXPECT_LT(length, kHistoryLineCapacity);
  EXPECT_TRUE(row.starts_with("9223372036854775807,-2.2250738585072014e-308,")) << row;
  EXPECT_TRUE(row.ends_with(",-2.2250738585072014e-308,-1.7976931348623157e+308,-5e-324\n")) << row;
}

}  // namespace
