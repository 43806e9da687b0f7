/*
 * Checks the helpers around form input: keys turned into navigation words, pictures derived from
 * values, keys rebound to end a form, and the pop-up that edits variables by name. The first two
 * are tested by direct calls. The form tests share a fixture in which keys are queued before the
 * ScreenHarness runs the form, and the variables, the screen and the last key are examined
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/forms/form_reader.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/fake_fields.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/dialogs/named_variable_form.h"
#include "ui/input/edit_picture.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/input/navigation_key.h"

namespace hal::ui {
namespace {

// Up and PgUp go back, while Esc and Ctrl-W have words of their own. Other keys count as forward,
// even 0 and a plain letter, so a caller gets a usable word for a key it did not expect.
TEST(NavigationForKeyTest, MapsKeysToNavigationWords) {
  struct Case {
    int key;
    std::string_view word;
  };
  const Case cases[] = {
      {key::kDown, "FWD"}, {key::kEnter, "FWD"}, {key::kPgDn, "FWD"},  {key::kUp, "BWD"},
      {key::kPgUp, "BWD"}, {key::kEsc, "ESC"},   {key::kCtrlW, "CTW"}, {'x', "FWD"},
      {key::kF10, "FWD"},  {0, "FWD"},           {key::kHome, "FWD"},
  };
  for (const Case& c : cases) EXPECT_EQ(NavigationForKey(c.key), c.word) << KeyName(c.key);
}

// A text scrolls in a field of its own length, cut to 78 columns: 200 characters give "@KS78". A
// number's picture fills its width, so 8.2 becomes five digits, the point and two decimals.
// Without a width it takes ten digits before the point. Types that need no picture give "".
TEST(EditPictureTest, PictureFollowsTypeAndWidth) {
  struct Case {
    const char* what;
    Value value;
    std::string picture;
  };
  const std::vector<Case> cases = {
      {"character 30", Value::Chars(std::string(30, 'a')), "@KS30"},
      {"character past the screen", Value::Chars(std::string(200, 'a')), "@KS78"},
      {"empty character", Value::Chars(""), "@KS0"},
      {"numeric 8.2", Value::Number(12.5, 8, 2), "99999.99"},
      {"numeric 6.0", Value::Number(7, 6, 0), "999999"},
      {"numeric, STR width", Value::Number(7), "9999999999"},
      {"numeric, STR width with decimals", Value::Number(1.25, Value::kNoWidth, 2), "9999999999.99"},
      {"negative keeps the width", Value::Number(-3.5, 8, 2), "99999.99"},
      {"date", Value::BlankDate(), ""},
      {"logical", Value::Logical(true), ""},
      {"memo", Value::Memo("long text"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EditPicture(c.value), c.picture) << c.what;
}

// A bare name is looked up among the fields of the current record first and then among the
// variables. "M->" goes straight to the variable, so the four letters of "text" give "@KS4". An
// unknown alias, an unknown name and an empty one give "" and no fault.
TEST(EditPictureTest, NamesVariablesAndFields) {
  Runtime rt;
  testing::FakeFields fields;
  const int area = fields.AddArea(
      "CONTACT", {{"LAST", 'C', 15, 0}, {"AMOUNT", 'N', 8, 2}, {"BORN", 'D', 8, 0}, {"COMMENTS", 'M', 10, 0}});
  fields.AddRecord(area, {Value::Chars("Smith"), Value::Number(1, 8, 2), Value::BlankDate(), Value::Memo("")});
  fields.Go(area, 1);
  // The run time is given a pointer, so `fields` has to live as long as names are looked up.
  rt.set_field_access(&fields);
  rt.memvars().Assign("MLAST", Value::Chars("Jones     "));

  EXPECT_EQ(EditPicture(rt, "MLAST"), "@KS10");
  EXPECT_EQ(EditPicture(rt, "last"), "@KS15");
  EXPECT_EQ(EditPicture(rt, "CONTACT->AMOUNT"), "99999.99");
  EXPECT_EQ(EditPicture(rt, "BORN"), "");
  EXPECT_EQ(EditPicture(rt, "COMMENTS"), "");
  EXPECT_EQ(EditPicture(rt, "NOSUCH"), "");
  // A field hides a variable of its name, as in an expression.
  rt.memvars().Assign("AMOUNT", Value::Chars("text"));
  EXPECT_EQ(EditPicture(rt, "amount"), "99999.99");
  EXPECT_EQ(EditPicture(rt, "M->AMOUNT"), "@KS4");
  EXPECT_EQ(EditPicture(rt, "OTHER->AMOUNT"), "");
  EXPECT_EQ(EditPicture(rt, ""), "");
}

class FormHelpersTest : public ::testing::Test {
 protected:
  FormHelpersTest() {
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
  }

  testing::TempCwd cwd;  // INITSUP looks for a colour scheme here
  // Declared before `harness` and `con`, which are initialised from it and refer to it; members
  // are built in this order.
  Runtime rt;
  ScreenHarness harness{rt};
  Console& con = rt.console();
};

// F10 must act as the key it is bound to: last_key() reports Ctrl-W or Esc. Ctrl-W makes Read
// return true and keeps the typed text, while Esc makes it return false and leaves "old" in the
// variable.
TEST_F(FormHelpersTest, F10BoundToCtrlWSavesAndToKbdEscLeaves) {
  struct Case {
    void (*bind)(Runtime&, int);
    int last_key;
    bool read_result;
    const char* kept;
  };
  const Case cases[] = {{BindKeyToCtrlW, key::kCtrlW, true, "new"}, {BindKeyToEsc, key::kEsc, false, "old"}};
  for (const Case& c : cases) {
    rt.memvars().Assign("FIELD1", Value::Chars("old"));
    rt.memvars().Assign("FIELD2", Value::Chars("two"));
    c.bind(rt, key::kF10);
    // Set to the opposite of the expected result, so the check below fails if Read does not set
    // it.
    bool result = !c.read_result;
    harness.Type("new").Key("F10");
    ASSERT_TRUE(harness.Run([&] {
      DeclareGet(rt, 5, 5, "FIELD1");
      // The second field keeps the form open once "new" has filled the three characters of the
      // first.
      DeclareGet(rt, 6, 5, "FIELD2");
      result = FormReader(rt).Read();
    }));
    EXPECT_EQ(result, c.read_result);
    EXPECT_EQ(con.keyboard().last_key(), c.last_key);
    EXPECT_EQ(rt.memvars().Find("FIELD1")->text(), c.kept);
    EXPECT_EQ(con.keyboard().queued(), 0u);
  }
}

TEST_F(FormHelpersTest, EditNamedVariablesWindowForTwoFields) {
  rt.memvars().Assign("FIRST", Value::Chars(std::string(12, ' ')));
  rt.memvars().Assign("GOTO_REC", Value::Number(1));
  const NamedVariableField fields[] = {{"File to list", "FIRST", ""}, {"Go to record #   :", "goto_rec", "999999"}};
  // No keys are queued, so the form is still waiting when Run returns false, and its window can be
  // examined on the screen.
  EXPECT_FALSE(harness.Run([&] { EditNamedVariables(rt, fields); }));
  // h = 6: rows 10-16; w = max(4, 14, 20, 14, 12) = 20: columns 30-51.
  EXPECT_EQ(harness.Char(10, 30), 0xDA);
  // The right edge is the left column 30 plus w plus one, and the bottom row is 10 plus h.
  EXPECT_EQ(harness.Char(16, 51), 0xD9);
  EXPECT_EQ(harness.Text(11, 32, 12), "File to list");
  EXPECT_EQ(harness.Text(13, 32, 18), "Go to record #   :");
  // The value stands on the row below its prompt, in the six columns of its picture. The field
  // names the variable in lower case and still finds GOTO_REC.
  EXPECT_EQ(harness.Text(14, 32, 6), "     1");
  EXPECT_TRUE(con.screen().cursor_on());
}

// Closing the form puts back the screen beneath it and turns the cursor off. Esc drops the typed
// 7, so the 42 from the first run remains, and last_key() lets a caller tell the two endings
// apart.
TEST_F(FormHelpersTest, EditNamedVariablesEditsTheNamedVariables) {
  const std::string before = con.screen().Save(0, 0, 24, 79);
  rt.memvars().Assign("GOTO_REC", Value::Number(1));
  const NamedVariableField fields[] = {{"Go to record #   :", "GOTO_REC", "999999"}};
  harness.Type("42").Key("Enter");
  ASSERT_TRUE(harness.Run([&] { EditNamedVariables(rt, fields); }));
  EXPECT_EQ(rt.memvars().Find("GOTO_REC")->number(), 42);
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
  EXPECT_FALSE(con.screen().cursor_on());

  harness.Type("7").Key("Esc");
  ASSERT_TRUE(harness.Run([&] { EditNamedVariables(rt, fields); }));
  EXPECT_EQ(rt.memvars().Find("GOTO_REC")->number(), 42);
  EXPECT_EQ(con.keyboard().last_key(), key::kEsc);
}

// The eight characters fill V1 to V4 and nothing is left in the queue. V5 is given but not edited,
// so it keeps its blanks.
TEST_F(FormHelpersTest, EditNamedVariablesTakesFourFieldsAtMost) {
  std::vector<NamedVariableField> fields;
  const char* names[] = {"V1", "V2", "V3", "V4", "V5"};
  for (const char* name : names) {
    rt.memvars().Assign(name, Value::Chars("  "));
    fields.push_back(NamedVariableField{name, name, ""});
  }
  // Four fields of two characters: each filled one moves on, the fourth ends.
  harness.Type("aabbccdd");
  ASSERT_TRUE(harness.Run([&] { EditNamedVariables(rt, fields); }));
  EXPECT_EQ(rt.memvars().Find("V4")->text(), "dd");
  EXPECT_EQ(rt.memvars().Find("V5")->text(), "  ");
  EXPECT_EQ(con.keyboard().queued(), 0u);
}

// The names are checked before the window is drawn; a fault raised later would leave a half-drawn
// window on the screen. These calls need no harness run because neither gets as far as waiting for
// a key.
TEST_F(FormHelpersTest, EditNamedVariablesWithAnUnknownNameDrawsNothing) {
  const std::string before = con.screen().Save(0, 0, 24, 79);
  const NamedVariableField fields[] = {{"Prompt", "NOSUCHVAR", ""}};
  EXPECT_THROW(EditNamedVariables(rt, fields), RuntimeFault);
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
  EditNamedVariables(rt, {});  // no fields: nothing happens
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

}  // namespace
}  // namespace hal::ui
