// The merge of one form letter over a contact: values by type, proper case,
// the date in words, the lines dropped and kept, margins and widths, and a
// value that holds marks itself.
#include "print/letter_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/runtime.h"
#include "tests/support/contact_desk.h"

namespace hal {
namespace {

// A template written with "{" and "}" for the marks and "^" for the
// proper-case sign, as CP437 text.
std::string Template(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '{') c = kMarkOpen;
    if (c == '}') c = kMarkClose;
    if (c == '^') c = kMarkProper;
  }
  return out;
}

std::vector<std::string> Trimmed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.emplace_back(TrimTrailingBlanks(line));
  return out;
}

class LetterMergeTest : public ::testing::Test {
 protected:
  LetterMergeTest() {
    desk.Add({{"FIRST", "ANN"}, {"LAST", "LEE"}, {"COMPANY", "MCDONALD O'NEIL-SMITH JR"}, {"BADDR1", "1 Elm St"}});
    desk.contacts().GoTop();
    desk.rt.memvars().Assign("AMOUNT", Value::Number(1234.5));
    desk.rt.memvars().Assign("PAID", Value::Logical(true));
  }
  std::vector<std::string> Merge(std::string_view text, int width = 79, int margin = 0) {
    return Trimmed(MergeLetter(desk.rt, Template(text), width, margin));
  }
  testing::ContactDesk desk;
};

TEST(LetterProperCaseTest, WordsStartUpperAndGoOnLower) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"O'NEIL-SMITH JR", "O'neil-Smith Jr"},
      {"MCDONALD", "Mcdonald"},
      {"ann lee", "Ann Lee"},
      {"3RD AVE", "3Rd Ave"},
      {"", ""},
      {"x", "X"},
      {"\x9A"
       "BER",
       "\x9A"
       "Ber"},  // a CP437 letter separates words as any non-letter does
  };
  for (const auto& c : cases) EXPECT_EQ(LetterProperCase(c.text), c.want) << c.text;
}

TEST_F(LetterMergeTest, MarksMergeByTheTypeOfTheirValue) {
  const struct {
    const char* line;
    const char* want;
  } cases[] = {
      {"Dear {FIRST} {LAST},", "Dear ANN LEE,"},
      {"{^LAST}, {^COMPANY}", "Lee, Mcdonald O'neil-Smith Jr"},
      {"Sum: {AMOUNT} due", "Sum: 1,234.50 due"},
      {"On {DATE}.", "On   /  /  ."},  // a blank date
      {"On {CTOD('01/02/26')}.", "On 01/02/26."},
      {"{DTOW(DATE())}|", "March 9, 2026     |"},  // 18 characters, the gap kept
      {"{formdate()}|", "March 9, 2026     |"},
      {"[{PAID}{COMMENTS}{NOSUCH}{1 +}]", "[]"},  // logical, memo, unknown, invalid: nothing
      {"a } b {LAST}", "a } b LEE"},              // a closing mark alone is text
      {"{TRIM(first) + '!'}", "ANN!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Merge(c.line), std::vector<std::string>{Template(c.want)}) << c.line;
  }
}

TEST_F(LetterMergeTest, LinesDroppedAndKept) {
  const struct {
    const char* text;
    std::vector<std::string> want;
  } cases[] = {
      {"{BADDR1}\r\n{BADDR2},\r\nTown", {"1 Elm St", "Town"}},  // blanks and commas only: dropped
      {"Top\r\n\r\nEnd", {"Top", "", "End"}},                   // a blank template line stays
      {"Keep\r\n{LAST is open\r\nEnd", {"Keep", "End"}},        // a mark not closed drops its line
      {"{FIRST}{LAST}", {"ANNLEE"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Merge(c.text), c.want) << c.text;
}

TEST_F(LetterMergeTest, MarginAndWidth) {
  const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
  const std::vector<std::string> lines = MergeLetter(desk.rt, Template(words + " {LAST}"), 74, 5);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(0, 5), "     ");
    EXPECT_LE(line.size(), 79u);
  }
  EXPECT_EQ(std::string(TrimTrailingBlanks(lines[1])), "     fourteen LEE");
  // A width below 1 is taken as 1, so a run always goes on.
  EXPECT_FALSE(MergeLetter(desk.rt, "ab", 0, 0).empty());
}

// A value that holds marks is put in as it is: the search goes on after it,
// so it is neither merged again nor merged without end.
TEST_F(LetterMergeTest, AValueHoldingMarksIsNotMergedAgain) {
  desk.contacts().changes().Replace("COMPANY", Value::Chars(Template("{COMPANY}{LAST")));
  EXPECT_EQ(Merge("At {COMPANY} for {FIRST}"), std::vector<std::string>{Template("At {COMPANY}{LAST for ANN")});
}

}  // namespace
}  // namespace hal
