#include "runtime/screen/console_functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/fault.h"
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
