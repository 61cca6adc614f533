// estimate_test.cpp: the time left on exact geometric falls, and where the doubles end a run.
#include "estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Falls as small as the last digits of d count: these changes are exact.
constexpr double kLeast = 1e-12;

// A = [[q]] makes d_k = q^k * d_0: from two samples the estimate must land
// within 10% of the passes truly left, whatever q, the gap between drawings
// and where the run stands.
TEST(EstimateRemaining, GeometricFallWithinTenPercent) {
  const double norms[] = {0.9, 0.999, 0.999999, 0.99999997, 0.999999999999};
  const double d0 = 1, bound = 1e-17;
  for (double q : norms) {
    const double rate = std::log(q);  // ln d falls by this much a pass
    const PassCount total = static_cast<PassCount>(std::ceil(std::log(bound / d0) / rate));
    for (double at : {0.05, 0.3, 0.7, 0.95}) {
      const PassCount now = static_cast<PassCount>(at * total);
      const PassCount before = now - (now / 5 > 1 ? now / 5 : 1);
      const Sample first = {before, d0 * std::pow(q, before), 1.0};
      const Sample second = {now, d0 * std::pow(q, now), 2.0};
      const Estimate estimate = estimateRemaining(first, second, bound, kLeast);
      const double truly = static_cast<double>(total - now);
      SCOPED_TRACE(testing::Message() << "q = " << q << ", at " << at);
      ASSERT_TRUE(estimate.falling);
      EXPECT_NEAR(estimate.passes, truly, 0.1 * truly);
      // Passes per second from the samples: (now - before) in one second.
      EXPECT_NEAR(estimate.secondsLeft, estimate.passes / (now - before), 1e-9 * estimate.secondsLeft);
    }
  }
}

struct StillCase {
  const char* about;
  double before, now;  // changes one second apart
};

// A change that does not fall tells nothing of the time left.
const StillCase kStillCases[] = {
    {"flat", 1.37, 1.37},
    {"rising", 1e-3, 2e-3},
    {"zero", 0, 0},
    {"NaN", NAN, 1},
};

TEST(EstimateRemaining, NoFallNoEstimate) {
  for (const StillCase& c : kStillCases) {
    const Estimate estimate = estimateRemaining({1000, c.before, 1}, {2000, c.now, 2}, 1e-9, kLeast);
    EXPECT_FALSE(estimate.falling) << c.about;
  }
}

// Below the bound the end is here, even where d last stood still.
TEST(EstimateRemaining, BelowTheBoundNothingLeft) {
  for (double before : {1e-8, 1e-10}) {
    const Estimate estimate = estimateRemaining({1000, before, 1}, {2000, 1e-10, 2}, 1e-9, kLeast);
    EXPECT_TRUE(estimate.falling);
    EXPECT_EQ(estimate.passes, 0);
  }
}

}  // namespace
