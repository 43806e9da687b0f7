/*
 * Checks the conversion between CP437 codes, Unicode glyphs and UTF-8 text in both directions,
 * over codes 1 to 255, then with chosen glyphs and with input that has no CP437 code or is not
 * valid UTF-8.
 */
#include "runtime/core/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace hal {
namespace {

TEST(Cp437Test, EveryCodeHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  // Code 0 is left out because it shows as a blank like code 32, so the uniqueness check would
  // fail.
  for (int c = 1; c < 256; ++c) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(c));
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << c << " shares its glyph";
    std::optional<uint8_t> back = UnicodeToCp437(glyph);
    ASSERT_TRUE(back.has_value()) << c;
    EXPECT_EQ(*back, c);
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
}

TEST(Cp437Test, KnownGlyphs) {
  const struct {
    int code;
    const char* utf8;
  } cases[] = {
      {24, "↑"},  {25, "↓"},  {26, "→"},  {27, "←"},  {176, "░"}, {196, "─"}, {199, "╟"},
      {182, "╢"}, {201, "╔"}, {218, "┌"}, {219, "█"}, {251, "√"}, {130, "é"}, {129, "ü"},
      {156, "£"}, {171, "½"}, {141, "ì"}, {174, "«"}, {175, "»"}, {221, "▌"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.code))), c.utf8) << c.code;
    EXPECT_EQ(Utf8ToCp437(c.utf8), std::string(1, static_cast<char>(c.code))) << c.code;
  }
}

TEST(Cp437Test, TextWithoutCodesAndBrokenUtf8) {
  // The three UTF-8 bytes of the euro sign become a single question mark.
  EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp437("x\xC3"), "x\xC3");          // cut short: kept as a byte
  EXPECT_EQ(Utf8ToCp437("\xE9t\xE9"), "\xE9t\xE9");  // Latin-1 bytes pass as they are
  EXPECT_EQ(Utf8ToCp437("Café"), "Caf\x82");
}

}  // namespace
}  // namespace hal
