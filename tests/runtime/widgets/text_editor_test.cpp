#include "runtime/widgets/text_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

const std::string kSoft = "\x8D\n";

class TextEditorTest : public ::testing::Test {
 protected:
  TextEditorTest() { rt.switches().insert = true; }
  // Edits `text` in rows 5-9, columns 10-29 (20 wide) with the keys queued.
  std::string Edit(std::string_view text, int line_width = 0, bool editable = true, EditorUserFunction fn = {}) {
    std::string result;
    EXPECT_TRUE(screen.Run([&] { result = MemoEdit(rt, text, 5, 10, 9, 29, editable, fn, line_width); }));
    return result;
  }
  Runtime rt;
  ScreenHarness screen{rt};
};

TEST_F(TextEditorTest, TypingWrapsWithSoftBreaks) {
  screen.Type("The quick brown fox jumps over the lazy dog").Key("Ctrl-W");
  EXPECT_EQ(Edit(""), "The quick brown fox " + kSoft + "jumps over the lazy " + kSoft + "dog");
  EXPECT_EQ(screen.Text(5, 10, 20), "The quick brown fox ");
  EXPECT_EQ(screen.Text(6, 10, 20), "jumps over the lazy ");
  EXPECT_EQ(screen.Text(7, 10, 20), "dog                 ");
  EXPECT_EQ(rt.console().Row(), 7);
  EXPECT_EQ(rt.console().Col(), 13);
}

TEST_F(TextEditorTest, AWordLongerThanTheLineIsCut) {
  screen.Type("abcdefghijklmnopqrstuvwxyz").Key("Ctrl-W");
  EXPECT_EQ(Edit(""), "abcdefghijklmnopqrst" + kSoft + "uvwxyz");
  // A word that fills the line exactly keeps its blank: the next line does
  // not begin with one.
  screen.Type("abcdefghijklmnopqrst next").Key("Ctrl-W");
  EXPECT_EQ(Edit(""), "abcdefghijklmnopqrst " + kSoft + "next");
}

TEST_F(TextEditorTest, EscGivesBackTheTextAsItCame) {
  screen.Type("changed ").Keys({"Enter", "Ctrl-Y", "Esc"});
  EXPECT_EQ(Edit("Original\r\ntext"), "Original\r\ntext");
}

TEST_F(TextEditorTest, SavingWithoutAChangeKeepsTheTextExactly) {
  // Its soft break sits where this editor would not put it.
  const std::string text = "a few words" + kSoft + "more";
  screen.Keys({"Down", "End", "Ctrl-W"});
  EXPECT_EQ(Edit(text), text);
}

TEST_F(TextEditorTest, EditingKeys) {
  // clang-format off
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string_view> keys;
    std::string typed;  // typed after the keys
    std::string result;
  } cases[] = {
      {"Enter splits", "abcd", {"Right", "Right", "Enter"}, "", "ab\r\ncd"},
      {"Ctrl-Y deletes the line", "one\r\ntwo\r\nthree", {"Down", "Ctrl-Y"}, "", "one\r\nthree"},
      {"Ctrl-Y on the last line", "one\r\ntwo", {"Down", "Ctrl-Y"}, "", "one"},
      {"Ctrl-Y on the only line", "alone", {"Ctrl-Y"}, "x", "x"},
      {"Backspace joins", "one\r\ntwo", {"Down", "Backspace"}, "", "onetwo"},
      {"Backspace inside", "one", {"End", "Backspace"}, "", "on"},
      {"Del joins", "one\r\ntwo", {"End", "Del"}, "", "onetwo"},
      {"Del inside", "one", {"Del"}, "", "ne"},
      {"Ctrl-T deletes a word", "one two three", {"Right", "Right", "Right", "Right", "Ctrl-T"}, "", "one three"},
      {"typing at the end", "abc", {"Ctrl-PgDn"}, "d", "abcd"},
      {"Home", "abc", {"End", "Home"}, ">", ">abc"},
      {"Left at a line start goes up", "ab\r\ncd", {"Down", "Left"}, "!", "ab!\r\ncd"},
      {"Ctrl-Right", "one two", {"Ctrl-Right"}, "_", "one _two"},
      {"Ctrl-Left", "one two", {"End", "Ctrl-Left"}, "_", "one _two"},
      {"Tab", "ab", {"End", "Tab"}, "c", "ab  c"},
      {"Up keeps the column", "abcdef\r\nxy\r\nuvwxyz", {"Down", "Down", "End", "Up", "Up"}, "!", "abcdef!\r\nxy\r\nuvwxyz"},
  };
  // clang-format on
  for (const auto& c : cases) {
    for (std::string_view k : c.keys) screen.Key(k);
    screen.Type(c.typed).Key("Ctrl-W");
    EXPECT_EQ(Edit(c.text), c.result) << c.name;
  }
}

TEST_F(TextEditorTest, InsertAndOverwrite) {
  screen.Type("XY").Key("Ctrl-W");
  EXPECT_EQ(Edit("abcd"), "XYabcd");
  screen.Key("Ins").Type("XY").Key("Ctrl-W");
  EXPECT_EQ(Edit("abcd"), "XYcd");
  EXPECT_FALSE(rt.switches().insert);
  screen.Key("End").Type("ef").Key("Ctrl-W");
  EXPECT_EQ(Edit("abcd"), "abcdef");
}

// The insert state shows where a form's scoreboard shows it: "Ins" on row
// 0 from column 60 from the start and after each Ins, under SCOREBOARD ON.
TEST_F(TextEditorTest, ScoreboardShowsTheInsertStateAsAFormDoes) {
  const struct {
    bool scoreboard, insert_at_start;
    std::vector<std::string> shown;  // at the start, then after each Ins
  } cases[] = {
      {true, false, {"   ", "Ins", "   "}},
      {true, true, {"Ins", "   ", "Ins"}},
      {false, true, {"   ", "   ", "   "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scoreboard << c.insert_at_start);
    rt.console().Clear();
    rt.switches().scoreboard = c.scoreboard;
    rt.switches().insert = c.insert_at_start;
    screen.Start([&] { MemoEdit(rt, "abc", 5, 10, 9, 29, true, {}, 0); });
    EXPECT_EQ(screen.Text(0, 60, 3), c.shown[0]);
    for (size_t i = 1; i < c.shown.size(); ++i) {
      screen.Key("Ins");
      screen.Continue();
      EXPECT_EQ(screen.Text(0, 60, 3), c.shown[i]) << "after Ins " << i;
    }
    screen.Key("Esc");
    screen.Continue();
    EXPECT_TRUE(screen.finished());
  }
}

TEST_F(TextEditorTest, JoiningRewrapsTheParagraph) {
  // Backspace at the start of a wrapped line takes the blank before the
  // break: the two words meet.
  const std::string text = "aaaa bbbb cccc dddd " + kSoft + "eeee";
  screen.Keys({"Down", "Backspace", "Ctrl-W"});
  EXPECT_EQ(Edit(text), "aaaa bbbb cccc " + kSoft + "ddddeeee");
  // Deleting words from the first line pulls the next line's words up.
  screen.Keys({"Ctrl-T", "Ctrl-T", "Ctrl-W"});
  EXPECT_EQ(Edit(text), "cccc dddd eeee");
  // Soft breaks that came with the text are redone at this width.
  screen.Keys({"End"}).Type("!").Key("Ctrl-W");
  EXPECT_EQ(Edit("hello " + kSoft + "world"), "hello world!");
}

TEST_F(TextEditorTest, LineWidthWiderThanTheWindowScrollsSideways) {
  screen.Type("0123456789012345678901234").Key("Ctrl-W");
  EXPECT_EQ(Edit("", 30), "0123456789012345678901234");
  EXPECT_EQ(screen.Text(5, 10, 20), "6789012345678901234 ");
  screen.Type("0123456789 0123456789 0123456789").Key("Ctrl-W");
  EXPECT_EQ(Edit("", 25), "0123456789 0123456789 " + kSoft + "0123456789");
}

TEST_F(TextEditorTest, ReadOnlyViewing) {
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "line " + std::to_string(i) + (i < 12 ? "\r\n" : "");
  screen.Type("typing").Keys({"Enter", "Ctrl-Y", "PgDn"});
  std::string result;
  EXPECT_FALSE(screen.Run([&] { result = MemoEdit(rt, text, 5, 10, 9, 29, false, {}, 0); }));
  EXPECT_EQ(screen.Text(5, 10, 7), "line 6 ");
  EXPECT_EQ(screen.Text(9, 10, 7), "line 10");
  screen.Key("Esc");
  EXPECT_EQ(Edit(text, 0, false), text);
}

struct Call {
  EditorMode mode;
  int line;
  int column;
  int key;
  bool operator==(const Call& o) const {
    return mode == o.mode && line == o.line && column == o.column && key == o.key;
  }
  friend void PrintTo(const Call& c, std::ostream* os) {
    *os << "{mode " << static_cast<int>(c.mode) << ", line " << c.line << ", column " << c.column << ", key " << c.key
        << "}";
  }
};

TEST_F(TextEditorTest, UserFunctionModesAndAnswers) {
  std::vector<Call> calls;
  int esc_seen = 0;
  auto fn = [&](Runtime& r, EditorMode mode, int line, int column) {
    const int k = r.console().keyboard().last_key();
    calls.push_back({mode, line, column, k});
    if (k == key::kEsc && mode != EditorMode::kIdle) return ++esc_seen == 1 ? kEditorIgnore : kEditorDefault;
    return kEditorDefault;
  };
  screen.Key("F5").Key("Down").Type("x").Keys({"F5", "Esc", "Esc"});
  EXPECT_EQ(Edit("ab\r\ncd", 0, true, fn), "ab\r\ncd");
  // clang-format off
  const std::vector<Call> expected = {
      {EditorMode::kStart, 1, 0, 0},
      {EditorMode::kKeyUnchanged, 1, 0, key::kF5},
      {EditorMode::kIdle, 1, 0, key::kF5},
      {EditorMode::kIdle, 2, 0, key::kDown},
      {EditorMode::kIdle, 2, 1, 'x'},
      {EditorMode::kKeyChanged, 2, 1, key::kF5},
      {EditorMode::kIdle, 2, 1, key::kF5},
      {EditorMode::kKeyChanged, 2, 1, key::kEsc},  // ignored: editing goes on
      {EditorMode::kIdle, 2, 1, key::kEsc},
      {EditorMode::kKeyChanged, 2, 1, key::kEsc},  // the default: abandon
  };
  // clang-format on
  EXPECT_EQ(calls, expected);
}

TEST_F(TextEditorTest, UserFunctionSavesThroughAQueuedCtrlW) {
  // F10 asks to save by queueing Ctrl-W; a returned key code acts as that key.
  auto fn = [](Runtime& r, EditorMode mode, int, int) {
    Keyboard& kb = r.console().keyboard();
    if (mode == EditorMode::kIdle || mode == EditorMode::kStart) return 0;
    if (kb.last_key() == key::kF10) kb.StuffKey(key::kCtrlW);
    if (kb.last_key() == key::kF9) return int{key::kCtrlW};
    return 0;
  };
  screen.Type("abc").Key("F10");
  EXPECT_EQ(Edit("", 0, true, fn), "abc");
  screen.Type("def").Key("F9");
  EXPECT_EQ(Edit("", 0, true, fn), "def");
  // Not editable, with a user function: typing goes to the user function.
  int typed = 0;
  screen.Type("zz").Key("Esc");
  EXPECT_EQ(Edit("view", 0, false,
                 [&](Runtime& r, EditorMode mode, int, int) {
                   if (mode != EditorMode::kIdle && r.console().keyboard().last_key() == 'z') ++typed;
                   return 0;
                 }),
            "view");
  EXPECT_EQ(typed, 2);
}

// Whatever the keys did, the lines must stand as a fresh wrap of the text
// would put them: the local re-wrap may never leave a line that a full
// re-wrap would break differently.
TEST_F(TextEditorTest, RandomEditsKeepTheWrapConsistent) {
  const int keys[] = {
      'a',       'b',         ' ',         ' ',        'c',         ' ',      'd',        key::kEnter, key::kBackspace,
      key::kDel, key::kCtrlY, key::kCtrlT, key::kLeft, key::kRight, key::kUp, key::kDown, key::kHome,  key::kEnd,
      key::kIns};
  std::mt19937 random(1234);
  std::string text = "Some words to start with, and then a few more words " + kSoft + "here\r\nand a second one";
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 60; ++i) screen.Code(keys[random() % std::size(keys)]);
    screen.Key("Ctrl-W");
    text = Edit(text, 12);
    TextEditor fresh(rt, text, 0, 0, 10, 11);
    ASSERT_EQ(fresh.Text(), text) << "round " << round;
  }
}

TEST_F(TextEditorTest, ArbitraryBytesAndTinyWindows) {
  // Any bytes as text (stray CR, LF, 141, zero bytes), widths down to one
  // column: edits neither crash nor leave an inconsistent wrap.
  std::mt19937 random(99);
  const int keys[] = {'a',         ' ',         key::kEnter, key::kBackspace, key::kDel,
                      key::kCtrlY, key::kCtrlT, key::kLeft,  key::kRight,     key::kUp,
                      key::kDown,  key::kPgDn,  key::kPgUp,  key::kCtrlLeft,  key::kCtrlRight,
                      key::kTab,   key::kEnd};
  for (int round = 0; round < 30; ++round) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += static_cast<char>(random() % 256);
    const int width = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < 40; ++i) screen.Code(keys[random() % std::size(keys)]);
    screen.Key("Ctrl-W");
    std::string result;
    ASSERT_TRUE(screen.Run([&] { result = MemoEdit(rt, text, 3, 3, 3 + round % 3, 3 + round % 2, true, {}, width); }));
    TextEditor fresh(rt, result, 0, 0, 0, width - 1);
    if (result != text) {
      EXPECT_EQ(fresh.Text(), result) << "round " << round;
    }
  }
  // A window with no room gives the text back at once.
  EXPECT_EQ(MemoEdit(rt, "abc", 5, 5, 4, 10, true, {}, 0), "abc");
}

TEST_F(TextEditorTest, LargeTextEditsStayLocal) {
  // A long paragraph and many lines: typing at the start and the end
  // changes only the neighbourhood.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "word" + std::to_string(i % 10) + " ";
  for (int i = 0; i < 2000; ++i) text += "\r\nline " + std::to_string(i);
  screen.Type("Start ").Key("Ctrl-PgDn").Type(" end").Key("Ctrl-W");
  const std::string result = Edit(text);
  EXPECT_EQ(result.substr(0, 12), "Start word0 ");
  EXPECT_EQ(result.substr(result.size() - 13), "line 1999 end");
  TextEditor fresh(rt, result, 0, 0, 10, 19);
  EXPECT_EQ(fresh.Text(), result);
}

}  // namespace
}  // namespace hal
