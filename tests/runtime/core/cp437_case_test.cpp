#include "runtime/core/cp437_case.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/cp437.h"

namespace hal {
namespace {

// The letters that change case, written as the user sees them and turned
// into CP437 through the glyph table, so the case table is checked against
// the code page rather than against itself.
const std::string kSmall = Utf8ToCp437("abcdefghijklmnopqrstuvwxyzüéäåçæöñ");
const std::string kCapital = Utf8ToCp437("ABCDEFGHIJKLMNOPQRSTUVWXYZÜÉÄÅÇÆÖÑ");

TEST(Cp437CaseTest, EveryByteMapsOntoItsOtherCaseOrStays) {
  ASSERT_EQ(kSmall.size(), 34u);
  ASSERT_EQ(kCapital.size(), 34u);
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const size_t small_at = kSmall.find(c);
    const size_t capital_at = kCapital.find(c);
    EXPECT_EQ(Cp437Upper(c), small_at == std::string::npos ? c : kCapital[small_at]) << b;
    EXPECT_EQ(Cp437Lower(c), capital_at == std::string::npos ? c : kSmall[capital_at]) << b;
  }
}

// The text conversions take ASCII letters and the bytes from 0x80 up by
// different paths: every byte, alone and among others of both kinds, comes
// out as the letter rule says.
TEST(Cp437CaseTest, TextConversionsAgreeWithTheLetterRuleForEveryByte) {
  std::string every;
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  std::string upper, lower;
  for (char c : every) {
    upper.push_back(Cp437Upper(c));
    lower.push_back(Cp437Lower(c));
  }
  EXPECT_EQ(Cp437Upper(every), upper);
  EXPECT_EQ(Cp437Lower(every), lower);
  std::string in_place = every;
  Cp437UpperInPlace(&in_place);
  EXPECT_EQ(in_place, upper);
  for (int b = 0; b < 256; ++b) {
    const std::string alone(1, static_cast<char>(b));
    EXPECT_EQ(Cp437Upper(alone), std::string(1, Cp437Upper(alone[0]))) << b;
    EXPECT_EQ(Cp437Lower(alone), std::string(1, Cp437Lower(alone[0]))) << b;
  }
}

TEST(Cp437CaseTest, Texts) {
  const struct {
    const char* text;  // UTF-8, converted to CP437 for the call
    const char* upper;
    const char* lower;
  } cases[] = {
      {"", "", ""},
      {"über Straße", "ÜBER STRAßE", "über straße"},
      {"José Muñoz", "JOSÉ MUÑOZ", "josé muñoz"},
      {"Æsop", "ÆSOP", "æsop"},
      {"Ça va, Åsa, Öl, Äpfel", "ÇA VA, ÅSA, ÖL, ÄPFEL", "ça va, åsa, öl, äpfel"},
      // No capital in the code page: stay as typed.
      {"àâêëèïîìôòûùÿáíóú", "àâêëèïîìôòûùÿáíóú", "àâêëèïîìôòûùÿáíóú"},
      // Greek letters held as symbols, box drawing, fractions.
      {"σ φ µ Σ ½ ╔", "σ φ µ Σ ½ ╔", "σ φ µ Σ ½ ╔"},
  };
  for (const auto& c : cases) {
    const std::string text = Utf8ToCp437(c.text);
    EXPECT_EQ(Cp437ToUtf8(Cp437Upper(text)), Cp437ToUtf8(Utf8ToCp437(c.upper))) << c.text;
    EXPECT_EQ(Cp437ToUtf8(Cp437Lower(text)), Cp437ToUtf8(Utf8ToCp437(c.lower))) << c.text;
    std::string in_place = text;
    Cp437UpperInPlace(&in_place);
    EXPECT_EQ(in_place, Cp437Upper(text)) << c.text;
  }
  const std::string with_nul("a\0\x81", 3);
  EXPECT_EQ(Cp437Upper(with_nul), std::string("A\0\x9A", 3));
}

}  // namespace
}  // namespace hal
