// failure_said_once.h: what a run whose k-th write failed says on standard error.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Expects message exactly once in a failed run's error text, and the rest of
// that text a beginning of what the whole run says there (a hint on a
// refused word, up to the failure).
inline void expectFailureSaidOnce(const std::string& failed, const std::string& whole, const std::string& message) {
  const size_t said = failed.find(message);
  ASSERT_NE(said, std::string::npos) << "the failure is not said";
  std::string rest = failed;
  rest.erase(said, message.size());
  EXPECT_EQ(rest.find(message), std::string::npos) << "the failure is said twice";
  EXPECT_EQ(whole.compare(0, rest.size(), rest), 0) << "said besides: " << rest;
}
