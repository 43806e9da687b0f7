/*
 * Checks how colour strings turn into attribute bytes and back into text. ParsePair reads one
 * pair, while Apply walks a comma-separated list and leaves alone the places that are empty or
 * unreadable, so its result depends on what was applied before. ToString writes a normal form that
 * Apply accepts again.
 */
#include "runtime/screen/color_setting.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

struct PairCase {
  const char* text;
  // The background sits in the high four bits, the foreground in the low four. For GR+/B, GR is 6,
  // the plus adds 8 and B is 1, giving 0x1E; a star adds 0x80.
  int attribute;  // -1: not a colour pair
};

TEST(ColorSettingTest, ParsesPairsInEveryWrittenForm) {
  const PairCase cases[] = {
      {"W+/R", 0x4F},    {"+W/R", 0x4F},  {"w+/r", 0x4F}, {"GR+/B", 0x1E}, {"gr+/b", 0x1E},
      {"+GR/N", 0x0E},   {"N/W", 0x70},   {"n/bg", 0x30}, {"BG/N", 0x03},  {"RB/N", 0x05},
      {"BR/N", 0x05},    {"*w+/n", 0x8F}, {"W*/N", 0x87}, {"w/n", 0x07},   {"+w/n", 0x0F},
      {"I", 0x70},       {"i", 0x70},     {"X", 0x00},    {"U", 0x01},     {"R+/N", 0x0C},
      {" W / B ", 0x17}, {"W", 0x07},     {"", -1},       {"Q/N", -1},     {"/", -1},
  };
  for (const PairCase& c : cases) {
    std::optional<uint8_t> got = ColorSetting::ParsePair(c.text);
    if (c.attribute < 0) {
      EXPECT_FALSE(got.has_value()) << c.text;
    } else {
      // ASSERT rather than EXPECT, since the next line dereferences the optional.
      ASSERT_TRUE(got.has_value()) << c.text;
      EXPECT_EQ(*got, c.attribute) << c.text;
    }
  }
}

struct ApplyCase {
  const char* text;
  // A fifth pair appears only if the string named one.
  const char* expected;  // ToString() after applying it to the defaults
};

TEST(ColorSettingTest, AppliesColourStrings) {
  const ApplyCase cases[] = {
      {"GR+/B,N/BG,,,W/N", "GR+/B,N/BG,N/N,N/N,W/N"},
      {"gr+/b,n/bg", "GR+/B,N/BG,N/N,N/N"},
      {"W+/R", "W+/R,N/W,N/N,N/N"},
      {"W+/R,I", "W+/R,N/W,N/N,N/N"},
      {"w/n,i", "W/N,N/W,N/N,N/N"},
      {"bg/n,n/n", "BG/N,N/N,N/N,N/N"},
      {"*w+/n", "W+*/N,N/W,N/N,N/N"},
      {",N/BG", "W/N,N/BG,N/N,N/N"},
      {"nonsense,N/BG", "W/N,N/BG,N/N,N/N"},
  };
  for (const ApplyCase& c : cases) {
    // A fresh setting for each case, as Apply builds on the current colours.
    ColorSetting definition;
    definition.Apply(c.text);
    EXPECT_EQ(definition.ToString(), c.expected) << c.text;
  }
}

TEST(ColorSettingTest, UnselectedFollowsEnhancedUntilNamed) {
  ColorSetting definition;
  definition.Apply("GR+/B,N/BG");
  EXPECT_EQ(definition.unselected(), 0x30);
  definition.Apply("GR+/B,N/BG,,,W/N");
  EXPECT_EQ(definition.unselected(), 0x07);
  // Reset also forgets that the pair was named: it follows the enhanced default N/W again, 0x70.
  definition.Reset();
  EXPECT_EQ(definition.unselected(), 0x70);
}

TEST(ColorSettingTest, SavedSettingRestoresExactly) {
  ColorSetting definition;
  definition.Apply("GR+/B,N/BG");
  // Only four pairs are saved here, because the unselected one has not been named yet.
  std::string saved = definition.ToString();
  definition.Apply("W+/R,N/W,,,BG+/N");
  definition.Apply(saved);
  // The unselected pair was named in between, so it stays as named.
  EXPECT_EQ(definition.standard(), 0x1E);
  EXPECT_EQ(definition.enhanced(), 0x30);
  ColorSetting fresh;
  fresh.Apply(saved);
  EXPECT_EQ(fresh.ToString(), saved);
  EXPECT_EQ(fresh.unselected(), 0x30);
}

}  // namespace
}  // namespace hal
