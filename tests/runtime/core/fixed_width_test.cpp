#include "runtime/core/fixed_width.h"

#include <gtest/gtest.h>

#include <string>

namespace hal {
namespace {

// Right-aligned numbers fill their columns from the right and are never cut,
// so a line count past the column's width still shows every digit.
TEST(FixedWidthTest, RightAlignedNumbers) {
  const struct {
    long long n;
    int width;
    std::string text;
  } cases[] = {
      {1, 4, "   1"}, {0, 4, "   0"}, {9999, 4, "9999"}, {12345, 4, "12345"}, {-12, 4, " -12"}, {7, 0, "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(RightAligned(c.n, c.width), c.text) << c.n << " in " << c.width;
}

}  // namespace
}  // namespace hal
