// The command bar (MENUH) and the vertical menu (MENU_V).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen/key_codes.h"
#include "tests/support/dialog_screen.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/menu_bar.h"
#include "ui/dialogs/vertical_menu.h"

namespace hal::ui {
namespace {

using hal::testing::DialogScreenTest;

// `col` is worked out from the prompts: the first starts at 2 and one blank separates neighbours,
// so Next takes columns 2 to 5 and Prev starts at 7. A change to one prompt shifts the columns of
// all that follow.
struct BarItem {
  const char* prompt;
  int col;
  const char* message;
};

// The record screen's fourteen commands, where they stand and what row 24
// says about them.
const BarItem kRecordBar[] = {
    {"Next", 2, " Next Record "},
    {"Prev", 7, " Previous Record "},
    {"Add", 12, " Add a Record "},
    {"Update", 16, " Edit Current Record "},
    {"Delete", 23, " Delete Current Record "},
    {"Search", 30, " Search Records with Criteria "},
    {"Key", 37, " Search on Current Record Key "},
    {"Table", 41, " TableView of Records "},
    {"Hard", 47, " Print Current Record "},
    {"View", 52, " View Current Memo "},
    {"Query", 57, " Query the Database "},
    {"Memo", 63, " Edit Current Memo "},
    {"Other", 68, " PopUp Auxiliary Menu "},
    {"Exit", 74, " Exit the System "},
};

// A "$" follows each prompt, the last one too: "Next$Prev$" and so on to "Exit$".
std::string BarPrompts() {
  std::string s;
  for (const BarItem& item : kRecordBar) s += std::string(item.prompt) + "$";
  return s;
}

// The closing "$" matters here, for a message without one is not shown.
std::string BarMessages() {
  std::string s;
  for (const BarItem& item : kRecordBar) s += std::string(item.message) + "$";
  return s;
}

// Row 24 as the menu leaves it: the message centred, blanks around it.
std::string Centered(const std::string& text) {
  // An odd blank goes to the right: " Next Record " has 13 characters, so 33 blanks stand before
  // it and 34 after. `text` must fit in the 80 columns, as the sizes are unsigned.
  std::string row = std::string((80 - text.size()) / 2, ' ') + text;
  return row + std::string(80 - row.size(), ' ');
}

class MenuBarTest : public DialogScreenTest {
 protected:
  // Runs the record screen's bar; -1 when it still waits for a key.
  int RunBar() {
    int choice = -1;
    // The bar starts at row 22, column 2, with one blank between prompts.
    screen.Run([&] { choice = HorizontalMenu(rt, 22, 2, 1, BarPrompts(), BarMessages(), "W+/R,I"); });
    return choice;
  }
};

TEST_F(MenuBarTest, RecordBarLayoutColoursAndFirstMessage) {
  EXPECT_EQ(RunBar(), -1);
  for (const BarItem& item : kRecordBar) {
    EXPECT_EQ(screen.Text(22, item.col, static_cast<int>(std::string(item.prompt).size())), item.prompt);
  }
  // The first command highlighted in inverse, the others white on red.
  EXPECT_EQ(screen.Attr(22, 2), 0x70);
  EXPECT_EQ(screen.Attr(22, 7), 0x4F);
  EXPECT_EQ(screen.Attr(22, 74), 0x4F);
  EXPECT_EQ(screen.Line(24), Centered(" Next Record "));
}

// The fourteen first letters all differ, so a letter names one command and is taken at once,
// without Enter. The lower-case form is worked out from the capital, which requires prompts that
// begin with A to Z.
TEST_F(MenuBarTest, EveryCommandByItsLetterInEitherCase) {
  for (int n = 1; n <= 14; ++n) {
    const char letter = kRecordBar[n - 1].prompt[0];
    for (char typed : {letter, static_cast<char>(letter - 'A' + 'a')}) {
      screen.Code(typed);
      EXPECT_EQ(RunBar(), n) << "typed " << typed;
      ExpectRestoredColor();
    }
  }
}

// The bar is a ring: Left from the first command gives the fourteenth, and Right from the last
// gives the first. Down and Up act as Right and Left, so Down, Down, Up goes 1, 2, 3, 2.
TEST_F(MenuBarTest, ArrowsWrapAndShowEachMessage) {
  // clang-format off
  const struct {
    std::vector<std::string_view> keys;
    int highlighted;  // 1-based
  } cases[] = {
      {{"Right"}, 2},
      {{"Right", "Right", "Right"}, 4},
      {{"Left"}, 14},
      {{"Left", "Right"}, 1},
      {{"End", "Right"}, 1},
      {{"Down", "Down", "Up"}, 2},
  };
  // clang-format on
  for (const auto& c : cases) {
    for (std::string_view k : c.keys) screen.Key(k);
    EXPECT_EQ(RunBar(), -1);
    const BarItem& item = kRecordBar[c.highlighted - 1];
    EXPECT_EQ(screen.Attr(22, item.col), 0x70) << item.prompt;
    EXPECT_EQ(screen.Line(24), Centered(item.message)) << item.prompt;

    // The first run was left waiting so that its highlight and message could be read. The same
    // keys are queued again for a second run, which Enter ends with the number of the command.
    for (std::string_view k : c.keys) screen.Key(k);
    screen.Key("Enter");
    EXPECT_EQ(RunBar(), c.highlighted);
  }
}

// Esc gives 0 whatever is highlighted, here the second command.
TEST_F(MenuBarTest, EscGivesZeroAndPutsTheColourBack) {
  screen.Keys({"Right", "Esc"});
  EXPECT_EQ(RunBar(), 0);
  ExpectRestoredColor();
}

// The same "W+/R,I" is asked for, but without colour the bar uses plain and inverse: 0x07 is grey
// on black and 0x70 the reverse.
TEST_F(MenuBarTest, MonochromeDisplayIgnoresTheColour) {
  screen.backend().set_color(false);
  EXPECT_EQ(RunBar(), -1);
  EXPECT_EQ(screen.Attr(22, 2), 0x70);  // "i"
  EXPECT_EQ(screen.Attr(22, 7), 0x07);  // "w/n"
}

// Messages are matched to prompts by position, and an empty one keeps its place: in "$two$" the
// second prompt still gets "two". Text after the last "$" is not a message, so "one" alone gives
// none at all.
TEST_F(MenuBarTest, MessagesBelongToPromptsOnlyWhileADollarEndsThem) {
  const struct {
    const char* messages;
    std::vector<std::string> shown;  // row 24 with prompt 1, 2, 3 highlighted
  } cases[] = {
      {"one$two$three$", {"one", "two", "three"}},
      {"one$two$three", {"one", "two", ""}},  // no "$" after the last: no message
      {"one", {"", "", ""}},
      {"", {"", "", ""}},
      {"$two$", {"", "two", ""}},
  };
  for (const auto& c : cases) {
    for (int highlighted = 1; highlighted <= 3; ++highlighted) {
      // The first prompt is highlighted at the start, so one Right fewer than the number wanted is
      // pressed.
      for (int k = 1; k < highlighted; ++k) screen.Key("Right");
      screen.Run([&] { HorizontalMenu(rt, 10, 5, 2, "Alpha$Beta$Gamma$", c.messages); });
      const std::string& want = c.shown[highlighted - 1];
      EXPECT_EQ(screen.Line(24), Centered(want)) << c.messages << " item " << highlighted;
    }
  }
}

// Prompts are more forgiving than messages: the last one needs no "$", and blanks after it make no
// third prompt. With a gap of 4, Yes at column 10 puts No at 10 + 3 + 4 = 17.
TEST_F(MenuBarTest, PromptListWithoutFinalDollarOrWithTrailingBlanks) {
  for (const char* prompts : {"Yes$No", "Yes$No   ", "Yes$No$"}) {
    screen.Run([&] { HorizontalMenu(rt, 3, 10, 4, prompts); });
    EXPECT_EQ(screen.Text(3, 10, 3), "Yes") << prompts;
    EXPECT_EQ(screen.Text(3, 17, 2), "No") << prompts;
    // The run above was for the layout and is still waiting; this key belongs to a new run.
    screen.Code('n');
    int choice = -1;
    EXPECT_TRUE(screen.Run([&] { choice = HorizontalMenu(rt, 3, 10, 4, prompts); }));
    EXPECT_EQ(choice, 2) << prompts;
  }
}

// A list with no "$" at all is refused, unlike "Yes$No", which just lacks the last one. The error
// message waits for a key, and the call then returns 1, so the caller goes on as if the first
// prompt had been chosen.
TEST_F(MenuBarTest, OnePromptWithoutDollarShowsTheErrorAndGivesOne) {
  EXPECT_FALSE(screen.Run([&] { HorizontalMenu(rt, 22, 2, 1, "Next"); }));
  EXPECT_NE(screen.Line(20).find("Error in call to function MENUH()"), std::string::npos);
  EXPECT_NE(screen.Line(19).find("ERROR"), std::string::npos);
  EXPECT_EQ(screen.Text(22, 2, 4), "abcd");  // the bar itself is not drawn

  // The first run stopped at the message; this one gets a key and shows the result and the
  // restored screen.
  Reset();
  int choice = -1;
  screen.Code(' ');
  EXPECT_TRUE(screen.Run([&] { choice = HorizontalMenu(rt, 22, 2, 1, "Next"); }));
  EXPECT_EQ(choice, 1);
  ExpectRestored();
}

// RunMenu gives the option's number, 0 when the menu returns without a choice and -1 while it
// still waits for a key.
class VerticalMenuTest : public DialogScreenTest {
 protected:
  int RunMenu(const std::string& title, const std::vector<std::string>& options) {
    int choice = -1;
    screen.Run([&] { choice = VerticalMenu(rt, title, options); });
    return choice;
  }
};

// The width w is that of the longest text, title or option: "Second option" gives 13, "A longer
// title" 14. The frame then ends at left + w + 2, so 32 + 13 + 2 = 47, and its bottom lies one row
// below the last option: three options on rows 6 to 8 give 9.
TEST_F(VerticalMenuTest, WindowCentredUnderItsTitle) {
  const struct {
    const char* title;
    std::vector<std::string> options;
    int left, right, bottom;
  } cases[] = {
      // w = 13: left = INT(66 / 2 - 1) = 32
      {"Choose", {"First", "Second option", "Third"}, 32, 47, 9},
      // w = 14: INT(65 / 2 - 1) = INT(31.5) = 31
      {"A longer title", {"One", "Two"}, 31, 47, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunMenu(c.title, c.options), -1);
    EXPECT_EQ(screen.Char(5, c.left), 0xDA) << c.title;
    EXPECT_EQ(screen.Char(c.bottom, c.right), 0xD9) << c.title;
    EXPECT_EQ(screen.Text(5, c.left + 1, static_cast<int>(std::string(c.title).size())), c.title);
    for (size_t k = 0; k < c.options.size(); ++k) {
      EXPECT_EQ(screen.Text(6 + static_cast<int>(k), c.left + 2, static_cast<int>(c.options[k].size())), c.options[k]);
    }
    // C_POPCOL: white on red, the highlight black on white.
    EXPECT_EQ(screen.Attr(6, c.left + 2), 0x70);
    EXPECT_EQ(screen.Attr(7, c.left + 2), 0x4F);
    // The cursor is hidden while the menu waits.
    EXPECT_FALSE(con.screen().cursor_on());
    Reset();
  }
}

// The highlight starts on the first option and wraps, so Up goes straight to the third. Each way
// out has to put back both the screen and the cursor.
TEST_F(VerticalMenuTest, ChoiceByArrowsLetterAndEsc) {
  const std::vector<std::string> options = {"Labels", "Lists", "Envelopes"};
  const struct {
    std::vector<std::string_view> keys;
    int choice;
  } cases[] = {
      {{"Enter"}, 1}, {{"Down", "Enter"}, 2}, {{"Up", "Enter"}, 3}, {{"Esc"}, 0}, {{"Down", "Esc"}, 0},
  };
  for (const auto& c : cases) {
    for (std::string_view k : c.keys) screen.Key(k);
    EXPECT_EQ(RunMenu("Reports", options), c.choice);
    ExpectRestored();
    EXPECT_TRUE(con.screen().cursor_on());
  }
  // The letter picks Envelopes at once, without Enter.
  screen.Type("e");
  EXPECT_EQ(RunMenu("Reports", options), 3);
}

// With nothing to choose between, the menu returns 0, the same as for Esc, even if there is one
// option. No window is drawn, but the cursor is off afterwards, so a caller that needs it must
// turn it on.
TEST_F(VerticalMenuTest, FewerThanTwoOptionsOpenNothing) {
  for (const std::vector<std::string>& options : {std::vector<std::string>{}, std::vector<std::string>{"Only"}}) {
    EXPECT_EQ(RunMenu("Title", options), 0);
    EXPECT_TRUE(Untouched());
    EXPECT_FALSE(con.screen().cursor_on());
  }
}

// Options start on row 6, so the fifteenth stands on row 20 and the border on row 21. The width is
// 9, which gives left = INT(70 / 2 - 1) = 34 and the text at 36.
TEST_F(VerticalMenuTest, AtMostFifteenOptions) {
  std::vector<std::string> options;
  for (int k = 1; k <= 17; ++k) options.push_back("Option " + std::to_string(k));
  EXPECT_EQ(RunMenu("Many", options), -1);
  EXPECT_EQ(screen.Text(20, 36, 9), "Option 15");
  EXPECT_EQ(screen.Char(21, 34), 0xC0);  // the bottom border under option 15
  // Up from the first option wraps to the last one there is. It gives 15 and not 17, so the last
  // two options are dropped, not just out of view.
  screen.Key("Up").Key("Enter");
  EXPECT_EQ(RunMenu("Many", options), 15);
}

// An array of `length` elements with `items` in the first ones.
Value ArrayOf(std::vector<std::string> items, size_t length) {
  // Elements are counted from 1, hence k + 1. Those after the items keep their initial value and
  // are what the list treats as unfilled; `length` must be at least the number of items.
  Value array = Value::NewArray(length);
  for (size_t k = 0; k < items.size(); ++k) array.array().at(k + 1) = Value::Chars(items[k]);
  return array;
}

// Runs the list in a window from row 10 to at most row 15 unless a test gives its own. The options
// decide whether a letter only moves the highlight or also picks.
class ArrayPickTest : public DialogScreenTest {
 protected:
  // -1 while the list still waits.
  int Pick(const Value& items, const PickFromArrayOptions& options = {}, int top = 10, int left = 30, int bottom = 15,
           int right = 50) {
    int choice = -1;
    screen.Run([&] { choice = PickFromArray(rt, items, top, left, bottom, right, options); });
    return choice;
  }
  static PickFromArrayOptions OnLetter(bool pick) {
    PickFromArrayOptions options;
    options.pick_on_letter = pick;
    return options;
  }
  // Three filled elements of twenty, so the tests also check that the list stops at the last
  // filled one.
  const Value fruit = ArrayOf({"Apple", "Banana", "Cherry"}, 20);
};

// The window shrinks to its items: they take rows 11 to 13 and the border goes to row 14, although
// row 15 was allowed. The highlight spans the 19 columns between the borders, 31 to 49, so a short
// item is filled up with blanks.
TEST_F(ArrayPickTest, ThreeFilledOfTwentyGiveAFiveRowWindow) {
  PickFromArrayOptions options;
  options.title = "Tableview of: ";
  EXPECT_EQ(Pick(fruit, options), -1);
  EXPECT_EQ(screen.Char(10, 30), 0xDA);
  EXPECT_EQ(screen.Char(14, 30), 0xC0);  // bottom = min(15, 3 + 10 + 1)
  EXPECT_EQ(screen.Char(14, 50), 0xD9);
  EXPECT_EQ(screen.Text(10, 31, 14), "Tableview of: ");
  EXPECT_EQ(screen.Text(11, 31, 19), "Apple              ");
  EXPECT_EQ(screen.Text(13, 31, 6), "Cherry");
  EXPECT_EQ(screen.Attr(11, 31), 0x70);  // highlight: C_POPCOL's enhanced pair
  EXPECT_EQ(screen.Attr(12, 31), 0x4F);
  // Row 15 keeps its characters (the shadow changes only their colour).
  EXPECT_EQ(screen.Char(15, 40), static_cast<uint8_t>(background[(15 * 80 + 40) * 2]));
  EXPECT_FALSE(con.screen().cursor_on());
}

// Three Downs go 1, 2, 3 and back to 1. A letter that begins no item changes nothing even when
// letters pick, so the Enter after "x" takes the first item. Letters match in either case.
TEST_F(ArrayPickTest, LettersArrowsWrapEnterAndEsc) {
  const struct {
    const char* name;
    bool pick_on_letter;
    std::vector<int> keys;
    int choice;
  } cases[] = {
      {"Enter", false, {key::kEnter}, 1},
      {"Esc", false, {key::kDown, key::kEsc}, 0},
      {"Up on the first wraps to the last", false, {key::kUp, key::kEnter}, 3},
      {"Down past the last wraps to the first", false, {key::kDown, key::kDown, key::kDown, key::kEnter}, 1},
      {"letter moves", false, {'c', key::kEnter}, 3},
      {"letter moves, then arrows", false, {'C', key::kUp, key::kEnter}, 2},
      {"letter picks", true, {'b'}, 2},
      {"no item begins with it", true, {'x', key::kEnter}, 1},
  };
  for (const auto& c : cases) {
    for (int k : c.keys) screen.Code(k);
    EXPECT_EQ(Pick(fruit, OnLetter(c.pick_on_letter)), c.choice) << c.name;
    // The script and the queue must both be empty: the list took exactly the keys it was given and
    // left none for whoever reads next.
    EXPECT_EQ(screen.backend().pending(), 0u) << c.name;
    EXPECT_EQ(con.keyboard().queued(), 0u) << c.name;
    ExpectRestored();
    EXPECT_TRUE(con.screen().cursor_on());
  }
}

// The search starts after the highlighted item, not on it. From Lists the first "l" goes to Labels
// and the second to Letters, the third item.
TEST_F(ArrayPickTest, RepeatedLetterGoesToTheNextItemWithIt) {
  const Value reports = ArrayOf({"Lists", "Labels", "Letters", "Quit"}, 4);
  screen.Code('l').Code('l').Code(key::kEnter);
  EXPECT_EQ(Pick(reports), 3);
  screen.Code('l');
  // For the same reason a letter that picks gives Labels here, although Lists is highlighted and
  // begins with "l" too.
  EXPECT_EQ(Pick(reports, OnLetter(true)), 2);
  screen.Code('q');
  EXPECT_EQ(Pick(reports, OnLetter(true)), 4);
}

// The keyboard remembers the last key it gave out, and that key often is the one that opened the
// list. It must not count as a choice: the list has to wait, with the first item still
// highlighted. "B" would otherwise pick Banana.
TEST_F(ArrayPickTest, AKeyPressedBeforeTheListIsNotTakenForIt) {
  for (int before : {key::kEnter, key::kEsc, int{'B'}}) {
    con.keyboard().set_last_key(before);
    EXPECT_EQ(Pick(fruit, OnLetter(true)), -1) << before;
    EXPECT_EQ(screen.Attr(11, 31), 0x70) << before;
    Reset();
  }
}

// Between borders at columns 10 and 29 there are 29 - 10 - 1 = 18 places. The corner is checked
// because a longer title would write over it.
TEST_F(ArrayPickTest, LongTitleIsCutToTheWindow) {
  const std::string title(40, 'T');
  PickFromArrayOptions options;
  options.title = title;
  EXPECT_EQ(Pick(fruit, options, 5, 10, 12, 29), -1);
  EXPECT_EQ(screen.Text(5, 11, 18), std::string(18, 'T'));
  EXPECT_EQ(screen.Char(5, 29), 0xBF);
}

// Text in place of an array is the name of the variable that holds it, in upper or lower case.
TEST_F(ArrayPickTest, ItemsByVariableName) {
  rt.memvars().Assign("TVIEW", ArrayOf({"Business", "Home", "All Fields", "Quit to main"}, 4));
  screen.Code('h');
  EXPECT_EQ(Pick(Value::Chars("TVIEW"), OnLetter(true)), 2);
  screen.Code('q');
  EXPECT_EQ(Pick(Value::Chars("tview"), OnLetter(true)), 4);
}

// The cases are an array with nothing filled in, one of length zero, an unknown name, a variable
// that is not an array, and a number. All give 0, the same as Esc.
TEST_F(ArrayPickTest, NoItemsGiveZeroAndOpenNothing) {
  rt.memvars().Assign("NOTARRAY", Value::Chars("Apple"));
  const Value cases[] = {Value::NewArray(5), Value::NewArray(0), Value::Chars("UNDEFINED"), Value::Chars("NOTARRAY"),
                         Value::Number(3)};
  for (const Value& items : cases) {
    // This Enter would pick the first item if a list did open, and so give 1. ClearScript drops it
    // afterwards so that it does not reach the next case.
    screen.Key("Enter");
    EXPECT_EQ(Pick(items), 0);
    EXPECT_TRUE(Untouched());
    screen.backend().ClearScript();
  }
}

}  // namespace
}  // namespace hal::ui
