/*
 * Checks how a telephone text is split into number and extension and joined again, and how
 * ten-digit numbers are brought into the form (617) 555-0100.
 */
#include "exchange/phone_numbers.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

TEST(PhoneNumbersTest, ExtensionsComeOffTheEnd) {
  struct Case {
    const char* text;
    const char* number;
    const char* extension;
  };
  // The marker may be in capitals, and a tel: in front is dropped. A text may be an extension
  // alone, which leaves the number empty. The x in 0x12 is no marker, so that text stays whole.
  const Case cases[] = {
      {"(617) 555-0100 ext. 123", "(617) 555-0100", "123"},
      {"617-555-0100 x12", "617-555-0100", "12"},
      {"617-555-0100 EXT 9", "617-555-0100", "9"},
      {"tel:+1-617-555-0100;ext=42", "+1-617-555-0100", "42"},
      {"ext. 7", "", "7"},
      {"(617) 555-0100", "(617) 555-0100", ""},
      {"0x12", "0x12", ""},
  };
  for (const Case& c : cases) {
    PhoneParts parts = SplitPhoneExtension(c.text);
    EXPECT_EQ(parts.number, c.number) << c.text;
    EXPECT_EQ(parts.extension, c.extension) << c.text;
  }
  EXPECT_EQ(JoinPhoneExtension("(617) 555-0100", "123"), "(617) 555-0100 ext. 123");
  EXPECT_EQ(JoinPhoneExtension("(617) 555-0100", ""), "(617) 555-0100");
  EXPECT_EQ(JoinPhoneExtension("", "5"), "ext. 5");
}

TEST(PhoneNumbersTest, TenDigitNumbersTakeTheTableForm) {
  // A leading +1 is dropped from an eleven-digit number. Numbers of another country, shorter ones
  // and texts with words in them come back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"+1 617 555 0100", "(617) 555-0100"},
      {"617.555.0100", "(617) 555-0100"},
      {"(617) 555-0100", "(617) 555-0100"},
      {"+44 20 7946 0958", "+44 20 7946 0958"},
      {"555-0100", "555-0100"},
      {"call 617 555 0100", "call 617 555 0100"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TablePhoneNumber(in), out) << in;
}

}  // namespace
}  // namespace hal
