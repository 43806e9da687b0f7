// A screen for dialog tests: a run time with a scripted keyboard in a fresh
// current directory (no stray COLORS.MEM), the toolkit started as the
// program starts it (menu messages centred on row 24, menus wrapping), the
// windows opening without animation, and a patterned background so that a
// test can tell whether a dialog put back what it covered.
#ifndef HALDOR_TESTS_SUPPORT_DIALOG_SCREEN_H_
#define HALDOR_TESTS_SUPPORT_DIALOG_SCREEN_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/clock.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal::testing {

class DialogScreenTest : public ::testing::Test {
 protected:
  // The colour setting the tests run under.
  static constexpr const char* kWorkColor = "GR+/B,N/BG";

  DialogScreenTest() {
    rt.set_clock(std::make_unique<FixedClock>(0, 9 * 3600));
    rt.console().SetMessageRow(24, true);
    rt.switches().wrap = true;
    ui::StartToolkit(rt);
    rt.memvars().Assign(ui::kExplodingWindows, Value::Logical(false));
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) con.screen().Put(r, c, static_cast<uint8_t>('a' + (r * 7 + c) % 26), 0x1E);
    }
    con.SetColor(kWorkColor);
    background = Whole();
    background_color = con.SetColor("");
  }

  std::string Whole() const { return con.screen().Save(0, 0, 24, 79); }
  // Whether the screen and the colour setting are as before the dialog.
  // The message row is left out: the light-bar menu clears it for prompts
  // without a message, and the program clears it before every command.
  void ExpectRestored() {
    const std::string now = Whole();
    const size_t above_message_row = 24 * 80 * 2;
    EXPECT_TRUE(now.compare(0, above_message_row, background, 0, above_message_row) == 0) << "the screen differs:\n"
                                                                                          << screen.Screen();
    EXPECT_EQ(con.SetColor(""), background_color);
  }
  void ExpectRestoredColor() { EXPECT_EQ(con.SetColor(""), background_color); }
  // Puts the background and the colour back after a dialog a test left open.
  void Reset() {
    con.screen().Restore(0, 0, 24, 79, background);
    con.colors().Reset();
    con.SetColor(kWorkColor);
    con.screen().SetCursorShape(6, 7);
    con.SetCursorOn(true);
  }
  // Whether the screen was left as it was (nothing was shown).
  bool Untouched() const { return Whole() == background; }

  Runtime rt;
  TempCwd cwd;
  ScreenHarness screen{rt};
  Console& con = rt.console();
  std::string background;
  std::string background_color;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_DIALOG_SCREEN_H_
