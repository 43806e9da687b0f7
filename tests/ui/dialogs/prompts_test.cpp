// The questions: YES_NO, YES_NO2 with FIRSTCHAR, MESSYN and ABORT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/prompt_letter.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/dialog_screen.h"
#include "ui/dialogs/abort_prompt.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/yes_no.h"
#include "ui/dialogs/yes_no_buttons.h"

namespace hal::ui {
namespace {

using hal::testing::DialogScreenTest;

// A table pins how the letter is picked: leading blanks are skipped, "notes" gives "N", a digit
// counts as a letter, and an empty or blank text gives "". The byte \xE9 comes back unchanged.
TEST(PromptLetterTest, FirstNonBlankUpperCased) {
  const struct {
    const char* text;
    const char* first;
  } cases[] = {
      {" Descriptions ", "D"}, {"notes", "N"}, {"", ""}, {"    ", ""}, {"9 lives", "9"}, {" \xE9t\xE9", "\xE9"},
  };
  for (const auto& c : cases) EXPECT_EQ(PromptLetter(c.text), c.first) << '"' << c.text << '"';
}

// Asks the plain Y/N question on a scripted screen. Keys are queued before Ask() is called; with
// none left, the question stays open and its box can be examined.
class AskYesNoTest : public DialogScreenTest {
 protected:
  // -1 while the question still waits.
  int Ask(const std::string& question, const AskYesNoOptions& options = {}) {
    // The lambda assigns only once AskYesNo returns, so a question that still waits leaves the
    // preset -1 in place. That tells "no answer yet" from 0, a real "no".
    int answer = -1;
    screen.Run([&] { answer = AskYesNo(rt, question, options) ? 1 : 0; });
    return answer;
  }
};

// The last two rows put other keys first. Esc, Enter, a blank and F10 must all be passed over, so
// that only the closing letter decides.
TEST_F(AskYesNoTest, OnlyYAndNAnswer) {
  const struct {
    std::vector<int> keys;
    int answer;
  } cases[] = {
      {{'Y'}, 1},
      {{'y'}, 1},
      {{'N'}, 0},
      {{'n'}, 0},
      {{key::kEsc, key::kEnter, 'x', ' ', key::kF10, 'y'}, 1},
      {{key::kEsc, 'Q', 'n'}, 0},
  };
  // The keys have to be queued before Ask(), since nothing else feeds the question while it runs.
  for (const auto& c : cases) {
    for (int k : c.keys) screen.Code(k);
    EXPECT_EQ(Ask("Delete it"), c.answer);
    ExpectRestored();
    // Nothing may remain queued: the ignored keys were read and dropped, and the question did not
    // end before the last one.
    EXPECT_EQ(screen.backend().pending(), 0u);
  }
  // Unlike in the button version further down, Esc does not count as "no" here.
  screen.Key("Esc");
  EXPECT_EQ(Ask("Delete it"), -1);  // Esc alone leaves the question open
}

TEST_F(AskYesNoTest, OneLineGeometryAndColours) {
  EXPECT_EQ(Ask("Delete it"), -1);
  // "Delete it? Y/N " is 15 long: margin 59 / 2, box columns 29 to 49.
  EXPECT_EQ(screen.Char(20, 29), 0xD5);
  // The right edge is 29 + 15 + 5 = 49, and the text starts three columns inside the left edge, at
  // 32.
  EXPECT_EQ(screen.Char(22, 49), 0xBE);
  EXPECT_EQ(screen.Text(21, 32, 15), "Delete it? Y/N ");
  EXPECT_EQ(screen.Attr(20, 29), 0x57);  // "W/RB"
  EXPECT_EQ(screen.Attr(21, 32), 0x5F);  // "+W/RB"
  // Column 50 is one past the right edge at 49, so the shadow lies outside the box.
  EXPECT_EQ(screen.Attr(21, 50), 0x08);  // the shadow
}

// A second line makes the box grow upwards: its top moves from row 20 to 19 while the bottom stays
// at 22. The "? Y/N " ending goes to the second line, and the first is shown as given.
TEST_F(AskYesNoTest, TwoLinesAndGivenColours) {
  AskYesNoOptions options;
  options.second_line = "Sure";
  options.box_color = "W/B";
  options.text_color = "GR+/B";
  EXPECT_EQ(Ask("Line one", options), -1);
  // Lengths 8 and 10 ("Sure? Y/N "): margin 64 / 2 = 32, columns 32 to 47.
  EXPECT_EQ(screen.Char(19, 32), 0xD5);
  EXPECT_EQ(screen.Char(22, 47), 0xBE);
  EXPECT_EQ(screen.Text(20, 36, 8), "Line one");
  // The longer line starts at 32 + 3 = 35. The shorter one is centred over it, (10 - 8) / 2 = 1
  // column further right, at 36.
  EXPECT_EQ(screen.Text(21, 35, 10), "Sure? Y/N ");
  // An attribute is background * 16 + foreground: "W/B" is 1 * 16 + 7 = 0x17 for the frame, and
  // "GR+/B" is 16 + 14 = 0x1E for the text.
  EXPECT_EQ(screen.Attr(19, 32), 0x17);
  EXPECT_EQ(screen.Attr(20, 36), 0x1E);
}

TEST_F(AskYesNoTest, MonochromeBoxAndLongQuestion) {
  screen.backend().set_color(false);
  // With 80 characters the margin 74 - 80 would be negative, so this length reaches the case
  // without a box.
  const std::string question(80, 'q');
  EXPECT_EQ(Ask(question), -1);  // too long for a box: no frame, the text from column 0
  EXPECT_EQ(screen.Text(21, 0, 80), std::string(80, 'q'));
  EXPECT_EQ(screen.Attr(21, 0), 0x0F);  // "+W/N"
  // The question above was left open, so the screen is reset before the next one is asked.
  Reset();
  screen.Code('y');
  // Even without a frame the question takes its answer, and the screen beneath it is put back.
  EXPECT_EQ(Ask(question), 1);
  ExpectRestored();
}

// Asks the two-button question. The helpers build options that differ from the defaults in one
// respect, so that a test shows only what it is about.
class AskWithButtonsTest : public DialogScreenTest {
 protected:
  int Ask(const AskWithButtonsOptions& options, const std::string& question = "Print which?") {
    int answer = -1;
    screen.Run([&] { answer = AskWithButtons(rt, question, options) ? 1 : 0; });
    return answer;
  }
  // The callers pass string literals, so the views stay valid however the options keep them.
  static AskWithButtonsOptions Texts(std::string_view yes, std::string_view no, bool initial = true) {
    AskWithButtonsOptions options;
    options.yes_text = yes;
    options.no_text = no;
    options.initial = initial;
    return options;
  }
  // The texts differ in first letter, D and N, and in length, 14 and 7, which makes both the hot
  // letters and the column sums distinguishable.
  static AskWithButtonsOptions Printing(bool initial = true) { return Texts(" Descriptions ", " Notes ", initial); }
  static AskWithButtonsOptions AtTop(int top) {
    AskWithButtonsOptions options;
    options.top = top;
    return options;
  }
};

// A hot letter answers at once in either case, wherever the highlight stands; Enter takes the
// highlighted button, and Esc means "no" even when "yes" is highlighted. Two Lefts from "yes" end
// on "yes" whether the highlight stops or wraps. Keys without a meaning leave the question open
// for the "N" behind them.
TEST_F(AskWithButtonsTest, HotLettersArrowsEnterAndEsc) {
  const struct {
    bool initial;
    std::vector<int> keys;
    int answer;
  } cases[] = {
      {true, {'N'}, 0},
      {true, {'n'}, 0},
      {false, {'D'}, 1},
      {true, {'d'}, 1},
      {true, {key::kEsc}, 0},
      {true, {key::kEnter}, 1},
      {false, {key::kEnter}, 0},
      {true, {key::kRight, key::kEnter}, 0},
      {true, {key::kLeft, key::kLeft, key::kEnter}, 1},
      {true, {'x', key::kUp, key::kF2, ' ', 'N'}, 0},
  };
  for (const auto& c : cases) {
    for (int k : c.keys) screen.Code(k);
    EXPECT_EQ(Ask(Printing(c.initial)), c.answer) << "initial " << c.initial << ", first key " << c.keys[0];
    ExpectRestored();
  }
}

TEST_F(AskWithButtonsTest, LayoutHighlightAndCursor) {
  // A known shape is set first, so the test can see it change while the question is open and come
  // back after the answer.
  con.screen().SetCursorShape(6, 7);
  EXPECT_EQ(Ask(Printing()), -1);
  // o = 14 + 7 + 3 = 24; b = INT((74 - 24) / 2) = 25: rows 20-23, columns 25-54.
  EXPECT_EQ(screen.Char(20, 25), 0xDA);
  EXPECT_EQ(screen.Char(23, 54), 0xD9);
  // The question is centred in the 30 columns from 25 to 54: 25 + (30 - 12) / 2 = 34.
  EXPECT_EQ(screen.Text(21, 34, 12), "Print which?");
  EXPECT_EQ(screen.Text(22, 28, 14), " Descriptions ");
  // The first button starts at 25 + 3 = 28 and the second at 28 + 14 + 3 = 45, three columns after
  // the first ends.
  EXPECT_EQ(screen.Text(22, 45, 7), " Notes ");
  EXPECT_EQ(screen.Attr(22, 28), 0x70);  // the answer: inverse
  EXPECT_EQ(screen.Attr(22, 45), 0x57);  // the other: "W/RB"
  EXPECT_EQ(screen.Attr(21, 34), 0x5F);  // "W+/RB"
  EXPECT_EQ(con.screen().cursor_start(), 32);

  Reset();
  // Moving the highlight swaps the two attributes and leaves the question open; only Enter, below,
  // turns the highlight into an answer.
  screen.Key("Right");
  EXPECT_EQ(Ask(Printing()), -1);
  EXPECT_EQ(screen.Attr(22, 28), 0x57);
  EXPECT_EQ(screen.Attr(22, 45), 0x70);

  Reset();
  screen.Key("Enter");
  EXPECT_EQ(Ask(Printing()), 1);
  EXPECT_EQ(con.screen().cursor_start(), 6);
  EXPECT_EQ(con.screen().cursor_end(), 7);
}

TEST_F(AskWithButtonsTest, DefaultTextsTopRowAndSameInitials) {
  EXPECT_EQ(Ask(AtTop(3)), -1);
  EXPECT_EQ(screen.Char(3, 31), 0xDA);  // o = 5 + 4 + 3 = 12, b = INT((74 - 12) / 2) = 31
  // The buttons stand two rows below the top. " YES " and " NO " with three blanks between them
  // make the 12 columns compared here.
  EXPECT_EQ(screen.Text(5, 34, 12), " YES     NO ");
  Reset();
  // The box is four rows high, so row 20 is the lowest top that still ends on row 23; a request
  // for 23 is pulled up to it.
  EXPECT_EQ(Ask(AtTop(23)), -1);  // at most row 20
  EXPECT_EQ(screen.Char(20, 31), 0xDA);
  Reset();

  // The highlight starts on "no", so an answer of 1 can only come from the letter and not from the
  // initial choice.
  const AskWithButtonsOptions same = Texts(" Save ", " Skip ", false);
  screen.Code('s');
  EXPECT_EQ(Ask(same), 1);  // a letter both begin with means yes
  const AskWithButtonsOptions blank_yes = Texts("   ", " No ");
  // The blank must not be taken as the first letter of the blank "yes" text; it is passed over,
  // and "n" then answers.
  screen.Code(' ').Code('n');
  EXPECT_EQ(Ask(blank_yes), 0);  // a blank text has no letter
}

// Calls the question through its loosely typed argument list, where the type of the second
// argument decides what the later ones mean.
class AskQuestionTest : public DialogScreenTest {
 protected:
  int Ask(std::vector<Value> args) {
    int answer = -1;
    screen.Run([&] {
      Value v = AskQuestion(rt, std::span<const Value>(args));
      // 2 marks a result that is not logical, which keeps it apart from yes, no and a question
      // still open.
      answer = v.is_logical() ? (v.logical() ? 1 : 0) : 2;
    });
    return answer;
  }
};

TEST_F(AskQuestionTest, SecondArgumentTextMeansPrompts) {
  const std::vector<Value> args = {Value::Chars("Save and exit?"), Value::Chars("Save/Exit"),
                                   Value::Chars("Don't Exit")};
  EXPECT_EQ(Ask(args), -1);
  // Width max(2+9+2+10+2, 2+14+2) = 25 from column INT(35 - 14 / 2) = 28.
  EXPECT_EQ(screen.Char(10, 28), 0xDA);
  EXPECT_EQ(screen.Char(13, 53), 0xD9);
  EXPECT_EQ(screen.Text(11, 29, 14), "Save and exit?");
  EXPECT_EQ(screen.Text(12, 30, 9), "Save/Exit");
  // The first prompt starts at column 30 and is 9 long; two blanks later the second starts at 30 +
  // 9 + 2 = 41.
  EXPECT_EQ(screen.Text(12, 41, 10), "Don't Exit");
  EXPECT_EQ(screen.Attr(12, 30), 0x70);
  Reset();

  // The letters come from the prompts themselves: "S" picks "Save/Exit" and "d" picks "Don't
  // Exit", in either case.
  const struct {
    std::vector<int> keys;
    int answer;
  } cases[] = {
      {{key::kEnter}, 1}, {{key::kRight, key::kEnter}, 0}, {{key::kEsc}, 0}, {{'d'}, 0}, {{'S'}, 1},
  };
  for (const auto& c : cases) {
    for (int k : c.keys) screen.Code(k);
    EXPECT_EQ(Ask(args), c.answer);
    ExpectRestored();
    EXPECT_TRUE(con.screen().cursor_on());
  }
}

// Text in second place means prompts first and then the corner; a number there means the corner
// first. A pair counts only when complete: a top without a left keeps the default corner, and a
// single prompt falls back to YES and NO. The default column for "Really?" is INT(35 - 7 / 2) =
// 31.
TEST_F(AskQuestionTest, BothArgumentOrders) {
  // clang-format off
  const struct {
    const char* name;
    std::vector<Value> args;
    int top, left;
    const char* first;
    const char* second;
  } cases[] = {
      {"question only", {Value::Chars("Really?")}, 10, 31, "YES", "NO"},
      {"lone second ignored", {Value::Chars("Really?"), Value::Number(3)}, 10, 31, "YES", "NO"},
      {"prompts", {Value::Chars("Really?"), Value::Chars("Go"), Value::Chars("Stay")}, 10, 31, "Go", "Stay"},
      {"prompts, corner",
       {Value::Chars("Really?"), Value::Chars("Go"), Value::Chars("Stay"), Value::Number(3), Value::Number(4)},
       3, 4, "Go", "Stay"},
      {"prompts, top only",
       {Value::Chars("Really?"), Value::Chars("Go"), Value::Chars("Stay"), Value::Number(3)}, 10, 31, "Go",
       "Stay"},
      {"corner", {Value::Chars("Really?"), Value::Number(3), Value::Number(4)}, 3, 4, "YES", "NO"},
      {"corner, prompts",
       {Value::Chars("Really?"), Value::Number(3), Value::Number(4), Value::Chars("Go"), Value::Chars("Stay")},
       3, 4, "Go", "Stay"},
      {"corner, one prompt",
       {Value::Chars("Really?"), Value::Number(3), Value::Number(4), Value::Chars("Go")}, 3, 4, "YES", "NO"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(Ask(c.args), -1) << c.name;
    const std::string first = c.first, second = c.second;
    // The expected layout is worked out per row. YES and NO need 2 + 3 + 2 + 2 + 2 = 11 columns,
    // Go and Stay 12, while the question needs 2 + 7 + 2 = 11, the lower bound used for the width.
    const int p = 2 + static_cast<int>(first.size()) + 2 + static_cast<int>(second.size()) + 2;
    const int width = std::max(p, 11);
    const int c1 = c.left + (width - p + 4) / 2;
    EXPECT_EQ(screen.Char(c.top, c.left), 0xDA) << c.name;
    EXPECT_EQ(screen.Char(c.top + 3, c.left + width), 0xD9) << c.name;
    EXPECT_EQ(screen.Text(c.top + 1, c.left + 1, 7), "Really?") << c.name;
    EXPECT_EQ(screen.Text(c.top + 2, c1, static_cast<int>(first.size())), first) << c.name;
    EXPECT_EQ(screen.Text(c.top + 2, c1 + static_cast<int>(first.size()) + 2, static_cast<int>(second.size())), second)
        << c.name;
    // Each row leaves its question open, so the screen must be cleared before the next.
    Reset();
  }
}

// Without a question there is nothing to ask: the call returns at once with a value that is not
// logical and draws nothing.
TEST_F(AskQuestionTest, NoArgumentsGiveAnEmptyText) {
  EXPECT_EQ(Ask({}), 2);
  EXPECT_TRUE(Untouched());
}

// Runs the abandon prompt, which looks at the last key pressed before it decides whether to ask at
// all.
class ConfirmAbandonTest : public DialogScreenTest {
 protected:
  int Ask(std::optional<std::string_view> color = std::nullopt, std::optional<AbandonPromptRect> rect = std::nullopt) {
    int answer = -1;
    screen.Run([&] { answer = ConfirmAbandon(rt, color, rect) ? 1 : 0; });
    return answer;
  }
};

TEST_F(ConfirmAbandonTest, NothingUnlessTheLastKeyWasEsc) {
  for (int last : {0, key::kEnter, key::kPgDn, int{'a'}}) {
    con.keyboard().set_last_key(last);
    screen.Key("Enter");  // would choose "Abort" if a menu ran
    EXPECT_EQ(Ask(), 0);
    EXPECT_TRUE(Untouched());
    // The Enter must still be queued, which shows that no menu read it. It is then cleared so that
    // it cannot reach the next pass.
    EXPECT_EQ(screen.backend().pending(), 1u);
    screen.backend().ClearScript();
  }
}

TEST_F(ConfirmAbandonTest, DefaultWindowAndEscShowsTheMenuAgain) {
  // Esc as the last key is the condition for the menu to appear, so it is set before each call,
  // also in the loop below.
  con.keyboard().set_last_key(key::kEsc);
  EXPECT_EQ(Ask(), -1);
  EXPECT_EQ(screen.Char(9, 29), 0xDA);
  EXPECT_EQ(screen.Char(13, 51), 0xD9);
  EXPECT_EQ(screen.Text(11, 31, 5), "Abort");
  EXPECT_EQ(screen.Text(11, 39, 11), "Don't Abort");
  EXPECT_EQ(screen.Attr(11, 31), 0x70);  // C_POPMENU's highlight
  Reset();

  // Esc inside the menu is no answer; it only brings the menu back. In the last row Right moves to
  // "Don't Abort", but Esc discards that move and Enter then picks "Abort".
  const struct {
    std::vector<int> keys;
    int answer;
  } cases[] = {
      {{key::kEnter}, 1},
      {{key::kRight, key::kEnter}, 0},
      {{'d'}, 0},
      {{key::kEsc, key::kEsc, 'a'}, 1},
      {{key::kRight, key::kEsc, key::kEnter}, 1},  // the menu starts over on "Abort"
  };
  for (const auto& c : cases) {
    con.keyboard().set_last_key(key::kEsc);
    for (int k : c.keys) screen.Code(k);
    EXPECT_EQ(Ask(), c.answer);
    ExpectRestored();
    EXPECT_EQ(screen.backend().pending(), 0u);
  }
}

// The rectangle is given as top, left, bottom, right. With it the prompts stand one row below the
// top and two columns apart, where the default window has them two rows down and three apart.
TEST_F(ConfirmAbandonTest, GivenColourAndRectangle) {
  con.keyboard().set_last_key(key::kEsc);
  EXPECT_EQ(Ask("W/B,GR+/R", AbandonPromptRect{5, 10, 9, 40}), -1);
  EXPECT_EQ(screen.Char(5, 10), 0xDA);
  EXPECT_EQ(screen.Char(9, 40), 0xD9);
  EXPECT_EQ(screen.Text(6, 12, 5), "Abort");
  EXPECT_EQ(screen.Text(6, 19, 11), "Don't Abort");
  // "GR+/R" is 4 * 16 + 14 = 0x4E for the highlighted prompt; the other takes the first pair,
  // "W/B", 16 + 7 = 0x17.
  EXPECT_EQ(screen.Attr(6, 12), 0x4E);  // the enhanced pair "GR+/R"
  EXPECT_EQ(screen.Attr(6, 19), 0x17);
}

}  // namespace
}  // namespace hal::ui
