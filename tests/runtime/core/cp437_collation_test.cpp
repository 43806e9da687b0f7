/*
 * Checks an ordering for CP437 texts in which an accented letter stands next to its base letter.
 * The base letters of the whole text decide first and an accent only breaks a tie, so M\x9ALLER
 * comes before MULLINS because E precedes I. Capitals still sort before small letters, as in byte
 * order. The looser test for equal base letters ignores accents but not case.
 */
#include "runtime/core/cp437_collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hal {
namespace {

// Both texts must have the same length, because only the size of a is passed on; the words are
// padded with blanks for that.
int Compare(const std::string& a, const std::string& b) {
  EXPECT_EQ(a.size(), b.size());
  return Cp437CollatedCompare(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<const uint8_t*>(b.data()),
                              a.size());
}

TEST(Cp437CollationTest, AccentedLettersSortBesideTheirBaseLetter) {
  // In CP437: \x9A is U umlaut, \x81 u umlaut, \x90 E acute, \x82 e acute,
  // \xA5 N tilde, \x8E A umlaut.
  const std::vector<std::string> sorted = {
      "ADAMS   ",
      "\x8E"
      "DAMS   ",
      "MULLER  ",
      "M\x9ALLER  ",
      "MULLINS ",
      "M\x9ALLINS ",
      "MUNOZ   ",
      "MU\xA5OZ   ",
      "NADEL   ",
      "ZED     ",
      "m\x81ller  ",
      "ren\x82    ",
      "renee   ",
  };
  std::vector<std::string> shuffled(sorted.rbegin(), sorted.rend());
  // Reversing and then rotating by five gives a fixed disorder, so a failure repeats the same way.
  std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
  std::sort(shuffled.begin(), shuffled.end(),
            [](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
  EXPECT_EQ(shuffled, sorted);
}

TEST(Cp437CollationTest, ComparesLikeBytesWithoutAccentsAndIsATotalOrder) {
  const std::string words[] = {"SMITH   ", "SMITHS  ", "SMYTH   ", "smith   ",   "S\x9AITH   ",
                               "SUITH   ", "        ", "SMITH  A", "\x9A       "};
  for (const std::string& a : words) {
    EXPECT_EQ(Compare(a, a), 0);
    for (const std::string& b : words) {
      EXPECT_EQ(Compare(a, b), -Compare(b, a)) << a << "|" << b;
      if (a != b) {
        EXPECT_NE(Compare(a, b), 0) << a << "|" << b;
      }
      // For words without \x9A the order must match the byte order of std::string. Accented words
      // are left out because their byte value would put them after the ASCII letters.
      bool plain = a.find_first_of("\x9A") == std::string::npos && b.find_first_of("\x9A") == std::string::npos;
      if (plain) {
        EXPECT_EQ(Compare(a, b) < 0, a < b) << a << "|" << b;
      }
      for (const std::string& c : words) {
        if (Compare(a, b) < 0 && Compare(b, c) < 0) {
          EXPECT_LT(Compare(a, c), 0) << a << "|" << b << "|" << c;
        }
      }
    }
  }
}

TEST(Cp437CollationTest, SameBaseLettersIgnoresAccentsOnly) {
  auto same = [](const std::string& a, const std::string& b) {
    return Cp437SameBaseLetters(reinterpret_cast<const uint8_t*>(a.data()), reinterpret_cast<const uint8_t*>(b.data()),
                                a.size());
  };
  EXPECT_TRUE(same("MUL", "M\x9AL"));
  EXPECT_TRUE(same("JOSE", "JOS\x90"));
  EXPECT_FALSE(same("MUL", "MIL"));
  EXPECT_FALSE(same("mul", "MUL"));  // case is not an accent
  EXPECT_TRUE(same("", ""));
}

}  // namespace
}  // namespace hal
