// The message box (MSG) and the error box (ERR_MSG).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen/headless_backend.h"
#include "tests/support/dialog_screen.h"
#include "tests/support/temp_cwd.h"
#include "ui/dialogs/error_box.h"
#include "ui/dialogs/message_box.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal::ui {
namespace {

using hal::testing::DialogScreenTest;

class MessageBoxTest : public DialogScreenTest {
 protected:
  // True when the box has closed, false when the scripted keys ran out and it still waits, open
  // for inspection.
  bool Show(std::vector<Value> args) {
    return screen.Run([&] { ShowMessage(rt, std::span<const Value>(args)); });
  }
};

// One line of text puts the bottom at 8 + 1 + 3 = 12: the text, a blank row, the prompt and the
// border. Text starts two columns inside the left edge. The cursor is off while the box waits and
// on again after it.
TEST_F(MessageBoxTest, WithoutTimeOutWaitsForAKey) {
  EXPECT_FALSE(Show({Value::Chars("Saved.")}));
  // w = max(6 + 1, 16) = 16: columns INT(63 / 2 - 1) = 30 to 48, rows 8-12.
  EXPECT_EQ(screen.Char(8, 30), 0xDA);
  EXPECT_EQ(screen.Char(12, 48), 0xD9);
  EXPECT_EQ(screen.Text(9, 32, 6), "Saved.");
  EXPECT_EQ(screen.Text(11, 32, 14), "Press a key...");
  EXPECT_EQ(screen.Attr(9, 32), 0x4F);  // C_POPCOL
  EXPECT_FALSE(con.screen().cursor_on());
  Reset();

  screen.Code('x');
  EXPECT_TRUE(Show({Value::Chars("Saved.")}));
  // The key that closes the box is used up and does not reach whatever reads the keyboard next.
  EXPECT_EQ(screen.backend().pending(), 0u);
  ExpectRestored();
  EXPECT_TRUE(con.screen().cursor_on());
}

TEST_F(MessageBoxTest, TimeOutClosesByItselfOrAtAKey) {
  const double before = screen.backend().slept();
  EXPECT_TRUE(Show({Value::Number(3), Value::Chars("Record saved")}));
  // The backend adds up the time slept, so each call is measured as a difference.
  EXPECT_GE(screen.backend().slept() - before, 3.0);
  ExpectRestored();

  const double quick = screen.backend().slept();
  // The key is there before the box opens, so the wait ends before its three seconds are over.
  screen.Code(' ');
  EXPECT_TRUE(Show({Value::Number(3), Value::Chars("Record saved")}));
  EXPECT_LT(screen.backend().slept() - quick, 3.0);
  EXPECT_EQ(screen.backend().pending(), 0u);
  ExpectRestored();
}

// A scripted display that also keeps the screen as it was at every key
// wait, with the wait's time limit: a box that closes by itself can be
// looked at after it closed.
class WaitRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  struct Wait {
    std::string screen;  // ScreenBuffer::Save of the whole screen
    double timeout;
  };
  int ReadKey(const ScreenBuffer& screen, double timeout_seconds) override {
    // The screen is saved before the key is read, so it still shows the box that this key or the
    // time limit closes.
    waits.push_back(Wait{screen.Save(0, 0, 24, 79), timeout_seconds});
    return HeadlessBackend::ReadKey(screen, timeout_seconds);
  }
  std::vector<Wait> waits;
};

// The character at a cell of a saved screen.
char CharAt(const std::string& saved, int row, int col) { return saved[(row * 80 + col) * 2]; }
// A saved screen has two bytes for a cell, the character first, and 80 cells in a row: row 9,
// column 32 begins at byte (9 * 80 + 32) * 2 = 1504. The second byte of each pair is skipped. A
// text running past column 79 would go on in the next row.
std::string TextAt(const std::string& saved, int row, int col, int len) {
  std::string s;
  for (int k = 0; k < len; ++k) s += CharAt(saved, row, col + k);
  return s;
}

// Boxes with a time-out are gone when ShowMessage returns, so these tests look at the screens kept
// by the recorder instead of the live one.
class MessageBoxLayoutTest : public ::testing::Test {
 protected:
  MessageBoxLayoutTest() {
    auto backend = std::make_unique<WaitRecorder>(rt);
    // The console takes over the backend in the next step, so the plain pointer is taken first. It
    // does not own the recorder and is good only while the console keeps this backend.
    recorder = backend.get();
    rt.console().set_backend(std::move(backend));
    StartToolkit(rt);
    rt.memvars().Assign(kExplodingWindows, Value::Logical(false));
  }
  // Shows the message with one key scripted; the screen at its one wait.
  WaitRecorder::Wait ShowOnce(std::vector<Value> args) {
    // Old waits are dropped so that the count below belongs to this message alone.
    recorder->waits.clear();
    recorder->QueueKey(' ');
    ShowMessage(rt, std::span<const Value>(args));
    EXPECT_EQ(recorder->waits.size(), 1u);
    // Without a wait an empty record is returned, since front() of an empty vector is undefined.
    // Callers therefore test the screen for being empty before they index into it.
    return recorder->waits.empty() ? WaitRecorder::Wait{} : recorder->waits.front();
  }

  Runtime rt;
  testing::TempCwd cwd;
  WaitRecorder* recorder = nullptr;
};

// Without a time-out the bottom is 8 + 2 + 3 = 13, with room for the prompt; with one it is 8 + 2
// + 1 = 11. A time-out of 0 counts as none, and the wait then has the limit -1.
TEST_F(MessageBoxLayoutTest, BoxHeightAndWaitFollowTheTimeOut) {
  const struct {
    const char* name;
    std::vector<Value> args;
    int bottom;
    bool press_a_key;
    double timeout;  // of the key wait; < 0 without limit
  } cases[] = {
      {"no time-out", {Value::Chars("one"), Value::Chars("two")}, 13, true, -1},
      {"time-out 0", {Value::Number(0), Value::Chars("one"), Value::Chars("two")}, 13, true, -1},
      {"time-out 5", {Value::Number(5), Value::Chars("one"), Value::Chars("two")}, 11, false, 5},
  };
  for (const auto& c : cases) {
    const WaitRecorder::Wait wait = ShowOnce(c.args);
    ASSERT_FALSE(wait.screen.empty()) << c.name;
    EXPECT_EQ(wait.timeout, c.timeout) << c.name;
    EXPECT_EQ(TextAt(wait.screen, 9, 32, 3), "one") << c.name;
    EXPECT_EQ(TextAt(wait.screen, 10, 32, 3), "two") << c.name;
    EXPECT_EQ(static_cast<uint8_t>(CharAt(wait.screen, c.bottom, 30)), 0xC0) << c.name;
    // Both sides are compared as truth values, so the prompt must also be absent where it is not
    // expected: with a time-out this row holds "two".
    EXPECT_EQ(TextAt(wait.screen, c.bottom - 1, 32, 14) == "Press a key...", c.press_a_key) << c.name;
  }
}

// The width w is the longest text plus one, at least 16; the left edge is INT((79 - w) / 2 - 1)
// and the right edge lies w + 2 further. For 20 letters w is 21: INT(58 / 2 - 1) = 28, and 28 + 21
// + 2 = 51. "Total:" alone gives only 7, so the minimum of 16 holds.
TEST_F(MessageBoxLayoutTest, WidthCountsTextLinesOnly) {
  const struct {
    const char* name;
    std::vector<Value> args;
    int left, right;
  } cases[] = {
      // w = 41: INT(38 / 2 - 1) = 18, right 18 + 41 + 2.
      {"long text", {Value::Chars(std::string(40, 'x'))}, 18, 61},
      // w = 42: INT(37 / 2 - 1) = INT(17.5) = 17.
      {"odd width", {Value::Chars(std::string(41, 'x'))}, 17, 61},
      // A number shown as text is ten wide but does not widen the box.
      {"number line", {Value::Chars("Total:"), Value::Number(1234567890)}, 30, 48},
      {"time-out not a line", {Value::Number(2), Value::Chars(std::string(20, 'x'))}, 28, 51},
  };
  for (const auto& c : cases) {
    const WaitRecorder::Wait wait = ShowOnce(c.args);
    ASSERT_FALSE(wait.screen.empty()) << c.name;
    EXPECT_EQ(static_cast<uint8_t>(CharAt(wait.screen, 8, c.left)), 0xDA) << c.name;
    EXPECT_EQ(static_cast<uint8_t>(CharAt(wait.screen, 8, c.right)), 0xBF) << c.name;
  }
  const WaitRecorder::Wait wait = ShowOnce({Value::Chars("Total:"), Value::Number(1234567890)});
  // The number has no part in the width but still gets its own row below the text.
  EXPECT_EQ(TextAt(wait.screen, 10, 32, 10), "1234567890");
}

// Ten lines are passed to go one beyond the limit; the box height shows that the tenth is dropped.
TEST_F(MessageBoxLayoutTest, AtMostNineLinesOrEightWithATimeOut) {
  std::vector<Value> lines;
  for (int k = 1; k <= 10; ++k) lines.push_back(Value::Chars("line " + std::to_string(k)));
  WaitRecorder::Wait wait = ShowOnce(lines);
  EXPECT_EQ(TextAt(wait.screen, 17, 32, 6), "line 9");
  EXPECT_EQ(static_cast<uint8_t>(CharAt(wait.screen, 20, 30)), 0xC0);  // 8 + 9 + 3

  // A number is a time-out only as the first argument, so it goes in front of the lines. It takes
  // one of the nine places, which leaves eight for text.
  lines.insert(lines.begin(), Value::Number(4));
  wait = ShowOnce(lines);
  EXPECT_EQ(TextAt(wait.screen, 16, 32, 6), "line 8");
  EXPECT_EQ(static_cast<uint8_t>(CharAt(wait.screen, 17, 30)), 0xC0);  // 8 + 8 + 1
}

// The forms called from program code take plain strings. Leaving out the time gives the limit -1,
// and a fraction such as 2.5 reaches the wait unrounded.
TEST_F(MessageBoxLayoutTest, ProgramCallsWithAndWithoutTimeOut) {
  recorder->QueueKey(' ');
  ShowMessage(rt, {"first", "second"});
  ASSERT_EQ(recorder->waits.size(), 1u);
  EXPECT_EQ(recorder->waits[0].timeout, -1);
  EXPECT_EQ(TextAt(recorder->waits[0].screen, 10, 32, 6), "second");

  recorder->waits.clear();
  ShowMessage(rt, 2.5, {"soon gone"});
  ASSERT_EQ(recorder->waits.size(), 1u);
  EXPECT_EQ(recorder->waits[0].timeout, 2.5);
  EXPECT_EQ(TextAt(recorder->waits[0].screen, 9, 32, 9), "soon gone");
}

class ErrorBoxTest : public DialogScreenTest {
 protected:
  // As for the message box, true means closed and false means still waiting for a key.
  bool Show(const std::string& message, const ErrorBoxOptions& options = {}) {
    return screen.Run([&] { ShowErrorBox(rt, message, options); });
  }
};

// The box is six columns wider than its longest line: 35 + 6 = 41, from 19 to 59. Each text is
// centred by itself on the 80 columns: "Disk full" starts at (80 - 9) / 2 = 35 and the prompt at
// (80 - 31) / 2 = 24, both rounded down.
TEST_F(ErrorBoxTest, LayoutColoursAndTones) {
  const int bells = screen.bells();
  EXPECT_FALSE(Show("Disk full"));
  EXPECT_EQ(screen.bells() - bells, 2);  // 60 Hz, then 40 Hz
  // max(9, 35) = 35: margin 39 / 2, columns 19 to 59.
  EXPECT_EQ(screen.Char(19, 19), 0xD5);
  EXPECT_EQ(screen.Char(22, 59), 0xBE);
  EXPECT_NE(screen.Text(19, 19, 41).find("ERROR"), std::string::npos);
  EXPECT_EQ(screen.Text(20, 35, 9), "Disk full");
  EXPECT_EQ(screen.Text(21, 24, 31), "** press any key to continue **");
  EXPECT_EQ(screen.Attr(19, 19), 0x47);  // "W/R"
  EXPECT_EQ(screen.Attr(20, 35), 0x4F);  // "+W/R"
  EXPECT_EQ(screen.Attr(23, 30), 0x08);  // the shadow
  Reset();

  // Esc closes the box like any other key.
  screen.Key("Esc");
  EXPECT_TRUE(Show("Disk full"));
  ExpectRestored();
}

// Here the message is wider than 35 and sets the width: 60 + 6 = 66 columns. Its text starts at
// column 10, which is why the text colour is read there.
TEST_F(ErrorBoxTest, GivenColoursSilenceAndMonochrome) {
  ErrorBoxOptions options;
  options.box_color = "W/B";
  options.text_color = "GR+/B";
  options.sound = false;
  const int bells = screen.bells();
  EXPECT_FALSE(Show(std::string(60, 'm'), options));
  EXPECT_EQ(screen.bells(), bells);
  // A 60-character message: margin 14 / 2 = 7, columns 7 to 72.
  EXPECT_EQ(screen.Char(19, 7), 0xD5);
  EXPECT_EQ(screen.Char(22, 72), 0xBE);
  EXPECT_EQ(screen.Attr(19, 7), 0x17);
  EXPECT_EQ(screen.Attr(20, 10), 0x1E);
  Reset();

  screen.backend().set_color(false);
  // The default options are used again, so the change from red to black comes from the display
  // alone.
  EXPECT_FALSE(Show("Disk full"));
  EXPECT_EQ(screen.Attr(19, 19), 0x07);  // "W/N"
  EXPECT_EQ(screen.Attr(20, 35), 0x0F);  // "+W/N"
}

// At 200 characters the message is wider than the 80 columns. Only the way out is checked: one key
// closes the box and the screen is put back, wherever the text was cut.
TEST_F(ErrorBoxTest, MessageTooLongForTheScreenStillWaitsAndRestores) {
  screen.Code(' ');
  EXPECT_TRUE(Show(std::string(200, 'z')));
  ExpectRestored();
}

}  // namespace
}  // namespace hal::ui
