#include "runtime/lang/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hal {
namespace {

TEST(NumberFormat, FixedWidthForms) {
  struct Case {
    double n;
    int width, decimals;
    const char* text;
  } cases[] = {
      {12, 10, 0, "        12"},
      {-12, 5, 0, "  -12"},
      {2.5, 3, 0, "  3"},  // half away from zero
      {-2.5, 3, 0, " -3"},
      {2.675, 6, 2, "  2.68"},  // decimal rounding, not the binary neighbour
      {1.005, 5, 2, " 1.01"},
      {99.995, 6, 2, "100.00"},  // carry into a new integer digit
      {1234567.891, 12, 2, "  1234567.89"},
      {-0.001, 5, 2, " 0.00"},   // no sign on a value that rounds to zero
      {0.5, 3, 2, ".50"},        // a pure fraction drops its leading zero to fit
      {123.456, 5, 2, "123.5"},  // then gives up decimals
      {123.456, 3, 2, "123"},
      {123456, 5, 0, "*****"},  // the integer part does not fit
      {-1234, 4, 0, "****"},
      {1e300, 10, 0, "**********"},
      {5, 3, -1, "  5"},
      {5, 0, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.n, c.width, c.decimals), c.text) << c.n << " " << c.width << " " << c.decimals;
  }
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 4, 0), "****");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), 4, 1), "****");
  EXPECT_EQ(FormatNumber(1e-320, 6, 2), "  0.00");  // a subnormal
}

TEST(NumberFormat, RoundsHalfAwayFromZero) {
  // clang-format off
  struct Case {
    double n;
    int decimals;
    double expected;
  } cases[] = {
      {2.5, 0, 3},     {-2.5, 0, -3},    {0.125, 2, 0.13}, {2.675, 2, 2.68}, {0.049, 1, 0},
      {1234.5, -2, 1200}, {1250, -2, 1300}, {7, -1, 10},   {7, -2, 0},       {-1250, -2, -1300},
      {3.14159, 4, 3.1416},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAwayFromZero(c.n, c.decimals), c.expected) << c.n << " " << c.decimals;
  EXPECT_TRUE(std::isinf(RoundHalfAwayFromZero(std::numeric_limits<double>::infinity(), 2)));
}

TEST(NumberFormat, StandardFormFollowsTheValue) {
  struct Case {
    Value v;
    const char* text;
  } cases[] = {
      {Value::Number(5), "         5"},                               // 10 columns for an integer
      {Value::Number(3.14159, Value::kNoWidth, 2), "         3.14"},  // 10 + point + decimals
      {Value::Number(12.5, 8, 2), "   12.50"},                        // a N(8,2) field
      {Value::Number(-7, 3, 0), " -7"},
      {Value::Number(12345678901.0), "**********"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberToText(c.v), c.text);
  EXPECT_EQ(NumberToTrimmedText(Value::Number(12.5, 8, 2)), "12.50");
  EXPECT_EQ(StandardNumberWidth(Value::Number(1, 8, 2)), 8);
}

TEST(NumberFormat, ReadsNumbersFromText) {
  // clang-format off
  struct Case {
    const char* text;
    double n;
    int decimals;
  } cases[] = {
      {"12.50", 12.5, 2}, {"  -3", -3, 0}, {"+7", 7, 0},  {".5", 0.5, 1}, {"5.", 5, 0},
      {"12abc", 12, 0},   {"1e5", 1, 0},   {"abc", 0, 0}, {"", 0, 0},     {"- 5", 0, 0},
      {"10:30", 10, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    Value v = NumberFromText(c.text);
    ASSERT_TRUE(v.is_number()) << c.text;
    EXPECT_EQ(v.number(), c.n) << c.text;
    EXPECT_EQ(v.decimals(), c.decimals) << c.text;
  }
  EXPECT_EQ(NumberFromText(std::string(400, '9')).number(), 0);  // beyond a double: 0, no crash
}

}  // namespace
}  // namespace hal
