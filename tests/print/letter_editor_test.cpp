// The template editor: field marks from the F2 list (with and without proper
// case), the date mark, the save and leave questions, the help window.
#include "print/letter_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/letter_merge.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/screen_harness.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal {
namespace {

const std::vector<LetterField> kFields = {
    {"FIRST", "First Name", "C"},
    {"DATE", "Last Change", "D"},
};

class LetterEditorTest : public ::testing::Test {
 protected:
  LetterEditorTest() {
    rt.memvars().Assign(ui::kExplodingWindows, Value::Logical(false));
    ui::StartToolkit(rt);
  }
  // Starts the editor over `text`; the result lands in `text_` and `saved_`.
  void Start(std::string text) {
    text_ = std::move(text);
    screen.Start([this] { saved_ = EditLetterTemplate(rt, &text_, 79, kFields); });
  }
  bool Shows(std::string_view text) const { return screen.Screen().find(text) != std::string::npos; }

  Runtime rt;
  ScreenHarness screen{rt};
  std::string text_;
  bool saved_ = false;
};

TEST_F(LetterEditorTest, MarksForFieldsAndTheDateAndSavingWithF10) {
  Start("");
  EXPECT_TRUE(Shows("F1:HELP     F2:Field picklist     F10:SAVE       ESC:CANCEL")) << screen.Screen();
  EXPECT_EQ(screen.Text(24, 6, 12), "  Line:    1");
  // A character field in proper case, a date field (no question), the date.
  screen.Type("Dear ").Key("F2").Key("Enter");
  screen.Continue();
  EXPECT_TRUE(Shows("Convert this field to")) << screen.Screen();
  screen.Type("Y").Type(" ").Key("F2").Key("Down").Key("Enter").Type(" ").Key("F3").Key("F10");
  screen.Continue();
  EXPECT_TRUE(Shows("Save changes and exit?")) << screen.Screen();
  screen.Key("Enter");  // "Save and Exit"
  screen.Continue();
  ASSERT_TRUE(screen.finished()) << screen.Screen();
  EXPECT_TRUE(saved_);
  const std::string want = std::string("Dear ") + kMarkOpen + kMarkProper + "FIRST" + kMarkClose + " " + kMarkOpen +
                           "DATE" + kMarkClose + " " + kMarkOpen + std::string(kDateMark) + kMarkClose;
  EXPECT_EQ(text_, want);
}

TEST_F(LetterEditorTest, ProperCaseRefusedAndAnAnswerOutsideYN) {
  Start("");
  // "Q" is refused by the check; "N" then gives the plain mark.
  screen.Key("F2").Key("Enter").Type("Q").Key("Enter").Key("Ctrl-Y").Type("N");
  screen.Key("F10").Key("Enter");
  screen.Continue();
  ASSERT_TRUE(screen.finished()) << screen.Screen();
  EXPECT_EQ(text_, std::string(1, kMarkOpen) + "FIRST" + kMarkClose);
}

TEST_F(LetterEditorTest, EscAsksAndNoKeepsEditing) {
  Start("old text");
  screen.Type("new ").Key("Esc");
  screen.Continue();
  EXPECT_TRUE(Shows("Exit without saving?")) << screen.Screen();
  screen.Key("Right").Key("Enter");  // NO
  screen.Continue();
  ASSERT_FALSE(screen.finished());
  screen.Key("F1");
  screen.Continue();
  EXPECT_TRUE(Shows("Help with Creating a Form Letter")) << screen.Screen();
  screen.Type(" ");
  screen.Continue();
  EXPECT_FALSE(Shows("Help with Creating a Form Letter"));
  screen.Key("Esc").Key("Enter");  // YES: leave without saving
  screen.Continue();
  ASSERT_TRUE(screen.finished());
  EXPECT_FALSE(saved_);
  EXPECT_EQ(text_, "old text");
}

}  // namespace
}  // namespace hal
