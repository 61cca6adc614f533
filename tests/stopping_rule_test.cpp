// stopping_rule_test.cpp: judging a pass on its change sum against the threshold is judging it on d.
#include "stopping_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// bound <= fl(sqrt(S)), the rule as written, for the doubles S at and around
// the threshold and far from it, for bounds of every size the passes meet
// (q = 0 gives +inf; an underflowed bound 0; subnormal ones).
TEST(StoppingRule, ThresholdOnTheSumIsTheRuleOnD) {
  std::vector<double> bounds = {0, 5e-324, 1e-320, 1e-310, 2.2250738585072014e-308, 1e-200, 1e-162,
                                1e-18, 1.0000010000297557e-15, 0.0011320071635561042, 1, 3.909866849383874,
                                1e100, 1.3407807929942596e154, 1.3407807929942597e154, 1e200,
                                std::numeric_limits<double>::max(), INFINITY};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> mantissa(1, 2);
  std::uniform_int_distribution<int> exponent(-1074, 1023);
  for (int k = 0; k < 2000; k++) bounds.push_back(std::ldexp(mantissa(random), exponent(random)));
  for (double bound : bounds) {
    const StoppingRule rule = stoppingRule(bound);
    SCOPED_TRACE(testing::Message() << "bound " << bound << ", threshold " << rule.threshold);
    double S = rule.threshold;
    for (int step = 0; step < 8; step++) S = std::nextafter(S, -INFINITY);
    for (int step = 0; step < 16; step++, S = std::nextafter(S, INFINITY)) {
      if (S < 0) continue;
      ASSERT_EQ(passGoesOn(rule, S), bound <= std::sqrt(S)) << "S " << S;
    }
    for (double far : {0.0, -0.0, rule.threshold / 4, rule.threshold * 4, double(INFINITY), double(NAN)})
      ASSERT_EQ(passGoesOn(rule, far), bound <= std::sqrt(far)) << "S " << far;
  }
}

TEST(StoppingRule, OnlyANaNSumIsAnOverflow) {
  EXPECT_EQ(endingOf(NAN), Ending::Overflowed);
  EXPECT_EQ(endingOf(0), Ending::BoundMet);
  EXPECT_EQ(endingOf(1e-30), Ending::BoundMet);
}

}  // namespace
