/*
 * Feeds scripted keys to the light-bar menu and checks the item number it returns, the variable it
 * fills and the screen it draws. A test queues its keys first; RunMenu then sets CHOICE, declares
 * four prompts and runs the menu within the harness. Items count from 1, and 0 means that nothing
 * was chosen.
 */
#include "runtime/widgets/light_bar_menu.h"

#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

class LightBarMenuTest : public ::testing::Test {
 protected:
  LightBarMenuTest() {
    rt.console().SetColor("W+/R,I");
    rt.console().SetMessageRow(24, true);
  }

  // The command bar's first items, one blank apart on row 22.
  void DeclareBar() {
    // Called anew for every run, since a menu uses up its prompts: with items left over, End in a
    // later run would give more than 4.
    auto& prompts = rt.console().prompts();
    prompts.push_back({22, 2, "Next", " Next Record "});
    prompts.push_back({22, 7, "Prev", " Previous Record "});
    prompts.push_back({22, 12, "Add", " Add a Record "});
    prompts.push_back({22, 16, "Update", " Edit Current Record "});
  }

  // Runs MENU TO CHOICE with CHOICE holding `start` first.
  int RunMenu(int start = 0) {
    rt.memvars().Assign("CHOICE", Value::Number(start));
    int chosen = -1;
    // True means the menu ended by itself and did not run out of keys.
    EXPECT_TRUE(screen.Run([&] {
      DeclareBar();
      chosen = LightBarMenu(rt).MenuTo("CHOICE");
    }));
    EXPECT_EQ(rt.memvars().Find("CHOICE")->number(), chosen);
    return chosen;
  }

  Runtime rt;
  ScreenHarness screen{rt};
};

TEST_F(LightBarMenuTest, FirstLetterChoosesAtOnceInAnyCase) {
  screen.Type("u");
  EXPECT_EQ(RunMenu(), 4);
  screen.Type("A");
  EXPECT_EQ(RunMenu(), 3);
  screen.Type("z").Key("Enter");  // no item begins with z
  EXPECT_EQ(RunMenu(), 1);
}

TEST_F(LightBarMenuTest, ArrowsWrapOnlyUnderSetWrap) {
  // clang-format off
  const struct {
    // Down, Down, Up goes 1, 2, 3, 2. Without wrap, Left on item 1 and Right on item 4 stay put.
    bool wrap;
    std::vector<const char*> keys;
    int chosen;
  } cases[] = {
      {true, {"Left", "Enter"}, 4},         {false, {"Left", "Enter"}, 1},
      {true, {"End", "Right", "Enter"}, 1}, {false, {"End", "Right", "Enter"}, 4},
      {true, {"Down", "Down", "Up", "Enter"}, 2}, {false, {"End", "Home", "Enter"}, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    rt.switches().wrap = c.wrap;
    for (const char* k : c.keys) screen.Key(k);
    EXPECT_EQ(RunMenu(), c.chosen) << c.keys.size() << " keys, wrap " << c.wrap;
  }
}

TEST_F(LightBarMenuTest, EscGivesZero) {
  screen.Keys({"Right", "Esc"});
  EXPECT_EQ(RunMenu(), 0);
}

TEST_F(LightBarMenuTest, HighlightAndCentredMessage) {
  screen.Key("Right");
  // No Enter follows, so the run stops at a key wait and returns false with the menu still on
  // screen.
  EXPECT_FALSE(screen.Run([&] {
    DeclareBar();
    LightBarMenu(rt).MenuTo("CHOICE");
  }));
  EXPECT_EQ(screen.Text(22, 2, 20), "Next Prev Add Update");
  EXPECT_EQ(screen.Attr(22, 2), 0x4F);  // standard W+/R
  EXPECT_EQ(screen.Attr(22, 7), 0x70);  // enhanced I
  // The message is 17 characters long with its blanks: (80 - 17) / 2 gives 31 columns before it.
  EXPECT_EQ(screen.TrimmedLine(24), std::string(31, ' ') + " Previous Record");
}

TEST_F(LightBarMenuTest, StartsOnTheItemTheVariableNames) {
  screen.Key("Enter");
  EXPECT_EQ(RunMenu(3), 3);
  screen.Key("Enter");
  // There is no item 9, so the highlight starts on the first.
  EXPECT_EQ(RunMenu(9), 1);
}

TEST_F(LightBarMenuTest, NoPromptsGivesZero) { EXPECT_EQ(LightBarMenu(rt).MenuTo("CHOICE"), 0); }

}  // namespace
}  // namespace hal
