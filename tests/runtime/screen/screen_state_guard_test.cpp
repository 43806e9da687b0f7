/*
 * Takes a ScreenStateGuard through its scope and checks what the console holds once it is gone.
 * The tests of console state read a snapshot, let a guard live while every part is changed, and
 * read again after its destructor has run. A part named in the guard's mask must match the first
 * snapshot, and one left out must keep its changed value. Further tests end the scope by an
 * exception and try the guard's list of hot keys.
 */
#include "runtime/screen/screen_state_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/screen_buffer.h"

namespace hal {
namespace {

// Every part of the console's state a guard may keep, as read back.
struct ConsoleState {
  std::string image;
  std::string color;
  int row;
  int col;
  bool cursor_on;
  int cursor_start;
  int cursor_end;
  bool insert;
};

// The initializer follows the field order of ConsoleState. Row and column are both ints, as are
// the cursor's start and end, so swapping a pair would still compile.
ConsoleState Read(Runtime& rt) {
  Console& console = rt.console();
  const ScreenBuffer& screen = console.screen();
  return {screen.Save(0, 0, 24, 79), console.SetColor(""),  console.Row(),       console.Col(),
          screen.cursor_on(),        screen.cursor_start(), screen.cursor_end(), rt.switches().insert};
}

// Changes every part, as a screen would while it runs.
void ChangeEverything(Runtime& rt) {
  // Each new value has to differ from the one the fixture left, or the check could not tell
  // restored from untouched: position 2,5 becomes 17,42 and shape 6,7 becomes 32,13. Insert mode
  // is flipped, so it differs whatever it was.
  Console& console = rt.console();
  console.SetColor("GR+/B,W/R");
  console.screen().PutText(3, 10, "a screen's own text", 0x1E);
  console.SetPosition(17, 42);
  console.SetCursorOn(false);
  console.screen().SetCursorShape(32, 13);
  rt.switches().insert = !rt.switches().insert;
}

// Sets every part back to `state`, without a guard.
void Apply(Runtime& rt, const ConsoleState& state) {
  Console& console = rt.console();
  // Uses the same corners as Read, since the image was saved from that rectangle.
  console.screen().Restore(0, 0, 24, 79, state.image);
  console.SetColor(state.color);
  console.SetPosition(state.row, state.col);
  console.SetCursorOn(state.cursor_on);
  console.screen().SetCursorShape(state.cursor_start, state.cursor_end);
  rt.switches().insert = state.insert;
}

class ScreenStateGuardTest : public ::testing::Test {
 protected:
  ScreenStateGuardTest() {
    rt.console().screen().PutText(0, 0, "the caller's screen", 0x07);
    rt.console().SetPosition(2, 5);
    rt.console().screen().SetCursorShape(6, 7);
  }

  Runtime rt;
};

TEST_F(ScreenStateGuardTest, PutsBackTheNamedPartsAndLeavesTheOthersChanged) {
  struct Case {
    unsigned parts;
    const char* name;
  };
  const Case cases[] = {
      {kScreenImage, "image"},
      {kScreenColor, "color"},
      {kCursorPosition, "position"},
      {kCursorOn, "cursor on"},
      {kCursorShape, "cursor shape"},
      {kInsertMode, "insert"},
      {kScreenImage | kCursorShape, "image and shape"},
      {kAllScreenParts, "all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConsoleState before = Read(rt);
    // Declared outside the block because it is compared after the guard has gone.
    ConsoleState changed;
    {
      // The guard must exist before anything changes, and the closing brace must come before the
      // next Read, as its destructor does the restoring.
      ScreenStateGuard guard(rt, c.parts);
      ChangeEverything(rt);
      changed = Read(rt);
    }
    const ConsoleState after = Read(rt);
    // With only kCursorShape named, the start line must return from 32 to 6, while the row must
    // stay at 17 and not go back to 2. The parameters are auto because the parts are strings, ints
    // and bools.
    const auto expect = [&c](unsigned part, const auto& was, const auto& became, const auto& now) {
      EXPECT_EQ(now, (c.parts & part) != 0 ? was : became) << part;
    };
    expect(kScreenImage, before.image, changed.image, after.image);
    expect(kScreenColor, before.color, changed.color, after.color);
    expect(kCursorPosition, before.row, changed.row, after.row);
    expect(kCursorPosition, before.col, changed.col, after.col);
    expect(kCursorOn, before.cursor_on, changed.cursor_on, after.cursor_on);
    expect(kCursorShape, before.cursor_start, changed.cursor_start, after.cursor_start);
    expect(kCursorShape, before.cursor_end, changed.cursor_end, after.cursor_end);
    expect(kInsertMode, before.insert, changed.insert, after.insert);
    Apply(rt, before);  // the next case starts from the caller's state
  }
}

TEST_F(ScreenStateGuardTest, AFaultPassingThroughStillFindsEverythingPutBack) {
  const ConsoleState before = Read(rt);
  try {
    // Unwinding destroys the guard before the handler is entered, so the state read after the
    // catch is already restored.
    ScreenStateGuard guard(rt);
    ChangeEverything(rt);
    throw std::runtime_error("fault in the middle");
  } catch (const std::runtime_error&) {
  }
  const ConsoleState after = Read(rt);
  EXPECT_EQ(after.image, before.image);
  EXPECT_EQ(after.color, before.color);
  EXPECT_EQ(after.row, before.row);
  EXPECT_EQ(after.col, before.col);
  EXPECT_EQ(after.cursor_on, before.cursor_on);
  EXPECT_EQ(after.cursor_start, before.cursor_start);
  EXPECT_EQ(after.cursor_end, before.cursor_end);
  EXPECT_EQ(after.insert, before.insert);
}

TEST_F(ScreenStateGuardTest, NamedKeysGetTheirBindingBackOrLoseTheOneTheyGot) {
  Keyboard& keyboard = rt.console().keyboard();
  int ran = 0;
  keyboard.SetHotKey(key::kF2, [&ran](Runtime&, const HotKeyContext&) { ++ran; });
  {
    // The mask of 0 names no screen part, leaving just the keys. F2 has a binding at this point
    // and F10 has none, which covers both outcomes.
    ScreenStateGuard guard(rt, 0, {key::kF2, key::kF10});
    keyboard.SetHotKey(key::kF2, [](Runtime&, const HotKeyContext&) {});
    keyboard.SetHotKey(key::kF10, [](Runtime&, const HotKeyContext&) {});
    keyboard.SetHotKey(key::kF3, [](Runtime&, const HotKeyContext&) {});
  }
  // An ASSERT, so that the test stops here rather than call a binding that is not there.
  ASSERT_TRUE(keyboard.HasHotKey(key::kF2));
  keyboard.HotKey(key::kF2)(rt, HotKeyContext{});
  EXPECT_EQ(ran, 1);  // the caller's own procedure
  EXPECT_FALSE(keyboard.HasHotKey(key::kF10));
  EXPECT_TRUE(keyboard.HasHotKey(key::kF3));  // not named: the guard leaves it be
}

}  // namespace
}  // namespace hal
