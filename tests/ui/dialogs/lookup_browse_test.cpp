// The code lookup of entry fields (HELPBROW) with its browse and incremental
// search (DBEDITSRCH, HELPACT), over a small state table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/expression.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/dialog_screen.h"
#include "ui/dialogs/dialog_functions.h"
#include "ui/dialogs/help_browse.h"

namespace hal::ui {
namespace {

using hal::testing::DialogScreenTest;

// The record screen's check of a state field.
constexpr const char* kStateValid =
    "EMPTY(MBSTATE) .OR. HELPBROW(\"state\", \"state\", \"STATE\", \"name\", \"NAME\", \"W+/R\")";

// One row of the test table. The code is exactly two characters, and WriteStateTable pads the name
// to the width of its field.
struct State {
  const char* code;
  const char* name;
};

// In record order; the index puts them CA, MA, NJ, NY, TX.
const State kStates[] = {
    {"NY", "New York"}, {"CA", "California"}, {"TX", "Texas"}, {"MA", "Massachusetts"}, {"NJ", "New Jersey"}};

// Each record is one flat string, so its parts must fill the widths in the field list exactly: 1 +
// 2 + 20 = 23 bytes. Changing a width here means changing it there as well, or the later fields
// shift.
void WriteStateTable() {
  std::vector<std::string> records;
  for (const State& s : kStates) {
    std::string name = s.name;
    name.resize(20, ' ');
    // The leading blank is the DBF mark of a record that is not deleted.
    records.push_back(std::string(" ") + s.code + name);
  }
  testing::TempCwd::WriteFile("STATE.DBF", testing::DbfBytes(testing::ParseFieldList("STATE,C,2:NAME,C,20"), records));
}

// The indexed table stays open in area 2 while area 1 is current, so a test can tell whether the
// lookup came back to the caller's area.
class LookupBrowseTest : public DialogScreenTest {
 protected:
  LookupBrowseTest() {
    RegisterDialogFunctions(rt.functions());
    WriteStateTable();
    WorkAreas& areas = rt.work_areas();
    areas.Select(2);
    WorkArea::UseOptions use;
    use.alias = "STATE";
    EXPECT_TRUE(areas.current().Use("state", use));
    // The key is in capitals, which is what lets a code typed as "ny" match the record NY.
    areas.current().indexes().IndexOn("upper(state)", "st");
    areas.Select(1);
  }

  // HELPBROW on MBSTATE holding `code`, as from inside the READ of that
  // field; -1 while it still waits.
  int Check(const std::string& code, const CheckCodeOrPickOptions& options = StateOptions()) {
    rt.memvars().Assign("MBSTATE", Value::Chars(code));
    // The check is given no variable; it learns from readvar which one to read and, after a pick,
    // to overwrite.
    con.read_state().readvar = "MBSTATE";
    int result = -1;
    screen.Run([&] { result = CheckCodeOrPick(rt, options) ? 1 : 0; });
    return result;
  }
  // The same arguments as in kStateValid, returned as a fresh object so that a test can change
  // single options without touching the others.
  static CheckCodeOrPickOptions StateOptions() {
    CheckCodeOrPickOptions o;
    o.alias = "state";
    o.code_field = "state";
    o.code_heading = "STATE";
    o.name_field = "name";
    o.name_heading = "NAME";
    o.box_color = "W+/R";
    return o;
  }
  // Find must not come back null here, so MBSTATE has to be assigned first, as Check does.
  std::string Code() { return rt.memvars().Find("MBSTATE")->text(); }
  WorkArea& States() { return rt.work_areas().area(2); }
};

// An accepted code queues no key, unlike a picked one, which puts an Enter into the keyboard.
TEST_F(LookupBrowseTest, ValidCodeIsAcceptedWithoutAWindow) {
  for (const char* code : {"NY", "ny", "TX"}) {
    EXPECT_EQ(Check(code), 1) << code;
    EXPECT_TRUE(Untouched()) << code;
    EXPECT_EQ(rt.work_areas().current_number(), 1) << code;
    EXPECT_EQ(con.keyboard().queued(), 0u) << code;
  }
}

TEST_F(LookupBrowseTest, FoundNameIsWrittenWhereAsked) {
  CheckCodeOrPickOptions options = StateOptions();
  options.say_at = ScreenSpot{10, 60};
  EXPECT_EQ(Check("MA", options), 1);
  // The name comes at its full field width: 13 letters and 7 blanks.
  EXPECT_EQ(screen.Text(10, 60, 20), "Massachusetts       ");
}

TEST_F(LookupBrowseTest, UnknownCodeOpensTheBrowse) {
  // No key is scripted, so the browse is still on the screen for the checks that follow.
  EXPECT_EQ(Check("ZZ"), -1);
  // 6 + max(2, 5) + max(20, 4) = 31 columns: margin 49 / 2, columns 24 to 54.
  EXPECT_EQ(screen.Char(6, 24), 0xD5);
  EXPECT_EQ(screen.Char(18, 54), 0xBE);
  EXPECT_EQ(screen.Text(7, 25, 10), "STATE NAME");
  // The code column takes the width of its heading, 5, and one blank follows it, so the name
  // begins six places after the code.
  EXPECT_EQ(screen.Text(9, 25, 16), "CA    California");
  EXPECT_EQ(screen.Text(13, 25, 6), "TX    ");
  EXPECT_EQ(screen.Text(21, 14, 51), std::string(kCodePickHint));
  // The search field in the lower border: centre 24 + 15 - 4 = 35, field from
  // 35 - 1 + 2 = 36, two places wide.
  EXPECT_EQ(screen.Text(18, 36, 6), "[    ]");
  EXPECT_EQ(screen.Attr(18, 36), 0x4F);  // "+W/R"
  EXPECT_EQ(screen.Attr(6, 24), 0x4F);   // the box colour "W+/R"
}

// A pick answers 0 although the field now holds a good code: the check refuses the old entry, and
// the queued Enter then leaves the field with the new one. Letters narrow the search: 'n' stops at
// NJ, the first code with N, and 'y' after it goes on to NY. A letter that fits nothing beeps and
// is not kept, so 'n', 'q', 'y' still finds NY. Backspace searches again with what is left, from
// NY back to NJ. The 'x' of "max" exceeds the two places and is ignored without a beep.
TEST_F(LookupBrowseTest, PickedCodeGoesIntoTheFieldAndEnterIsQueued) {
  const struct {
    const char* name;
    std::vector<int> keys;
    const char* code;
    int beeps;
  } cases[] = {
      {"Enter on the first", {key::kEnter}, "CA", 0},
      {"arrows", {key::kDown, key::kDown, key::kEnter}, "NJ", 0},
      {"one letter", {'n', key::kEnter}, "NJ", 0},
      {"two letters", {'N', 'y', key::kEnter}, "NY", 0},
      {"letter that matches nothing is dropped", {'n', 'q', 'y', key::kEnter}, "NY", 1},
      {"nothing begins so", {'z', key::kEnter}, "CA", 1},
      {"backspace", {'n', 'y', key::kBackspace, key::kEnter}, "NJ", 0},
      {"beyond the key length", {'m', 'a', 'x', key::kEnter}, "MA", 0},
  };
  for (const auto& c : cases) {
    // The count of beeps runs on from case to case, so only the difference belongs to this one.
    const int bells = screen.bells();
    for (int k : c.keys) screen.Code(k);
    EXPECT_EQ(Check("ZZ"), 0) << c.name;
    EXPECT_EQ(Code(), c.code) << c.name;
    EXPECT_EQ(screen.bells() - bells, c.beeps) << c.name;
    EXPECT_EQ(con.keyboard().queued(), 1u) << c.name;
    // Poll also takes the Enter out, so that it cannot reach the next case.
    EXPECT_EQ(con.keyboard().Poll(), key::kEnter) << c.name;
    EXPECT_EQ(rt.work_areas().current_number(), 1) << c.name;
    ExpectRestored();
  }
}

// The text starts at column 38 and the cursor stands right after it, so two letters give 38 + 2 =
// 40. A refused letter moves nothing, and an arrow key keeps the text typed so far.
TEST_F(LookupBrowseTest, SearchFieldShowsWhatWasTyped) {
  const struct {
    std::vector<int> keys;
    const char* field;
    int cursor_col;  // after the text
  } cases[] = {
      {{}, "[    ]", 38},
      {{'n'}, "[ N  ]", 39},
      {{'n', 'y'}, "[ NY ]", 40},
      {{'n', 'q'}, "[ N  ]", 39},
      {{'n', 'y', key::kBackspace}, "[ N  ]", 39},
      {{'n', key::kDown}, "[ N  ]", 39},
  };
  for (const auto& c : cases) {
    for (int k : c.keys) screen.Code(k);
    EXPECT_EQ(Check("ZZ"), -1);
    EXPECT_EQ(screen.Text(18, 36, 6), c.field) << c.field;
    EXPECT_EQ(con.screen().cursor_row(), 18) << c.field;
    EXPECT_EQ(con.screen().cursor_col(), c.cursor_col) << c.field;
    // Each case ends with the browse still waiting, so the screen has to be reset before the next
    // one.
    Reset();
  }
}

// CA is first in the index but second in the file, hence record 2. No Enter is queued, because the
// field still holds the refused code.
TEST_F(LookupBrowseTest, EscLeavesTheFieldAsItWas) {
  screen.Keys({"Down", "Esc"});
  EXPECT_EQ(Check("ZZ"), 0);
  EXPECT_EQ(Code(), "ZZ");
  EXPECT_EQ(States().recno(), 2u);  // back on the first record, CA, where the browse began
  EXPECT_EQ(con.keyboard().queued(), 0u);
  EXPECT_EQ(rt.work_areas().current_number(), 1);
  ExpectRestored();
}

TEST_F(LookupBrowseTest, WithoutAnIndexTheCodeMustMatchExactly) {
  // Order 0 switches the index off, and with it the comparison in capitals: "TX" is found, "tx" is
  // not.
  States().indexes().SetOrder(0);
  EXPECT_EQ(Check("TX"), 1);
  // Not found: the browse, in record order, without a search field. The
  // Enter that left the field before must not end it.
  con.keyboard().set_last_key(key::kEnter);
  EXPECT_EQ(Check("tx"), -1);
  EXPECT_EQ(screen.Text(9, 25, 16), "NY    New York  ");
  EXPECT_EQ(screen.Text(18, 36, 1), "\xE2\x95\x90");  // the border, no "["
  Reset();
  screen.Keys({"Down", "Enter"});
  EXPECT_EQ(Check("tx"), 0);
  // Down from NY, the first record, reaches CA, the second; in index order it would have been MA.
  EXPECT_EQ(Code(), "CA");
}

// An empty name field leaves the code column alone, and an empty colour falls back to the default.
// The given rectangle replaces the computed one, with heading and data one and three rows below
// its top as before.
TEST_F(LookupBrowseTest, CodeOnlyBrowseAndGivenRectangle) {
  CheckCodeOrPickOptions options = StateOptions();
  options.name_field = "";
  options.box_color = "";
  options.rect = ScreenRect{2, 10, 12, 30};
  options.message_row = 23;  // at most 21
  EXPECT_EQ(Check("ZZ", options), -1);
  EXPECT_EQ(screen.Char(2, 10), 0xD5);
  EXPECT_EQ(screen.Char(12, 30), 0xBE);
  EXPECT_EQ(screen.Text(3, 11, 5), "STATE");
  EXPECT_EQ(screen.Text(5, 11, 3), "CA ");
  EXPECT_EQ(screen.Text(21, 14, 4), "Move");
  EXPECT_EQ(screen.Attr(2, 10), 0x1F);  // "+w/b"
}

// Each case runs twice: without a key, to see the message waiting, and with one, to see the
// answer. The answer is 1, so a lookup that is set up wrongly does not hold the user in the field.
TEST_F(LookupBrowseTest, MissingTableOrFieldShowsTheErrorAndAccepts) {
  const struct {
    const char* name;
    const char* alias;
    const char* code_field;
    const char* name_field;
  } cases[] = {
      {"alias", "nosuch", "state", "name"},
      {"code field", "state", "code", "name"},
      {"name field", "state", "state", "title"},
  };
  for (const auto& c : cases) {
    CheckCodeOrPickOptions options = StateOptions();
    options.alias = c.alias;
    options.code_field = c.code_field;
    options.name_field = c.name_field;
    EXPECT_EQ(Check("ZZ", options), -1) << c.name;
    EXPECT_NE(screen.Line(20).find("Error in call to HELPBROW()"), std::string::npos) << c.name;
    Reset();
    screen.Code(' ');
    EXPECT_EQ(Check("ZZ", options), 1) << c.name;
    EXPECT_EQ(rt.work_areas().current_number(), 1) << c.name;
    ExpectRestored();
  }
}

// The whole path through a READ. The second letter fills the field and so starts the check without
// an Enter. Two blanks pass by the EMPTY() part of the condition. For 'z', 'z', 't', Enter the
// browse opens on ZZ, 't' moves to TX and Enter picks it; the queued Enter then leaves the field,
// and the check now finds TX.
TEST_F(LookupBrowseTest, StateFieldOfAFormIsCheckedAndCorrected) {
  const struct {
    const char* name;
    std::vector<int> keys;
    const char* stored;
  } cases[] = {
      {"valid code", {'n', 'y'}, "NY"},
      {"blank code", {' ', ' '}, "  "},
      {"unknown code, picked by letter", {'z', 'z', 't', key::kEnter}, "TX"},
      {"unknown code, first one taken", {'q', 'q', key::kEnter}, "CA"},
  };
  for (const auto& c : cases) {
    rt.memvars().Assign("MBSTATE", Value::Chars("  "));
    for (int k : c.keys) screen.Code(k);
    bool read = false;
    EXPECT_TRUE(screen.Run([&] {
      // The "@!" picture turns the typed letters into capitals, so the browse is not needed for
      // "ny".
      DeclareGet(rt, 10, 49, "MBSTATE", "@!", kStateValid);
      read = FormReader(rt).Read();
    })) << c.name;
    EXPECT_TRUE(read) << c.name;
    EXPECT_EQ(Code(), c.stored) << c.name;
    EXPECT_EQ(rt.work_areas().current_number(), 1) << c.name;
    Reset();
  }
}

TEST_F(LookupBrowseTest, CallFromAnExpressionText) {
  rt.memvars().Assign("MBSTATE", Value::Chars("NJ"));
  con.read_state().readvar = "MBSTATE";
  Value v;
  EXPECT_TRUE(screen.Run([&] { v = EvaluateText(rt, kStateValid); }));
  EXPECT_TRUE(v.is_logical() && v.logical());
  // TYPE() does not run the function, so it answers "UI" and no window opens.
  EXPECT_EQ(TypeOfText(rt, "HELPBROW('state', 'state', 'STATE')"), "UI");
  // An argument of the wrong type is a fault, while a wrong name only shows a message.
  EXPECT_THROW(EvaluateText(rt, "HELPBROW('state', 1, 'STATE')"), RuntimeFault);
}

}  // namespace
}  // namespace hal::ui
