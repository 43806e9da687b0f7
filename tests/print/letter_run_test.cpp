// One composed letter as the letter run writes it, and a reviewed letter's
// line breaks.
#include "print/letter_run.h"

#include <gtest/gtest.h>

#include <string>

#include "print/letter_merge.h"
#include "print/letter_settings.h"
#include "tests/support/contact_desk.h"

namespace hal {
namespace {

TEST(LetterRunTest, ComposedLetterHasTheMarginsAndAFormFeedOnlyForThePrinter) {
  testing::ContactDesk desk;
  desk.Add({{"LAST", "LEE"}});
  desk.contacts().GoTop();
  LetterSettings settings;
  settings.width = 12;
  settings.left_margin = 2;
  settings.top_margin = 1;
  const std::string text = std::string("Hi ") + kMarkOpen + "LAST" + kMarkClose + "\r\nbye";
  // Wrapped at 12 - 2 = 10 (each line padded to it), marks merged in the
  // padded line, each line after the margin.
  const std::string body = "\r\n\r\n  Hi LEE \r\n  bye       ";
  EXPECT_EQ(ComposeLetter(desk.rt, text, settings, false), body);
  EXPECT_EQ(ComposeLetter(desk.rt, text, settings, true), body + "\r\n\f");
}

TEST(LetterRunTest, AReviewedLetterHasNoBareLineFeed) {
  const struct {
    std::string text, want;
  } cases[] = {
      {"one\x8D\ntwo", "one\r\ntwo"},
      {"one\r\ntwo", "one\r\ntwo"},
      {"a\x8D\nb\x8D\nc\r\n", "a\r\nb\r\nc\r\n"},
      {"end\x8D", "end\r\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HardenReviewedLetter(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace hal
