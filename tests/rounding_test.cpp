// rounding_test.cpp: rounding to the precision's decimals, and counting those decimals.
#include "rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct RoundCase {
  double x, eps;
  double rounded;
  const char* printed;  // as the report shows it, six significant digits
};

const RoundCase kRoundCases[] = {
    {2.5, 1, 3, "3"},                // a tie goes toward plus infinity
    {-2.5, 1, -2, "-2"},
    {-0.125, 0.01, -0.12, "-0.12"},  // the guide's example: not -0.13, as a school's rule gives
    {-1, 1, -1, "-1"},
    {-0.7, 1, -1, "-1"},
    {-2.7, 1, -3, "-3"},
    {-1.26, 0.1, -1.3, "-1.3"},
    {1.76451271, 0.001, 1.765, "1.765"},
    {-1.76451271, 0.001, -1.765, "-1.765"},
    {2.7995065, 0.001, 2.8, "2.8"},
    {1.005, 0.01, 1, "1"},           // 100 * 1.005 is 100.49999999999999
    {-0.04, 0.1, 0, "0"},            // no minus sign on the zero
    {543.21987, 0.0001, 543.2199, "543.22"},
    {1.23456789e-5, 1e-9, 1.2346e-5, "1.2346e-05"},
    // Past the 32-bit range of the scaled value: still rounded, in double.
    {3e9, 1, 3e9, "3e+09"},
    {12345.6789, 1e-9, 12345.6789, "12345.7"},
    {-5e12, 0.1, -5e12, "-5e+12"},
    // Past the range of the scaled value itself: whole already, kept as it is.
    {1.8e307, 0.1, 1.8e307, "1.8e+307"},
    {-1.8e307, 0.1, -1.8e307, "-1.8e+307"},
    {1e300, 1e-9, 1e300, "1e+300"},
    {1.7976931348623157e308, 1, 1.7976931348623157e308, "1.79769e+308"},
    {kInf, 0.01, kInf, "inf"},
    {-kInf, 0.01, -kInf, "-inf"},
};

TEST(RoundToPrecision, HalfUpToTheDecimalsOfEps) {
  for (const RoundCase& c : kRoundCases) {
    SCOPED_TRACE(testing::Message() << c.x << " at " << c.eps);
    const double rounded = roundToPrecision(c.x, c.eps);
    EXPECT_EQ(rounded, c.rounded);
    EXPECT_FALSE(std::signbit(rounded) && rounded == 0);
    std::ostringstream printed;
    printed << rounded;
    EXPECT_EQ(printed.str(), c.printed);
  }
}

TEST(RoundToPrecision, NanPassesThrough) {
  EXPECT_TRUE(std::isnan(roundToPrecision(std::nan(""), 0.1)));
}

TEST(RoundToPrecision, UnsupportedPrecisionLeavesTheValue) {
  EXPECT_EQ(roundToPrecision(1.23456, 0.005), 1.23456);
  EXPECT_EQ(roundToPrecision(1.23456, 0), 1.23456);
}

struct CountCase {
  double eps;
  int decimals;  // -1: not a supported precision
};

const CountCase kCountCases[] = {
    {1, 0},     {0.1, 1},  {0.01, 2},  {0.001, 3}, {1e-4, 4}, {1e-5, 5}, {1e-6, 6},
    {1e-7, 7},  {1e-8, 8}, {1e-9, 9},  {1e-10, -1}, {0, -1},  {-0.1, -1}, {-1, -1},
    {2, -1},    {10, -1},  {0.005, -1}, {0.2, -1}, {kInf, -1}, {std::nan(""), -1},
};

TEST(DecimalCount, OnlyDecimalPowersDownToTenToTheMinusNine) {
  for (const CountCase& c : kCountCases) EXPECT_EQ(decimalCount(c.eps), c.decimals) << c.eps;
}

}  // namespace
