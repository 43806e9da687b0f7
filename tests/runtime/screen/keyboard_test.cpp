/*
 * Checks how keys reach a program: from the queue filled by Stuff and StuffKey first, then from
 * the keys the harness types. Poll and Inkey hand over whatever key is next, while WaitKey first
 * lets a hot key run its procedure. Waiting costs no real time, since a timed wait moves a fixed
 * clock on instead.
 */
#include "runtime/screen/keyboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

// Names match in any case and with either - or + between the parts, and a name that is not known
// gives 0. Some keys share a code, such as Ctrl-End and Ctrl-W with 23. F1 stands apart with 28;
// from F2 on the code is 1 - n, so F10 gives -9.
TEST(KeyCodesTest, NamesGiveTheCodesOfTheKeyTable) {
  // clang-format off
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"Esc", 27},       {"Enter", 13},     {"Up", 5},          {"Down", 24},       {"Left", 19},
      {"Right", 4},      {"PgUp", 18},      {"PgDn", 3},        {"Home", 1},        {"End", 6},
      {"Ctrl-Home", 29}, {"Ctrl-End", 23},  {"Ctrl-W", 23},     {"Ctrl-PgUp", 31},  {"Ctrl-PgDn", 30},
      {"Ins", 22},       {"Del", 7},        {"Backspace", 8},   {"F1", 28},         {"F2", -1},
      {"F10", -9},       {"ctrl+pgdn", 30}, {"Ctrl-Left", 26},  {"Ctrl-Right", 2},  {"Ctrl-Y", 25},
      {"Ctrl-A", 1},     {"Nonsense", 0},   {"F11", 0},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(KeyCodeByName(c.name), c.code) << c.name;
  EXPECT_EQ(key::FunctionKey(1), 28);
  EXPECT_EQ(key::FunctionKey(10), -9);
}

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    auto clock = std::make_unique<FixedClock>(DayNumber(2026, 3, 1), 3600.0);
    // The Runtime takes ownership of the clock on the next line, so a plain pointer is kept for
    // reading the time; it is good only while the Runtime holds that clock.
    clock_ = clock.get();
    rt.set_clock(std::move(clock));
  }
  Runtime rt;
  FixedClock* clock_;
  ScreenHarness screen{rt};
  Keyboard& kb = rt.console().keyboard();
};

TEST_F(KeyboardTest, QueuedKeysComeBeforeTypedOnesAndSetLastKey) {
  screen.Key("F10");
  // F10 was typed earlier, yet the queued letters are taken before it.
  kb.Stuff("ab");
  EXPECT_EQ(kb.Poll(), 'a');
  EXPECT_EQ(kb.Inkey(0), 'b');
  EXPECT_EQ(kb.Inkey(0), -9);
  EXPECT_EQ(kb.last_key(), -9);
  EXPECT_EQ(kb.Poll(), 0);
  EXPECT_EQ(kb.last_key(), -9);  // no key taken: LASTKEY() unchanged
}

TEST_F(KeyboardTest, EmptyKeyboardTextEmptiesTheQueue) {
  kb.Stuff("xyz");
  kb.Stuff("");
  EXPECT_EQ(kb.Poll(), 0);
}

TEST_F(KeyboardTest, TimedWaitAdvancesTheVirtualClock) {
  EXPECT_EQ(kb.Inkey(1.5), 0);
  EXPECT_DOUBLE_EQ(clock_->SecondsSinceMidnight(), 3601.5);
  screen.Key("Enter");
  // A key is already there, so it comes back at once and the clock stays at 3601.5.
  EXPECT_EQ(kb.Inkey(5), 13);
  EXPECT_DOUBLE_EQ(clock_->SecondsSinceMidnight(), 3601.5);
  rt.console().Pause(1);
  EXPECT_DOUBLE_EQ(clock_->SecondsSinceMidnight(), 3602.5);
}

TEST_F(KeyboardTest, WaitWithoutLimitStopsWhenTheScriptEnds) {
  int got = 0;
  EXPECT_FALSE(screen.Run([&] { got = kb.Inkey(0); }));
  EXPECT_EQ(got, 0);
}

TEST_F(KeyboardTest, HotKeyRunsItsProcedureWithTheWaitingContext) {
  HotKeyContext seen;
  int calls = 0;
  kb.SetHotKey(key::kF10, [&](Runtime& r, const HotKeyContext& c) {
    seen = c;
    ++calls;
    r.console().keyboard().StuffKey(key::kCtrlW);
  });
  MemvarStore::Frame frame(rt.memvars(), "TODO_EDIT");
  screen.Key("F10");
  // WaitKey does not return F10. It runs the procedure and goes on waiting, and the Ctrl-W queued
  // there becomes its result.
  EXPECT_EQ(kb.WaitKey("MITEM"), key::kCtrlW);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.key, key::kF10);
  EXPECT_EQ(seen.procedure, "TODO_EDIT");
  EXPECT_EQ(seen.variable, "MITEM");
  // INKEY() hands the key to the program itself.
  screen.Key("F10");
  EXPECT_EQ(kb.Inkey(0), key::kF10);
  EXPECT_EQ(calls, 1);
  kb.RemoveHotKey(key::kF10);
  screen.Key("F10");
  EXPECT_EQ(kb.WaitKey(), key::kF10);
}

TEST_F(KeyboardTest, HotKeyQueuingItsOwnKeyDoesNotLoop) {
  kb.SetHotKey(key::kF2, [](Runtime& r, const HotKeyContext&) { r.console().keyboard().StuffKey(key::kF2); });
  screen.Key("F2");
  // The F2 queued by the procedure is handed back as an ordinary key; running the procedure for it
  // again would never end.
  EXPECT_EQ(kb.WaitKey(), key::kF2);
}

TEST_F(KeyboardTest, StartedBodyIsSteppedKeyByKey) {
  std::vector<int> keys;
  screen.Start([&] {
    for (;;) {
      int k = kb.Inkey(0);
      keys.push_back(k);
      if (k == key::kEsc) return;
    }
  });
  EXPECT_FALSE(screen.finished());
  EXPECT_TRUE(keys.empty());
  // The letter arrives as its single-byte code in code page 437, which is 130. The loop then waits
  // again, since neither key is Esc.
  screen.Type("é").Key("Ctrl-PgDn");
  screen.Continue();
  EXPECT_EQ(keys, (std::vector<int>{130, 30}));
  screen.Key("Esc");
  screen.Continue();
  EXPECT_TRUE(screen.finished());
}

}  // namespace
}  // namespace hal
