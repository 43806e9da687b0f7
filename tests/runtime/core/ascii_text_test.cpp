#include "runtime/core/ascii_text.h"

#include <gtest/gtest.h>

#include <string>

namespace hal {
namespace {

// Every byte: only a-z and A-Z change, and each maps onto the other case.
// Code page 437 letters (0x80-0xA5 and up) stay as they are, which a
// locale-dependent toupper() or a signed-char slip would break.
TEST(AsciiTextTest, CaseOfEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool lower = b >= 'a' && b <= 'z';
    const bool upper = b >= 'A' && b <= 'Z';
    EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(b - 32) : c) << b;
    EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(b + 32) : c) << b;
  }
}

TEST(AsciiTextTest, CaseOfTexts) {
  // clang-format off
  const struct {
    std::string text, upper, lower;
  } cases[] = {
      {"", "", ""},
      {"Smith, John", "SMITH, JOHN", "smith, john"},
      {"@[`{az AZ", "@[`{AZ AZ", "@[`{az az"},
      {"caf\x82 \x81" "ber \x9A", "CAF\x82 \x81" "BER \x9A", "caf\x82 \x81" "ber \x9A"},
      {std::string("a\0b", 3), std::string("A\0B", 3), std::string("a\0b", 3)},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiUpper(c.text), c.upper) << c.text;
    EXPECT_EQ(AsciiLower(c.text), c.lower) << c.text;
  }
}

TEST(AsciiTextTest, ComparingWithoutCase) {
  const struct {
    std::string_view a, b;
    bool equal, starts;  // a equals b; a starts with b
  } cases[] = {
      {"", "", true, true},
      {"name", "NAME", true, true},
      {"NaMe", "nAmE", true, true},
      {"names", "NAME", false, true},
      {"nam", "NAME", false, false},
      {"name ", "NAME", false, true},
      {"queue:lp", "QUEUE:", false, true},
      {"\x81", "\x9A", false, false},  // u-umlaut and U-umlaut are not ASCII letters
      {"[", "{", false, false},        // 0x5B and 0x7B differ by 32 but are no letters
      {"@", "`", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    EXPECT_EQ(StartsWithNoCase(c.a, c.b), c.starts) << c.a << " / " << c.b;
  }
}

TEST(AsciiTextTest, TrimsTakeBlanksOnly) {
  const struct {
    std::string text, leading, trailing, both;
  } cases[] = {
      {"", "", "", ""},
      {"    ", "", "", ""},
      {"abc", "abc", "abc", "abc"},
      {"  a b  ", "a b  ", "  a b", "a b"},
      {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},
      {" x\r\n", "x\r\n", " x\r\n", "x\r\n"},
      {std::string(" x\0 ", 4), std::string("x\0 ", 3), std::string(" x\0", 3), std::string("x\0", 2)},
      {" \xFF ", "\xFF ", " \xFF", "\xFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimLeadingBlanks(c.text), c.leading) << '"' << c.text << '"';
    EXPECT_EQ(TrimTrailingBlanks(c.text), c.trailing) << '"' << c.text << '"';
    EXPECT_EQ(TrimBlanks(c.text), c.both) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace hal
