#include "ui/dialogs/popup_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/forms/form_reader.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/screen_harness.h"
#include "ui/helpers/toolkit_color.h"

namespace hal::ui {
namespace {

class RunPopupFormTest : public ::testing::Test {
 protected:
  RunPopupFormTest() {
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
    rt.memvars().Assign(kPopupColor, Value::Chars("W+/R,N/W"));
    con.SetColor("GR+/B,N/BG");
    con.Clear();
  }

  // The box as its frame shows it: the top-left and bottom-right corners.
  void ExpectBox(int top, int left, int bottom, int right) {
    EXPECT_EQ(harness.Char(top, left), 0xDA) << "top-left at " << top << "," << left;
    EXPECT_EQ(harness.Char(bottom, right), 0xD9) << "bottom-right at " << bottom << "," << right;
    EXPECT_EQ(harness.Attr(top + 1, left + 1), 0x4F);  // W+/R inside
    if (left > 0) {
      EXPECT_NE(harness.Char(top, left - 1), 0xDA);
    }
  }

  Runtime rt;
  ScreenHarness harness{rt};
  Console& con = rt.console();
};

struct GeometryCase {
  const char* what;
  bool below;
  std::vector<std::string> prompts;
  std::vector<size_t> widths;  // each variable's width
  int top, left, bottom, right;
  int field_row, field_col;  // where the last field shown sits; -1 for an empty one
};

TEST_F(RunPopupFormTest, GeometryFollowsPromptsAndValues) {
  const std::string key_prompt = "Last Name to seek (ENTER for Lookup Table - ESC quits): ";
  const std::vector<GeometryCase> cases = {
      // Width 56 + 2; centred under the fields.
      {"key prompt below", true, {key_prompt}, {40}, 10, 11, 13, 70, 12, 13},
      // The value is wider than the prompt: 40 + 2.
      {"value wider below", true, {"Name"}, {40}, 10, 19, 13, 62, 12, 21},
      // Beside: prompt + value + 4, the widest line wins (5 + 20 + 4).
      {"two beside", false, {"Name", "City:"}, {10, 20}, 10, 26, 13, 56, 12, 35},
      // At least 4 wide.
      {"tiny", false, {""}, {0}, 10, 38, 12, 43, -1, -1},
      // At most 75 wide.
      {"capped", true, {std::string(90, 'p')}, {10}, 10, 3, 13, 79, 12, 5},
      // Five below: rows 6 .. 17.
      {"five below", true, {"a", "b", "c", "d", "e"}, {8, 8, 8, 8, 8}, 6, 35, 17, 46, 16, 37},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.what);
    con.Clear();
    std::vector<Value> values;
    for (size_t w : c.widths) values.push_back(Value::Chars(std::string(w, ' ')));
    std::vector<PopupFormField> fields;
    for (size_t k = 0; k < values.size(); ++k) fields.push_back(PopupFormField{c.prompts[k], values[k], ""});
    EXPECT_FALSE(harness.Run([&] { RunPopupForm(rt, c.below, fields); }));
    ExpectBox(c.top, c.left, c.bottom, c.right);
    EXPECT_EQ(harness.Text(c.top + 1, c.left + 2, static_cast<int>(std::min<size_t>(c.prompts[0].size(), 10))),
              c.prompts[0].substr(0, 10));
    // The form waits in the first field; the last one is shown where it belongs.
    if (c.field_row >= 0) {
      EXPECT_EQ(harness.Attr(c.field_row, c.field_col), 0x70) << "field colour";
    }
  }
}

TEST_F(RunPopupFormTest, EnterKeepsWhatWasTypedAndRestoresTheScreen) {
  const std::string before = con.screen().Save(0, 0, 24, 79);
  const std::string colour = con.SetColor("");
  Value name = Value::Chars(std::string(10, ' '));
  Value count = Value::Number(1);
  const PopupFormField fields[] = {{"Name", name, "@!"}, {"Spaces", count, "99"}};
  bool result = false;
  harness.Type("smith").Key("Enter").Type("12");
  ASSERT_TRUE(harness.Run([&] { result = RunPopupForm(rt, false, fields); }));
  EXPECT_TRUE(result);
  EXPECT_EQ(name.text(), "SMITH     ");
  EXPECT_EQ(count.number(), 12);
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
  EXPECT_EQ(con.SetColor(""), colour);
  EXPECT_FALSE(con.screen().cursor_on());
  // The box's own names are gone with it.
  EXPECT_EQ(rt.memvars().Find("POPREAD1"), nullptr);
}

TEST_F(RunPopupFormTest, EscAnswersFalse) {
  Value name = Value::Chars("old       ");
  const PopupFormField fields[] = {{"Name", name, ""}};
  bool result = true;
  harness.Type("new").Key("Esc");
  ASSERT_TRUE(harness.Run([&] { result = RunPopupForm(rt, true, fields); }));
  EXPECT_FALSE(result);
  // The console's READ gives an abandoned form's variables their values back.
  EXPECT_EQ(name.text(), "old       ");
  EXPECT_FALSE(con.screen().cursor_on());
}

TEST_F(RunPopupFormTest, CallersPendingGetsSurvive) {
  rt.memvars().Assign("OUTER", Value::Chars("xx"));
  Value inner = Value::Chars("  ");
  const PopupFormField fields[] = {{"Inner", inner, ""}};
  harness.Type("ab").Key("Enter");
  ASSERT_TRUE(harness.Run([&] {
    DeclareGet(rt, 1, 1, "OUTER");
    RunPopupForm(rt, true, fields);
  }));
  EXPECT_EQ(inner.text(), "ab");
  ASSERT_EQ(con.pending_gets().size(), 1u);
  EXPECT_EQ(con.pending_gets()[0].name, "OUTER");
}

TEST_F(RunPopupFormTest, CallFormTakesPositionTriplesAndDropsExtras) {
  // below, a position triple, six prompt triples and a stray prompt: the box
  // sits at (3, 5) and shows five fields.
  std::vector<Value> args = {Value::Logical(false), Value::Number(3), Value::Number(5), Value::Chars("ignored")};
  for (int k = 1; k <= 6; ++k) {
    args.push_back(Value::Chars(std::string("P").append(std::to_string(k))));
    args.push_back(Value::Chars("  "));
    args.push_back(Value::Chars(""));
  }
  args.push_back(Value::Chars("stray"));
  harness.Type("aa").Type("bb").Type("cc").Type("dd").Type("ee");
  bool result = false;
  ASSERT_TRUE(harness.Run([&] { result = RunPopupForm(rt, args); }));
  EXPECT_TRUE(result);
  EXPECT_EQ(args[5].text(), "aa");
  EXPECT_EQ(args[17].text(), "ee");
  EXPECT_EQ(args[20].text(), "  ") << "the sixth field is not shown";

  // The same call waiting for its first key shows the box where it was put:
  // width 2 + 2 + 4 = 8, five rows beside.
  con.Clear();
  EXPECT_FALSE(harness.Run([&] { RunPopupForm(rt, args); }));
  ExpectBox(3, 5, 9, 14);
  EXPECT_EQ(harness.Text(4, 7, 2), "P1");
  EXPECT_EQ(harness.Text(8, 7, 2), "P5");
  EXPECT_EQ(harness.Text(8, 11, 2), "ee");
}

TEST_F(RunPopupFormTest, BoxPlacedPastTheScreenEdgeStillReads) {
  const std::string before = con.screen().Save(0, 0, 24, 79);
  Value wide = Value::Chars(std::string(40, ' '));
  const PopupFormField fields[] = {{"Far out", wide, ""}, {"Further", wide, ""}};
  const PopupFormPosition places[] = {{22, 60}, {-3, -10}, {24, 79}};
  for (const PopupFormPosition& place : places) {
    harness.Type("x").Key("Enter").Key("Enter");
    bool result = false;
    ASSERT_TRUE(harness.Run([&] { result = RunPopupForm(rt, true, fields, place); }));
    EXPECT_TRUE(result);
    EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
  }
}

TEST_F(RunPopupFormTest, CallFormWithoutFieldsOpensAnEmptyBox) {
  std::vector<Value> args = {Value::Logical(true), Value::Chars("half"), Value::Chars("")};
  bool result = false;
  ASSERT_TRUE(harness.Run([&] { result = RunPopupForm(rt, args); }));
  EXPECT_TRUE(result);
  std::vector<Value> nothing;
  ASSERT_TRUE(harness.Run([&] { result = RunPopupForm(rt, nothing); }));
  EXPECT_TRUE(result);
}

}  // namespace
}  // namespace hal::ui
