/*
 * Checks what toolkit start-up puts into a runtime's memory variables, and a few helpers that
 * switch exact comparison and describe or evaluate expressions. Where colour matters, a test
 * installs a display before calling StartToolkit and then reads the variables back by name. The
 * colours chosen depend on the display, on a variable set beforehand and on a scheme file in the
 * current directory, so the start-up tests work in a temporary directory of their own.
 */
#include "ui/helpers/toolkit_startup.h"

#include <gtest/gtest.h>

#include "runtime/lang/exact_comparison.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/field_array_types.h"
#include "runtime/lang/memvar_file.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "tests/support/temp_cwd.h"
#include "ui/helpers/toolkit_functions.h"

namespace hal {
namespace {

// A missing variable and one of another type both give a marker text, so a comparison fails with a
// readable message instead of going through a null pointer.
std::string Text(Runtime& rt, const char* name) {
  const Value* v = rt.memvars().Find(name);
  return v != nullptr && v->is_text() ? v->text() : "<not text>";
}

// The colour flag has to be set before the move, because backend is null once the console has
// taken it over.
void UseDisplay(Runtime& rt, bool colour) {
  auto backend = std::make_unique<HeadlessBackend>(rt);
  backend->set_color(colour);
  rt.console().set_backend(std::move(backend));
}

TEST(StartToolkit, ColourAndMonochromeDefaults) {
  testing::TempCwd cwd;
  struct Case {
    bool colour;
    const char* normcol;
    const char* popmenu;
    double shadatt;
  } cases[] = {{true, "GR+/B,N/BG,,,W/N", "W+/R,N/W,,,BG+/N", 7}, {false, "w/n,n/w,,,+w/n", "n/w,w/n", 8}};
  for (const Case& c : cases) {
    // Each case needs a new runtime: start-up acts once per runtime, so the second case would
    // otherwise keep the first one's colours.
    Runtime rt;
    UseDisplay(rt, c.colour);
    EXPECT_EQ(ui::StartToolkit(rt), "");
    EXPECT_EQ(Text(rt, "C_NORMCOL"), c.normcol);
    EXPECT_EQ(Text(rt, "C_POPMENU"), c.popmenu);
    EXPECT_EQ(rt.memvars().Find("C_SHADATT")->number(), c.shadatt);
    EXPECT_EQ(rt.memvars().Find("C_SHADPOS")->number(), 1);
    EXPECT_TRUE(rt.memvars().Find("C_XPLODE")->logical());
    EXPECT_EQ(Text(rt, "C_FRAME"), "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 ");
    EXPECT_EQ(Text(rt, "_SUPERPRN"), "LPT1");
    EXPECT_EQ(Text(rt, "QUERY_EXP"), "");
  }
}

TEST(StartToolkit, OnlyTheFirstCallActs) {
  testing::TempCwd cwd;
  Runtime rt;
  ui::StartToolkit(rt);
  // Start-up sets LPT1, so finding LPT2 after the second call shows that nothing was assigned
  // again.
  rt.memvars().Assign("_SUPERPRN", Value::Chars("LPT2"));
  rt.memvars().Assign("C_POPCOL", Value::Chars("W/B"));
  ui::StartToolkit(rt);
  EXPECT_EQ(Text(rt, "_SUPERPRN"), "LPT2");
  EXPECT_EQ(Text(rt, "C_POPCOL"), "W/B");
}

TEST(StartToolkit, SchemeFileOnAColourDisplayOnly) {
  testing::TempCwd cwd;
  {
    Runtime writer;
    writer.memvars().Assign("C_POPCOL", Value::Chars("W+/B"));
    // A numeric setting saved as text must give way to the colour default of 7.
    writer.memvars().Assign("C_SHADATT", Value::Chars("not a number"));
    // Whatever else such a file holds is not taken.
    writer.memvars().Assign("_SUPERPRN", Value::Chars("/etc/passwd"));
    writer.memvars().Assign("APPTDIR", Value::Chars("/tmp/elsewhere"));
    SaveMemvars(writer.memvars(), "COLORS.MEM");
  }
  Runtime rt;
  UseDisplay(rt, true);
  ui::StartToolkit(rt);
  EXPECT_EQ(Text(rt, "C_POPCOL"), "W+/B");
  EXPECT_TRUE(rt.memvars().Find("C_NORMCOL")->is_logical());  // not in the file: stays false
  EXPECT_EQ(rt.memvars().Find("C_SHADATT")->number(), 7);     // not a number in the file
  // A scheme file takes the place of the built-in defaults: C_XPLODE is true without a file, but
  // false here because the file lacks it.
  EXPECT_FALSE(rt.memvars().Find("C_XPLODE")->logical());
  EXPECT_EQ(Text(rt, "_SUPERPRN"), "LPT1");
  EXPECT_EQ(rt.memvars().Find("APPTDIR"), nullptr);

  Runtime mono;
  UseDisplay(mono, true);
  // Set before start-up, this outweighs the colour display, so COLORS.MEM is passed over and
  // C_POPCOL is the monochrome default, not W+/B.
  mono.memvars().Assign("_SUPISCOLOR", Value::Logical(false));
  ui::StartToolkit(mono);
  EXPECT_EQ(Text(mono, "C_POPCOL"), "n/w,+w/n,,,w/n");
}

TEST(SwitchExactComparison, ReturnsThePreviousSetting) {
  Runtime rt;
  EXPECT_FALSE(SwitchExactComparison(rt, true));
  EXPECT_TRUE(rt.switches().exact);
  // Without a second argument the setting is only reported, which is why the next call still finds
  // true as the previous value.
  EXPECT_TRUE(SwitchExactComparison(rt));
  EXPECT_TRUE(SwitchExactComparison(rt, false));
  EXPECT_FALSE(rt.switches().exact);
}

TEST(FillValueDescriptions, TypesWidthsAndDecimalsOfNamesAndExpressions) {
  Runtime rt;
  ui::RegisterToolkitFunctions(rt.functions());
  rt.memvars().Assign("AMOUNT", Value::Number(12.5, Value::kNoWidth, 2));
  rt.memvars().Assign("WHO", Value::Chars("Smith     "));
  // Six elements for five texts: the last stays unset and must still get 0 decimals. Elements
  // count from 1, hence the i + 1 below.
  Value names = Value::NewArray(6);
  const char* texts[] = {"AMOUNT", "WHO", "NOSUCH", "DATE()", "PROPER(WHO)"};
  for (int i = 0; i < 5; ++i) names.array().at(i + 1) = Value::Chars(texts[i]);
  Value types = Value::NewArray(6), widths = Value::NewArray(6), decimals = Value::NewArray(6);
  FillValueDescriptions(rt, names, types, widths, decimals);
  EXPECT_EQ(types.array().at(1).text(), "N");
  EXPECT_EQ(decimals.array().at(1).number(), 2);
  // Five letters and five trailing blanks: the blanks count towards the width.
  EXPECT_EQ(widths.array().at(2).number(), 10);
  EXPECT_EQ(types.array().at(3).text(), "U");
  EXPECT_EQ(types.array().at(4).text(), "D");
  EXPECT_EQ(widths.array().at(4).number(), 8);
  EXPECT_EQ(types.array().at(5).text(), "C");  // a program function: evaluated for its type
  EXPECT_EQ(decimals.array().at(6).number(), 0);
}

TEST(EvaluateQuery, EvaluatesTheTextNow) {
  Runtime rt;
  ui::RegisterToolkitFunctions(rt.functions());
  rt.memvars().Assign("X", Value::Number(2));
  EXPECT_EQ(EvaluateQuery(rt, "X*3").number(), 6);
  EXPECT_EQ(EvaluateText(rt, "EVALQ('X+1')").number(), 3);
  // Asking for the type does not settle what EVALQ would return, although evaluating the same text
  // gives 3.
  EXPECT_EQ(TypeOfText(rt, "EVALQ('X+1')"), "UI");
}

}  // namespace
}  // namespace hal
