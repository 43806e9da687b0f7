/*
 * Checks how values turn into the fixed-width bytes of a table field and back. Encoding is strict:
 * a number that does not fit or a value of the wrong type is refused, though long text is cut.
 * Decoding is lenient and gives zero, a blank date or false for bytes it cannot read. Memo
 * pointers have their own pair of functions, where a malformed pointer is reported instead of read
 * as zero.
 */
#include "runtime/storage/dbf/field_codec.h"

#include <gtest/gtest.h>

#include "runtime/core/date.h"
#include "runtime/lang/number_format.h"

namespace hal {
namespace {

DbfField Field(char type, int width, int decimals = 0) {
  DbfField f;
  f.name = 'F';
  f.type = type;
  f.width = width;
  f.decimals = decimals;
  return f;
}

// The width is judged after rounding and counts the sign: 9.5 becomes 10 and no longer fits one
// character, and -10000 needs six where the field has five.
TEST(FieldCodec, NumbersAreRightAlignedOrRefused) {
  struct Case {
    double n;
    int width, decimals;
    const char* want;  // nullptr: refused
  } cases[] = {
      {12.5, 8, 2, "   12.50"},
      {-3, 5, 0, "   -3"},
      {0.004, 6, 2, "  0.00"},  // no "-0.00"
      {-0.004, 6, 2, "  0.00"},
      {99999, 5, 0, "99999"},
      {100000, 5, 0, nullptr},  // too wide: no asterisks
      {-9999, 5, 0, "-9999"},
      {-10000, 5, 0, nullptr},
      {1.005, 4, 1, " 1.0"},
      {2.5, 1, 0, "3"},
      {-2.5, 2, 0, "-3"},
      {9.5, 1, 0, nullptr},
      {1e300, 19, 2, nullptr},
      // Halves of the decimal text the user typed, not of its binary
      // approximation (1.005 is stored as 1.00499999...).
      {1.005, 8, 2, "    1.01"},
      {-1.005, 8, 2, "   -1.01"},
      {2.675, 8, 2, "    2.68"},
      {1.0049, 8, 2, "    1.00"},
      {0.125, 5, 2, " 0.13"},
      {99.995, 5, 2, nullptr},  // 100.00 is too wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    DbfField f = Field('N', c.width, c.decimals);
    // Filled with '#' so that a byte the encoder failed to pad, or one it wrote before refusing,
    // shows up in the comparison.
    std::string bytes(static_cast<size_t>(c.width), '#');
    bool ok = EncodeField(f, Value::Number(c.n), bytes.data());
    if (c.want == nullptr) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(bytes, std::string(static_cast<size_t>(c.width), '#')) << "a refused value must not touch the field";
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(bytes, c.want);
    }
  }
  // Zero divided by zero is NaN, which has no digits to store, so no text comes back.
  EXPECT_FALSE(FormatFieldNumber(0.0 / 0.0, 10, 2).has_value());
}

// What is stored is what STR() shows and what ROUND() gives, for every
// value that fits.
TEST(FieldCodec, StoredNumbersRoundAsStrAndRoundDo) {
  // Width 10 holds every combination, so none may be refused: -99.995 with two decimals rounds to
  // -100.00, seven characters.
  for (double n : {1.005, 2.675, 1.115, 8.345, -0.125, 10.555, 1234.5678, 0.045, 7.0, -99.995}) {
    for (int decimals : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << n << " with " << decimals << " decimals");
      std::optional<std::string> stored = FormatFieldNumber(n, 10, decimals);
      // The lines below dereference the optional, so the test must stop if it is empty.
      ASSERT_TRUE(stored.has_value());
      EXPECT_EQ(*stored, FormatNumber(n, 10, decimals));
      Value read;
      DecodeField(Field('N', 10, decimals), *stored, &read);
      // Compared exactly, without a tolerance: 2.675 with two decimals is stored as 2.68 and must
      // read back as the very double that rounding gives.
      EXPECT_EQ(read.number(), RoundHalfAwayFromZero(n, decimals));
    }
  }
}

TEST(FieldCodec, ReadingNeverFails) {
  struct Case {
    char type;
    int width, decimals;
    // A std::string rather than a C string, since one case holds five NUL bytes and needs its
    // length given.
    std::string bytes;
    Value want;
  } cases[] = {
      {'N', 8, 2, "   12.50", Value::Number(12.5, 8, 2)},
      {'N', 5, 0, "     ", Value::Number(0, 5, 0)},
      {'N', 5, 0, "*****", Value::Number(0, 5, 0)},
      {'N', 5, 0, "  inf", Value::Number(0, 5, 0)},
      {'N', 5, 0, std::string("\0\0\0\0\0", 5), Value::Number(0, 5, 0)},
      {'D', 8, 0, "20261222", Value::Date(DayNumber(2026, 12, 22))},
      {'D', 8, 0, "        ", Value::Date(0)},
      {'D', 8, 0, "20260230", Value::Date(0)},
      {'L', 1, 0, "T", Value::Logical(true)},
      {'L', 1, 0, "y", Value::Logical(true)},
      {'L', 1, 0, "N", Value::Logical(false)},
      {'L', 1, 0, "?", Value::Logical(false)},
      {'C', 4, 0, "ab  ", Value::Chars("ab  ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Value v;
    DecodeField(Field(c.type, c.width, c.decimals), c.bytes, &v);
    EXPECT_EQ(v, c.want);
    // A number also carries its field's width and decimals, even when the bytes were unreadable
    // and the value fell back to 0.
    if (c.type == 'N') {
      EXPECT_EQ(v.width(), c.width);
      EXPECT_EQ(v.decimals(), c.decimals);
    }
  }
}

TEST(FieldCodec, OtherTypesEncode) {
  // Reused by every call and never terminated, so each check names the length it reads. Leftovers
  // help: "ab" must overwrite the "cde" of the call before with spaces.
  char buf[8];
  std::string s;
  ASSERT_TRUE(EncodeField(Field('C', 5), Value::Chars("abcdefg"), buf));
  EXPECT_EQ(std::string(buf, 5), "abcde");
  ASSERT_TRUE(EncodeField(Field('C', 5), Value::Chars("ab"), buf));
  EXPECT_EQ(std::string(buf, 5), "ab   ");
  ASSERT_TRUE(EncodeField(Field('D', 8), Value::Date(DayNumber(1999, 7, 4)), buf));
  EXPECT_EQ(std::string(buf, 8), "19990704");
  ASSERT_TRUE(EncodeField(Field('D', 8), Value::BlankDate(), buf));
  EXPECT_EQ(std::string(buf, 8), "        ");
  ASSERT_TRUE(EncodeField(Field('L', 1), Value::Logical(false), buf));
  EXPECT_EQ(buf[0], 'F');
  // Type mismatches are refused.
  EXPECT_FALSE(EncodeField(Field('C', 5), Value::Number(1), buf));
  // Text is not converted, even where it spells a valid number, and the same goes for the date
  // below.
  EXPECT_FALSE(EncodeField(Field('N', 5), Value::Chars("1"), buf));
  EXPECT_FALSE(EncodeField(Field('D', 8), Value::Chars("19990704"), buf));
  EXPECT_FALSE(EncodeField(Field('L', 1), Value::Number(1), buf));
}

// Blank and 0 stand for each other in both directions. Leading spaces or zeros are accepted, but a
// stray character inside gives no value, as does 9999999999, which is above the unsigned 32-bit
// maximum of 4294967295.
TEST(FieldCodec, MemoPointers) {
  EXPECT_EQ(DecodeMemoPointer("         1"), 1u);
  EXPECT_EQ(DecodeMemoPointer("0000000012"), 12u);
  EXPECT_EQ(DecodeMemoPointer("          "), 0u);
  EXPECT_FALSE(DecodeMemoPointer("      1x 2").has_value());
  EXPECT_FALSE(DecodeMemoPointer("9999999999").has_value());
  EXPECT_EQ(EncodeMemoPointer(0), "          ");
  EXPECT_EQ(EncodeMemoPointer(42), "        42");
}

}  // namespace
}  // namespace hal
