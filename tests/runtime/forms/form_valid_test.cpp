// READ with VALID conditions evaluated by the expression evaluator, as the
// program's forms write them.
#include <gtest/gtest.h>

#include "runtime/core/fault.h"
#include "runtime/forms/form_reader.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

class FormValidTest : public ::testing::Test {
 protected:
  FormValidTest() {
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
  }
  std::string Text(const char* name) { return rt.memvars().Find(name)->text(); }

  Runtime rt;
  ScreenHarness screen{rt};
};

// The end time of an appointment: after the start, a real time, or left with Up.
constexpr char kEndTimeValid[] =
    "mendtime=mstart.OR.(VAL(SUBSTR(mendtime,1,2))<=12.AND.VAL(SUBSTR(mendtime,4))<60).OR.LASTKEY()=5";

TEST_F(FormValidTest, EndTimeCheckRefusesBadTimesButLetsUpPass) {
  rt.memvars().Assign("MSTART", Value::Chars("09:00"));
  rt.memvars().Assign("MENDTIME", Value::Chars("  :  "));
  rt.memvars().Assign("MNOTE", Value::Chars("note"));
  auto form = [&] {
    DeclareGet(rt, 5, 10, "MNOTE");
    DeclareGet(rt, 5, 20, "MENDTIME", "##:##", kEndTimeValid);
    FormReader(rt).Read();
  };
  // 13:75 is refused: the cursor stays in the time.
  screen.Key("Enter").Type("1375");
  EXPECT_FALSE(screen.Run(form));
  EXPECT_EQ(rt.console().Row(), 5);
  EXPECT_GE(rt.console().Col(), 20);
  EXPECT_EQ(Text("MENDTIME"), "13:75");

  // Up leaves it all the same; then 11:30 is accepted.
  rt.console().ClearGets();
  screen.backend().ClearScript();
  rt.memvars().Assign("MENDTIME", Value::Chars("  :  "));
  screen.Key("Enter").Type("1375").Key("Up").Key("Down").Type("1130");
  EXPECT_TRUE(screen.Run(form));
  EXPECT_EQ(Text("MENDTIME"), "11:30");
}

TEST_F(FormValidTest, ConditionSeesReadvarAndOtherVariables) {
  rt.memvars().Assign("M_LABEL_HG", Value::Number(5, 2, 0));
  rt.memvars().Assign("MCODE", Value::Chars("   "));
  auto form = [&] {
    DeclareGet(rt, 6, 38, "m_label_hg", "99", "(m->m_label_hg<17)");
    DeclareGet(rt, 7, 38, "MCODE", "@!", "READVAR()=\"MCODE\" .AND. !EMPTY(MCODE)");
    FormReader(rt).Read();
  };
  screen.Type("20").Type("12").Type("ab").Key("Enter");
  EXPECT_TRUE(screen.Run(form));
  EXPECT_EQ(rt.memvars().Find("M_LABEL_HG")->number(), 12);
  EXPECT_EQ(Text("MCODE"), "AB ");

  // An empty code is refused.
  screen.Key("Enter").Key("Ctrl-Y").Key("Enter");
  EXPECT_FALSE(screen.Run(form));
  EXPECT_EQ(rt.console().Row(), 7);
}

TEST_F(FormValidTest, ConditionThatIsNotLogicalIsAFault) {
  rt.memvars().Assign("MX", Value::Chars("a"));
  screen.Key("Enter");
  EXPECT_THROW(screen.Run([&] {
    DeclareGet(rt, 0, 0, "MX", "", "\"text\"");
    FormReader(rt).Read();
  }),
               RuntimeFault);
  EXPECT_EQ(rt.console().read_state().readvar, "");
}

}  // namespace
}  // namespace hal
