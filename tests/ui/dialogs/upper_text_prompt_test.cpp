// One upper-case text asked in a pop-up: the answer trimmed, blanks and
// Esc giving "".
#include "ui/dialogs/upper_text_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "tests/support/screen_harness.h"
#include "ui/helpers/toolkit_color.h"

namespace hal::ui {
namespace {

// Runs the prompt inside the screen harness, which lets a test press keys while the call is still
// waiting.
class AskUpperTextTest : public ::testing::Test {
 protected:
  AskUpperTextTest() {
    rt.switches().bell = false;
    rt.memvars().Assign(kPopupColor, Value::Chars("W+/R,N/W"));
  }
  void Start(bool below) {
    // `below` is captured by value because the prompt may outlive this call to Start().
    harness.Start([this, below] { answer = AskUpperText(rt, below, "Description:", 12); });
  }

  Runtime rt;
  // The harness holds on to the run time, so `rt` has to be declared before it.
  ScreenHarness harness{rt};
  // A text the prompt cannot return, being lower case, so an unanswered prompt is not mistaken for
  // an empty answer.
  std::string answer = "unset";
};

TEST_F(AskUpperTextTest, TheAnswerComesUpperCasedWithoutSurroundingBlanks) {
  Start(true);
  EXPECT_TRUE(harness.Shows("Description:")) << harness.Screen();
  harness.Press({" ", "m", "a", "i", "l", "Enter"});
  ASSERT_TRUE(harness.finished()) << harness.Screen();
  EXPECT_EQ(answer, "MAIL");
}

TEST_F(AskUpperTextTest, ABlankAnswerAndEscGiveNothing) {
  Start(false);
  harness.Press({"Enter"});
  ASSERT_TRUE(harness.finished()) << harness.Screen();
  EXPECT_EQ(answer, "");

  Start(false);
  // Esc throws away the "x" already typed.
  harness.Press({"x", "Esc"});
  ASSERT_TRUE(harness.finished()) << harness.Screen();
  EXPECT_EQ(answer, "");
}

}  // namespace
}  // namespace hal::ui
