// interrupt_test.cpp: which signals after a request are its copies.
#include "interrupt.h"

#include <gtest/gtest.h>

namespace {

TEST(IsCopyOfRequest, WithinHalfASecond) {
  const struct {
    long long milliseconds;
    bool copy;
  } kCases[] = {{0, true}, {1, true}, {499, true}, {500, false}, {501, false}, {60000, false}};
  for (const auto& c : kCases) EXPECT_EQ(isCopyOfRequest(c.milliseconds), c.copy) << c.milliseconds;
}

}  // namespace
