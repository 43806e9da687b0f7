#include "runtime/screen/console_functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/function_registry.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

class ConsoleFunctionsTest : public ::testing::Test {
 protected:
  Value Call(const char* name, std::vector<Value> args = {}) {
    const FunctionInfo* f = rt.functions().Find(name);
    EXPECT_NE(f, nullptr) << name;
    if (f == nullptr) return Value();
    return f->fn(rt, std::span<Value>(args));
  }
  static Value N(double n) { return Value::Number(n); }

  Runtime rt;
  ScreenHarness screen{rt};
};

TEST_F(ConsoleFunctionsTest, SaveAndRestoreScreenOverDirectWrites) {
  ScreenBuffer& buf = rt.console().screen();
  buf.PutText(10, 30, "\xC9\xCD\xBB window", 0x4F);  // as a direct primitive would paint it
  buf.FillAttribute(11, 31, 11, 40, 0x08);
  Value saved = Call("SAVESCREEN", {N(10), N(30), N(12), N(50)});
  EXPECT_EQ(saved.text().size(), 2u * 3 * 21);
  std::string whole_before = buf.Save(0, 0, 24, 79);
  rt.console().SetColor("W+/B");
  rt.console().ClearRegion(0, 0, 24, 79);
  rt.console().Say(11, 35, "covering text");
  Call("RESTSCREEN", {N(10), N(30), N(12), N(50), saved});
  EXPECT_EQ(buf.Save(10, 30, 12, 50), saved.text());
  EXPECT_EQ(screen.Text(10, 30, 10), "╔═╗ window");
  EXPECT_EQ(screen.Attr(11, 31), 0x08);
  // Outside the rectangle the new colour stays.
  EXPECT_EQ(screen.Attr(9, 30), 0x1F);
  // Without coordinates the whole screen is saved.
  EXPECT_EQ(Call("SAVESCREEN").text().size(), 4000u);
  EXPECT_NE(whole_before, buf.Save(0, 0, 24, 79));
}

TEST_F(ConsoleFunctionsTest, SwitchFunctionsReturnThePreviousSetting) {
  EXPECT_EQ(Call("SETCOLOR", {Value::Chars("GR+/B,N/BG")}).text(), "W/N,N/W,N/N,N/N");
  EXPECT_EQ(Call("SETCOLOR").text(), "GR+/B,N/BG,N/N,N/N");
  EXPECT_FALSE(Call("READEXIT", {Value::Logical(true)}).logical());
  EXPECT_TRUE(Call("READEXIT").logical());
  EXPECT_TRUE(rt.switches().exit_on_arrows);
  EXPECT_FALSE(Call("READINSERT", {Value::Logical(true)}).logical());
  EXPECT_TRUE(rt.switches().insert);
  EXPECT_TRUE(Call("ISCOLOR").logical());
}

// TYPE() tells what a console function returns without running it: the
// colour, the form switches, the screen, the speaker and the keys waiting
// are as they were, and a probe of INKEY(0) neither waits nor takes a key.
TEST_F(ConsoleFunctionsTest, TypeProbesConsoleFunctionsWithoutRunningThem) {
  const struct {
    const char* text;
    const char* type;
  } cases[] = {
      {"SETCOLOR(\"W+/R\")", "C"},
      {"READEXIT(.T.)", "L"},
      {"READINSERT(.T.)", "L"},
      {"TONE(440, 9)", "U"},
      {"RESTSCREEN(0, 0, 24, 79, REPLICATE(\"X\", 4000))", "U"},
      {"SAVESCREEN(0, 0, 1, 1)", "C"},
      {"INKEY(0)", "N"},
      {"INKEY()", "N"},
      {"STR(INKEY(0)) + SETCOLOR()", "C"},
      {"LASTKEY() + ROW()", "N"},
      {"INKEY(\"x\", 1, 2)", "U"},  // still a wrong call
  };
  rt.console().SetColor("GR+/B");
  rt.console().keyboard().StuffKey('k');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string color = rt.console().SetColor("");
    const std::string screen_before = rt.console().screen().Save(0, 0, 24, 79);
    const bool exit_on_arrows = rt.switches().exit_on_arrows;
    const bool insert = rt.switches().insert;
    std::string type;
    ASSERT_TRUE(screen.Run([&] { type = TypeOfText(rt, c.text); })) << "the probe waited for a key";
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(rt.console().SetColor(""), color);
    EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), screen_before);
    EXPECT_EQ(rt.switches().exit_on_arrows, exit_on_arrows);
    EXPECT_EQ(rt.switches().insert, insert);
    EXPECT_EQ(screen.bells(), 0);
    EXPECT_EQ(rt.console().keyboard().queued(), 1u) << "the waiting key was taken";
  }
}

// An expression text that asks INKEY(0) for a key gets the waiting one, or 0
// at once when there is none: a stored text cannot hang the program.
TEST_F(ConsoleFunctionsTest, InkeyZeroFromATextNeverWaits) {
  for (const char* text : {"INKEY(0)", "INKEY(-1)"}) {
    SCOPED_TRACE(text);
    double got = -1;
    ASSERT_TRUE(screen.Run([&] { got = EvaluateText(rt, text).number(); })) << "INKEY(0) waited";
    EXPECT_EQ(got, 0);
    screen.Type("q");
    ASSERT_TRUE(screen.Run([&] { got = EvaluateText(rt, text).number(); }));
    EXPECT_EQ(got, 'q');
  }
}

TEST_F(ConsoleFunctionsTest, KeyAndCursorFunctions) {
  rt.console().keyboard().Stuff("x");
  EXPECT_EQ(Call("INKEY").number(), 'x');
  EXPECT_EQ(Call("LASTKEY").number(), 'x');
  EXPECT_EQ(Call("INKEY").number(), 0);
  screen.Key("F10");
  EXPECT_EQ(Call("INKEY", {N(0)}).number(), -9);
  EXPECT_THROW(Call("INKEY", {Value::Chars("1")}), RuntimeFault);
  rt.console().Say(7, 12, "abc");
  EXPECT_EQ(Call("ROW").number(), 7);
  EXPECT_EQ(Call("COL").number(), 15);
  EXPECT_EQ(Call("READVAR").text(), "");
  Call("TONE", {N(440), N(2)});
  EXPECT_EQ(screen.bells(), 1);
}

}  // namespace
}  // namespace hal
