/*
 * Tests Result with three kinds of function: an int with an enum reason, where either side
 * converts on return; strings on both sides, where Fail() picks the error side; and void, where
 * returning empty braces means success.
 */
#include "sys/result.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvo::sys {
namespace {

enum class Why { kMissing, kDenied };

Result<int, Why> Half(int n) {
  if (n % 2 != 0) return Why::kDenied;
  return n / 2;
}

// Both sides strings: only Fail() makes an error of one.
Result<std::string, std::string> Greeting(bool ok) {
  if (!ok) return Fail(std::string("no greeting"));
  return std::string("hello");
}

Result<void, Why> Check(bool ok) {
  if (!ok) return Why::kMissing;
  return {};
}

TEST(ResultTest, CarriesTheValueOrTheReason) {
  const auto even = Half(8);
  ASSERT_TRUE(even);
  EXPECT_EQ(*even, 4);
  const auto odd = Half(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error(), Why::kDenied);

  EXPECT_EQ(*Greeting(true), "hello");
  EXPECT_FALSE(Greeting(false).has_value());
  EXPECT_EQ(Greeting(false).error(), "no greeting");

  EXPECT_TRUE(Check(true));
  ASSERT_FALSE(Check(false));
  EXPECT_EQ(Check(false).error(), Why::kMissing);
}

}  // namespace
}  // namespace tarvo::sys
