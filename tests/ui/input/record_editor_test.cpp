/*
 * Drives the full-screen record editor with queued keys and checks the screen it draws, the values
 * it stores and the state it leaves behind. Each test starts the editor through the harness, which
 * hands control back while the editor waits for a key; the test then looks at the screen, queues
 * more keys and lets it go on. The editor works on the current work area, so the right area must
 * be selected before it starts. Its return value lands in the fixture's result, which means
 * something only once the harness reports that the editor has finished.
 */
#include "ui/input/record_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal::ui {
namespace {

using testing::TempCwd;

// Gives each test a contact table of two records, open in the current work area and standing on
// Smith, with a cleared screen whose picture is kept for comparison.
class RecordEditorTest : public ::testing::Test {
 protected:
  RecordEditorTest() {
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
    testing::CreateContactTable();
    EXPECT_TRUE(area().Use("name"));
    testing::AddContact(area(), {"Smith", "John", "A", "Acme Corp", "A100", "MA"});
    testing::AddContact(area(), {"Jones", "Mary", "C", "Zeta", "B200", "NY"});
    // Adding records moves the record pointer, so it is put back on Smith before a test edits
    // anything. The screen is saved only after clearing, as the picture the editor must restore.
    area().Goto(1);
    con.Clear();
    before = con.screen().Save(0, 0, 24, 79);
  }

  WorkArea& area() { return rt.work_areas().current(); }
  // Fields come back padded to their width, so trailing blanks are cut. For an all-blank field
  // find_last_not_of gives npos, and npos + 1 wraps to 0, which erases the whole text.
  std::string Field(const char* name) {
    std::string text = area().GetField(name).text();
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  bool Shows(std::string_view text) { return harness.Shows(text); }
  // Queues keys by name, single characters as typed, and lets the editor go on.
  void Press(std::initializer_list<std::string_view> keys) { harness.Press(keys); }
  // The keys are queued first and the editor continues once, so the screen is checked only after
  // the last of them.
  void Down(int times) {
    for (int i = 0; i < times; ++i) harness.Key("Down");
    harness.Continue();
  }
  static RecordEditorOptions Appending() {
    RecordEditorOptions options;
    options.appending = true;
    return options;
  }
  void Start(RecordEditorOptions options) {
    // The options are captured by value because the editor is still waiting for keys after this
    // method has returned and its parameter is gone.
    harness.Start([this, options] { result = RunRecordEditor(rt, options); });
  }

  // Members are destroyed in reverse order, so the runtime and its open tables go before the
  // temporary directory. The harness and con refer to rt and therefore come after it.
  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  Console& con = rt.console();
  std::string before;
  bool result = false;
};

TEST_F(RecordEditorTest, NoTableNoEditor) {
  // Area 2 has no table open, so the editor must return false without touching the screen.
  rt.work_areas().Select(2);
  EXPECT_TRUE(harness.Run([&] { result = RunRecordEditor(rt); }));
  EXPECT_FALSE(result);
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

TEST_F(RecordEditorTest, PagesOfTwentyFieldsWrapAround) {
  Start({});
  // 28 fields: rows 1-23, fields 1-20 on the first page.
  EXPECT_EQ(harness.Char(1, 2), 0xDA);
  EXPECT_EQ(harness.Char(23, 78), 0xD9);
  EXPECT_EQ(harness.Text(1, 4, 29), "[ EDITING RECORD          1 ]");
  EXPECT_EQ(harness.Text(2, 3, 15), "ACCT           ");
  EXPECT_EQ(harness.Text(2, 19, 7), "A100   ");
  // The 20th field stands on row 21, since field n of a page is on row n + 1.
  EXPECT_EQ(harness.Text(21, 3, 6), "HADDR1");
  EXPECT_EQ(harness.Text(23, 3, 54), "[    \u2191   \u2193    |   F10 to Save it   |   ESC to Quit   ]");
  // Down past the 20th field: fields 21-28.
  Down(20);
  EXPECT_EQ(harness.Text(2, 3, 6), "HADDR2");
  // Field 27 is the seventh on this page, hence row 8. The editing placeholder follows the
  // 15-column label directly, one column before the place where values begin.
  EXPECT_EQ(harness.Text(8, 3, 15 + 31), "COMMENTS       (Memo Field - Press F3 to Edit)");
  EXPECT_EQ(harness.Text(9, 3, 4), "DATE");
  EXPECT_EQ(harness.Text(10, 3, 20), std::string(20, ' ')) << "nothing below the last field";
  // Down past the 28th: back to field 1.
  Down(8);
  EXPECT_EQ(harness.Text(2, 3, 4), "ACCT");
  // PgDn to the second page, PgUp back to the first.
  Press({"PgDn"});
  EXPECT_EQ(harness.Text(2, 3, 6), "HADDR2");
  Press({"PgUp"});
  EXPECT_EQ(harness.Text(2, 3, 4), "ACCT");
  Press({"PgUp"});  // stays on the first page
  EXPECT_EQ(harness.Text(2, 3, 4), "ACCT");
  Press({"Esc", "A"});
  ASSERT_TRUE(harness.finished());
  EXPECT_FALSE(result);
  // Leaving must undo what the editor set up: the screen, the cursor and both hot keys.
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
  EXPECT_FALSE(con.screen().cursor_on());
  EXPECT_FALSE(con.keyboard().HasHotKey(key::kF10));
  EXPECT_FALSE(con.keyboard().HasHotKey(key::kF3));
  EXPECT_TRUE(rt.switches().exit_on_arrows) << "the form-exit option stays on";
}

TEST_F(RecordEditorTest, SavingStoresTheValues) {
  Start({});
  // Insert is not switched on here, so the four characters overwrite A100.
  harness.Type("Z999");
  Press({"Ctrl-W"});
  EXPECT_TRUE(Shows("Save changes ?"));
  Press({"Y"});
  ASSERT_TRUE(harness.finished());
  EXPECT_TRUE(result);
  EXPECT_EQ(Field("ACCT"), "Z999");
  EXPECT_EQ(Field("LAST"), "Smith");
  EXPECT_EQ(area().LastRec(), 2u);
}

TEST_F(RecordEditorTest, F10SavesAndNoLeavesWithoutSaving) {
  Start({});
  harness.Type("Q1");
  Press({"F10"});
  EXPECT_TRUE(Shows("Save changes ?"));
  Press({"N"});
  ASSERT_TRUE(harness.finished()) << "no does not go back to editing";
  EXPECT_FALSE(result);
  // Leaving with no discards the typed text, so the second run below starts from A100 again and Q1
  // over it gives Q100.
  EXPECT_EQ(Field("ACCT"), "A100");

  Start({});
  harness.Type("Q1");
  Press({"F10", "Y"});
  ASSERT_TRUE(harness.finished());
  EXPECT_TRUE(result);
  EXPECT_EQ(Field("ACCT"), "Q100");
}

TEST_F(RecordEditorTest, EscAsksToAbort) {
  Start({});
  harness.Type("X");
  Press({"Esc"});
  EXPECT_TRUE(Shows("Don't Abort"));
  // D stands for Don't Abort, and the editor must still be running afterwards.
  Press({"D"});  // redisplays the page
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(1, 4, 17), "[ EDITING RECORD ");
  Press({"Esc", "A"});
  ASSERT_TRUE(harness.finished());
  EXPECT_FALSE(result);
  EXPECT_EQ(Field("ACCT"), "A100");
}

TEST_F(RecordEditorTest, AppendingAddsExactlyOneRecord) {
  Start(Appending());
  // The title shows the number the record would get, 2 + 1 = 3, though nothing has been added to
  // the table yet.
  EXPECT_EQ(harness.Text(1, 4, 28), "[ ADDING RECORD          3 ]");
  EXPECT_EQ(harness.Text(2, 19, 7), "       ") << "a blank record's values";
  harness.Type("N300");
  Press({"PgDn"});
  EXPECT_EQ(harness.Text(8, 3, 28), "COMMENTS        (Memo Field)");
  Press({"Ctrl-W", "Y"});
  ASSERT_TRUE(harness.finished());
  EXPECT_TRUE(result);
  // The record is added at the moment of saving, so the table grows from 2 to 3 and the new record
  // becomes the current one.
  EXPECT_EQ(area().LastRec(), 3u);
  EXPECT_EQ(area().recno(), 3u);
  EXPECT_EQ(Field("ACCT"), "N300");
}

TEST_F(RecordEditorTest, AbandonedAppendStaysAtEndOfFile) {
  Start(Appending());
  Press({"Esc", "A"});
  ASSERT_TRUE(harness.finished());
  EXPECT_FALSE(result);
  // As the append waits for the save, giving up leaves no blank record behind.
  EXPECT_EQ(area().LastRec(), 2u);
  EXPECT_TRUE(area().eof());
}

TEST_F(RecordEditorTest, F3OpensTheMemoOnlyOnItsPlaceholder) {
  // The lock is taken before the field is replaced.
  ASSERT_TRUE(area().changes().Lock());
  area().changes().Replace("COMMENTS", Value::Memo("memo text"));
  // With insert on, the text typed in the pad pushes the memo along: "more " before "memo text".
  rt.switches().insert = true;
  Start({});
  Press({"F3"});  // on ACCT: nothing
  EXPECT_FALSE(Shows("[MEMO PAD]"));
  Press({"PgDn"});
  Down(6);  // HADDR2 .. HFAX, then the placeholder
  Press({"F3"});
  EXPECT_TRUE(Shows("[MEMO PAD]"));
  EXPECT_TRUE(Shows("memo text"));
  harness.Type("more ");
  Press({"Ctrl-W"});
  EXPECT_FALSE(Shows("[MEMO PAD]"));
  EXPECT_EQ(area().GetField("COMMENTS").text(), "more memo text");
  // Aborting the editor drops its own changes but cannot take back a memo that the pad has already
  // stored.
  Press({"Esc", "A"});
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(area().GetField("COMMENTS").text(), "more memo text") << "the pad saved it, not the editor";
}

TEST_F(RecordEditorTest, ChosenFieldsLabelsAndBox) {
  RecordEditorOptions options;
  options.top = 4;
  options.bottom = 10;
  // A name may carry the alias of its table, in either case. With only two labels for three
  // fields, DATE falls back to its own name.
  options.fields = std::vector<std::string>{"LAST", "name->first", "DATE"};
  options.labels = std::vector<std::string>{"Surname", "Given name"};
  Start(options);
  EXPECT_EQ(harness.Char(4, 2), 0xDA);
  EXPECT_EQ(harness.Char(10, 78), 0xD9);
  EXPECT_EQ(harness.Text(5, 3, 22), "Surname         Smith ");
  EXPECT_EQ(harness.Text(6, 3, 21), "Given name      John ");
  EXPECT_EQ(harness.Text(7, 3, 4), "DATE");
  Press({"Esc", "A"});
  ASSERT_TRUE(harness.finished());
}

TEST_F(RecordEditorTest, RelatedTableFieldsAreShownNotEdited) {
  DbfTable::Create("state.dbf", testing::ParseFieldList("ST,C,2:SNAME,C,20"), {});
  rt.work_areas().Select(2);
  ASSERT_TRUE(area().Use("state"));
  ASSERT_TRUE(
      area().changes().AppendRecordWith({{"ST", Value::Chars("MA")}, {"SNAME", Value::Chars("Massachusetts")}}));
  // The editor works on the current area, so the contact table is selected again. The state table
  // stays open in area 2 on the record just added, which is where Massachusetts comes from.
  rt.work_areas().Select(1);
  RecordEditorOptions options;
  options.fields = std::vector<std::string>{"LAST", "STATE->SNAME", "NAME->ACCT"};
  Start(options);
  // Three fields: rows 11-16.
  EXPECT_EQ(harness.Text(12, 19, 5), "Smith");
  EXPECT_EQ(harness.Text(13, 19, 13), "Massachusetts");
  EXPECT_EQ(harness.Text(14, 19, 4), "A100");
  // The related field takes no input: Down goes from LAST straight to ACCT.
  harness.Key("Down");
  harness.Type("Q");
  Press({"Ctrl-W", "Y"});
  ASSERT_TRUE(harness.finished());
  EXPECT_TRUE(result);
  // The prefix NAME-> points at the table being edited, so unlike STATE->SNAME this field takes
  // input: Q over A100 gives Q100.
  EXPECT_EQ(Field("ACCT"), "Q100");
  EXPECT_EQ(Field("LAST"), "Smith");

  // A lambda called on the spot builds the options. While adding, the related field shows a
  // placeholder instead of the related table's value.
  Start([] {
    RecordEditorOptions adding;
    adding.appending = true;
    adding.fields = std::vector<std::string>{"LAST", "STATE->SNAME"};
    return adding;
  }());
  EXPECT_EQ(harness.Text(13, 19, 14), "<related file>");
  Press({"Esc", "A"});
  ASSERT_TRUE(harness.finished());
}

TEST_F(RecordEditorTest, AppointmentMemoNoticeUnderTheBox) {
  DbfTable::Create("appt.dbf", testing::ParseFieldList("WHAT,C,10:COMMENTS,M"), {});
  struct Case {
    const char* memo;
    const char* notice;
  };
  const Case cases[] = {{"call back", "There is a MEMO attached to this record. "},
                        {"", "                                         "}};
  // Both cases use the same file: the second adds its own record, and the editor opens on that
  // one.
  for (const Case& c : cases) {
    ASSERT_TRUE(area().Use("appt"));
    ASSERT_TRUE(
        area().changes().AppendRecordWith({{"WHAT", Value::Chars("Lunch")}, {"COMMENTS", Value::Memo(c.memo)}}));
    con.Clear();
    // Filler on the notice row: with an empty memo the editor must write 41 blanks over it, not
    // merely leave the row alone.
    con.screen().PutText(17, 3, std::string(45, 'x'), 7);
    Start({});
    // Two fields: rows 11-15, the notice on row 17.
    EXPECT_EQ(harness.Text(17, 3, 41), c.notice);
    Press({"Esc", "A"});
    ASSERT_TRUE(harness.finished());
    area().Close();
  }
}

}  // namespace
}  // namespace hal::ui
