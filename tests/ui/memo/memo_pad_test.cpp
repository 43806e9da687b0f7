/*
 * Drives the memo pad through the harness: viewing, editing, importing and exporting text, and
 * opening it from the F3 hot key. Most tests run on fake fields whose contents are read back
 * directly, so they can tell text that is merely in the editor from text that has been stored. The
 * pad runs until it waits for a key, and the test checks the screen, queues keys and lets it
 * continue. One test uses a real table, to see what happens when the memo file refuses the text.
 */
#include "ui/memo/memo_pad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/core/memo_limit.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/fake_fields.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/memo/memo_hot_key.h"

namespace hal::ui {
namespace {

using testing::TempCwd;

// Supplies an area with a character field and a memo field, standing on a record with a two-line
// memo, and saves the cleared screen that the pad must restore.
class MemoPadTest : public ::testing::Test {
 protected:
  MemoPadTest() {
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
    // Insert is on, so text typed at the start goes in front of the memo instead of over it.
    rt.switches().insert = true;
    area = fields.AddArea("NAME", {{"LAST", 'C', 15, 0}, {"COMMENTS", 'M', 10, 0}});
    fields.AddRecord(area, {Value::Chars("Smith"), Value::Memo("first line\r\nsecond line")});
    fields.Go(area, 1);
    // The pad reaches its field through this access object; one test takes it away to show that
    // nothing opens then.
    rt.set_field_access(&fields);
    con.Clear();
    before = con.screen().Save(0, 0, 24, 79);
  }

  // Reads the stored field of the current record, not the editor's text, so a change shows here
  // only once the pad has saved it.
  std::string Memo() {
    FieldBinding b;
    fields.ResolveField("", "COMMENTS", &b);
    Value v;
    fields.ReadField(b, &v);
    return v.text();
  }
  bool Shows(std::string_view text) { return harness.Shows(text); }
  // Queues keys by name, single characters as typed, and lets the pad go on.
  void Press(std::initializer_list<std::string_view> keys) { harness.Press(keys); }
  void StartEditing() {
    harness.Start([this] { EditMemo(rt, "COMMENTS", {MemoPadWindow{5, 5, 15, 74}, true, 65}); });
  }

  // The directory is declared before the runtime so that it is destroyed after it, and the harness
  // needs rt to exist already.
  TempCwd cwd;
  Runtime rt;
  testing::FakeFields fields;
  int area = 0;
  ScreenHarness harness{rt};
  Console& con = rt.console();
  std::string before;
};

TEST_F(MemoPadTest, NothingOpensWithoutAMemoField) {
  // A character field and two names that are no field at all.
  const char* names[] = {"LAST", "NOSUCH", "MEMO"};
  for (const char* name : names) {
    EXPECT_TRUE(harness.Run([&] { EditMemo(rt, name); })) << name;
    EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before) << name;
  }
  rt.set_field_access(nullptr);
  EXPECT_TRUE(harness.Run([&] { EditMemo(rt, "COMMENTS"); }));
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

TEST_F(MemoPadTest, ViewingShowsTheMemoReadOnly) {
  harness.Start([this] { EditMemo(rt, "COMMENTS", {MemoPadWindow{5, 5, 15, 74}, false, {}}); });
  EXPECT_EQ(harness.Text(5, 6, 10), "[MEMO PAD]");
  EXPECT_EQ(harness.Text(15, 6, 12), "[ ESC:EXIT ]");
  EXPECT_EQ(harness.Text(6, 6, 10), "first line");
  EXPECT_EQ(harness.Text(7, 6, 11), "second line");
  // The typed character and Del must change nothing, and as there is nothing to save, Esc leaves
  // without a question.
  Press({"x", "Del", "Esc"});
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(Memo(), "first line\r\nsecond line");
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

TEST_F(MemoPadTest, EditingSavesWithCtrlWAndShowsWhereTheCursorIs) {
  StartEditing();
  EXPECT_EQ(harness.Text(15, 6, 45), "[ F10:SAVE | ESC:EXIT | F5:IMPORT |F6:EXPORT]");
  Press({"Right"});
  // Lines count from 1 but columns from 0: one step right from the start gives column 1, and End
  // on the 11 characters of the second line gives column 11.
  EXPECT_EQ(harness.Text(5, 20, 10), "Line:    1");
  EXPECT_EQ(harness.Text(5, 32, 9), "Col:    1");
  Press({"Down", "End"});
  EXPECT_EQ(harness.Text(5, 20, 10), "Line:    2");
  EXPECT_EQ(harness.Text(5, 32, 9), "Col:   11");
  // Whether typing inserts or overwrites is shown beside the column, and
  // follows the Ins key.
  const std::string first_state = harness.Text(5, 43, 3);
  EXPECT_TRUE(first_state == "Ins" || first_state == "Ovr") << harness.Screen();
  // Left and Right cancel out, so the cursor is still at the end of the line when the exclamation
  // mark is typed.
  Press({"Ins", "Left", "Right"});
  EXPECT_EQ(harness.Text(5, 43, 3), first_state == "Ins" ? "Ovr" : "Ins");
  Press({"Ins", "Left", "Right"});
  EXPECT_EQ(harness.Text(5, 43, 3), first_state);
  harness.Type("!");
  Press({"Ctrl-W"});
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(Memo(), "first line\r\nsecond line!");
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

TEST_F(MemoPadTest, EscAsksBeforeLeavingWithoutSaving) {
  StartEditing();
  harness.Type("new ");
  Press({"Esc"});
  EXPECT_TRUE(Shows("Exit without saving changes?"));
  Press({"N"});  // no: editing goes on
  ASSERT_FALSE(harness.finished());
  harness.Type("more ");
  Press({"Esc"});
  Press({"Y"});
  ASSERT_TRUE(harness.finished());
  // Neither "new " nor "more " was stored: answering N only returned to the editor, and Y
  // discarded both.
  EXPECT_EQ(Memo(), "first line\r\nsecond line");
}

TEST_F(MemoPadTest, F10AsksToSaveAndExit) {
  StartEditing();
  harness.Type("x");
  Press({"F10"});
  EXPECT_TRUE(Shows("Save and exit?"));
  EXPECT_TRUE(Shows("Save/Exit"));
  Press({"D"});  // don't exit
  ASSERT_FALSE(harness.finished());
  // The text typed before the first F10 has survived the refusal, and S now stores it.
  Press({"F10", "S"});
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(Memo(), "xfirst line\r\nsecond line");
}

TEST_F(MemoPadTest, ImportAppendsThroughThePickList) {
  TempCwd::WriteFile("a.txt", "from a");
  TempCwd::WriteFile("b.txt", "from b");
  StartEditing();
  harness.Type("typed ");
  Press({"F5"});
  EXPECT_TRUE(Shows("Text file to import: (wildcards OK, blank for all)"));
  Press({"Enter"});  // blank: every file
  EXPECT_TRUE(Shows("[Select: ]"));
  // Down moves to the second entry, so b.txt is the file taken.
  Press({"Down", "Enter"});
  EXPECT_TRUE(Shows("Options: (CHANGES ARE PERMANENT!)"));
  Press({"A"});
  // The editor is open again over the new text.
  ASSERT_FALSE(harness.finished());
  // Importing stores at once, before Ctrl-W: the text already typed goes along, and a line end is
  // put in front of the imported text.
  EXPECT_EQ(Memo(), "typed first line\r\nsecond line\r\nfrom b");
  // The window's first text row is 6, so the third line of the memo is on row 8.
  EXPECT_EQ(harness.Text(8, 6, 6), "from b");
  Press({"Ctrl-W"});
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

TEST_F(MemoPadTest, ImportReplacesOrCancels) {
  TempCwd::WriteFile("NOTE.TXT", "replacement");
  StartEditing();
  Press({"F5"});
  // Typed in lower case, the name still finds NOTE.TXT.
  harness.Type("note.txt");
  Press({"Enter", "C"});  // cancel
  EXPECT_EQ(Memo(), "first line\r\nsecond line");
  Press({"F5"});
  harness.Type("note.txt");
  Press({"Enter", "R"});
  EXPECT_EQ(Memo(), "replacement");
  Press({"F5"});
  harness.Type("missing.txt");
  Press({"Enter"});
  EXPECT_TRUE(Shows("File not found"));
  // The first Enter closes the message. Leaving without saving cannot bring the old memo back,
  // because the replacement was stored during the import.
  Press({"Enter", "Esc", "Y"});
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(Memo(), "replacement");
}

TEST_F(MemoPadTest, ExportWritesAndAsksBeforeOverwriting) {
  StartEditing();
  Press({"F6"});
  EXPECT_TRUE(Shows("Text file to export to :"));
  harness.Type("out.txt");
  Press({"Enter"});
  // The name keeps the case typed.
  EXPECT_EQ(TempCwd::ReadFile("out.txt"), "first line\r\nsecond line");
  EXPECT_FALSE(TempCwd::Exists("OUT.TXT"));

  // Different contents make it visible whether the export wrote the file: N must leave "keep me",
  // Y must replace it.
  TempCwd::WriteFile("out.txt", "keep me");
  Press({"F6"});
  harness.Type("out.txt");
  Press({"Enter"});
  EXPECT_TRUE(Shows("File exists - Overwrite?"));
  Press({"N"});
  EXPECT_EQ(TempCwd::ReadFile("out.txt"), "keep me");
  Press({"F6"});
  harness.Type("out.txt");
  Press({"Enter", "Y"});
  EXPECT_EQ(TempCwd::ReadFile("out.txt"), "first line\r\nsecond line");

  // A write that cannot be done is told, not passed over.
  Press({"F6"});
  harness.Type("nosuchdir/x.txt");
  Press({"Enter"});
  EXPECT_TRUE(Shows("Unable to write nosuchdir/x.txt"));
  Press({"Enter", "Ctrl-W"});
  ASSERT_TRUE(harness.finished());
}

// Text files are the user's: a UTF-8 file is decoded on import (a CP437 one
// taken as it is), and an export is written in the locale's encoding with
// the editor's soft line breaks as plain line ends.
TEST_F(MemoPadTest, ImportAndExportUseTheSystemsEncoding) {
  testing::ScopedEnv env;
  // The locale decides how an export is encoded, so it is fixed here instead of being taken from
  // the machine running the test.
  env.Locale("C.UTF-8");
  TempCwd::WriteFile("utf8.txt", "Jos\xC3\xA9 \xC2\xBD \xE2\x94\x80");  // José ½ ─
  TempCwd::WriteFile("cp437.txt", "Jos\x82");                           // José in CP437
  StartEditing();
  Press({"F5"});
  harness.Type("utf8.txt");
  Press({"Enter", "R"});
  // Each decoded character becomes one CP437 byte: é is 82, ½ is AB and ─ is C4, all in
  // hexadecimal.
  EXPECT_EQ(Memo(), "Jos\x82 \xAB \xC4");
  Press({"F5"});
  harness.Type("cp437.txt");
  Press({"Enter", "R"});
  // A lone byte 82 is not valid UTF-8, so the file is taken as CP437 and its byte kept.
  EXPECT_EQ(Memo(), "Jos\x82");

  Press({"Ctrl-W"});
  ASSERT_TRUE(harness.finished());
  // 8D followed by a line feed is a soft line break, which the export must turn into an ordinary
  // CR LF.
  fields.AddRecord(area, {Value::Chars("Soft"), Value::Memo("Jos\x82 wrapped\x8D\nhere\r\nend")});
  fields.Go(area, 2);
  StartEditing();
  Press({"F6"});
  harness.Type("Out.txt");
  Press({"Enter"});
  EXPECT_EQ(TempCwd::ReadFile("Out.txt"), "Jos\xC3\xA9 wrapped\r\nhere\r\nend");
  // The locale changes while the pad is open, and the next export follows it: é is now written as
  // the single byte 82.
  env.Locale("C");
  Press({"F6"});
  harness.Type("Out.txt");
  Press({"Enter", "Y"});
  EXPECT_EQ(TempCwd::ReadFile("Out.txt"), "Jos\x82 wrapped\r\nhere\r\nend");
  Press({"Ctrl-W"});
  ASSERT_TRUE(harness.finished());
}

TEST_F(MemoPadTest, NarrowWindowIsWidened) {
  // Columns 5 to 30 are too narrow for the pad, which then spreads over columns 1 to 78 and keeps
  // its rows.
  harness.Start([this] { EditMemo(rt, "COMMENTS", {MemoPadWindow{5, 5, 15, 30}, true, {}}); });
  EXPECT_EQ(harness.Char(5, 1), 0xDA);
  EXPECT_EQ(harness.Char(15, 78), 0xD9);
  EXPECT_EQ(harness.Text(5, 2, 10), "[MEMO PAD]");
  Press({"Esc", "Y"});
  EXPECT_TRUE(harness.finished());
}

TEST_F(MemoPadTest, F3OpensThePadOnlyOnAMemoPlaceholder) {
  // The number after HOLD_MEMO counts from 1 into this list: 2 gives COMMENTS, 1 gives the empty
  // entry, and 3 is past the end, so those two open nothing.
  const std::vector<std::string> memo_fields = {"", "COMMENTS"};
  const char* elsewhere[] = {"LAST", "HOLD_MEMO1", "HOLD_MEMO3", "HOLD_MEMOX", "", "HOLD_"};
  for (const char* variable : elsewhere) {
    HotKeyContext context;
    context.variable = variable;
    EXPECT_TRUE(harness.Run([&] { HandleMemoHotKey(rt, context, memo_fields); })) << variable;
    EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before) << variable;
  }
  harness.Start([&] {
    // The context lives inside the running lambda, so it lasts as long as the pad that was opened
    // from it.
    HotKeyContext context;
    context.variable = "HOLD_MEMO2";
    HandleMemoHotKey(rt, context, memo_fields);
  });
  EXPECT_TRUE(Shows("[MEMO PAD]"));
  EXPECT_TRUE(Shows("first line"));
  Press({"Esc", "Y"});
  EXPECT_TRUE(harness.finished());
}

}  // namespace
}  // namespace hal::ui

namespace hal::ui {
namespace {

// The pad on a real table, whose memo file refuses the text: the reason is
// shown and the text typed comes back into the editor.
TEST(MemoPadRefusalTest, ARefusedTextIsReportedAndKeptInTheEditor) {
  TempCwd cwd;
  DbfTable::Create("T.DBF", {DbfField{"NAME", 'C', 8, 0, 0}, DbfField{"COMMENTS", 'M', 10, 0, 0}}, {});
  {
    auto t = DbfTable::Open("T.DBF", {});
    std::string rec = t->BlankRecord();
    // The memo field starts at byte 9, after the deletion mark and the 8 bytes of NAME, and holds
    // a block number right-aligned in 10 characters. The copy leaves out the terminating null.
    std::memcpy(&rec[9], "       999", 10);  // past the end of T.DBT
    t->AppendRecord(rec);
  }
  // Taken after the table above has gone out of scope, for a comparison with the memo file at the
  // end.
  const std::string memo_file = TempCwd::ReadFile("T.DBT");
  Runtime rt;
  rt.switches().insert = true;
  ASSERT_TRUE(rt.work_areas().area(1).Use("T"));
  ASSERT_TRUE(rt.work_areas().area(1).changes().Lock());  // as the callers of the pad hold it
  ScreenHarness harness(rt);
  // These keys are queued before the pad starts, so it types and tries to save straight away, and
  // Start returns with the refusal already on the screen.
  harness.Type("new text").Key("Ctrl-W");
  harness.Start([&] { EditMemo(rt, "COMMENTS", {MemoPadWindow{5, 5, 15, 74}, true, 65}); });
  ASSERT_FALSE(harness.finished());
  EXPECT_NE(harness.Screen().find("The memo was not saved:"), std::string::npos) << harness.Screen();
  EXPECT_NE(harness.Screen().find("memo block 999 is past the end of"), std::string::npos) << harness.Screen();
  harness.Key("Enter");
  harness.Continue();
  ASSERT_FALSE(harness.finished());
  // The text is back on the first row of the window, so a failed save does not lose what was
  // typed.
  EXPECT_EQ(harness.Text(6, 6, 8), "new text");
  harness.Key("Esc").Type("Y");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  // The refused save must not have changed a single byte of the memo file.
  EXPECT_EQ(TempCwd::ReadFile("T.DBT"), memo_file);
}

TEST_F(MemoPadTest, AFileLongerThanAMemoIsNotImported) {
  // One byte over the limit is the smallest size that has to be refused.
  TempCwd::WriteFile("BIG.TXT", std::string(kMaxMemoLength + 1, 'b'));
  StartEditing();
  Press({"F5"});
  harness.Type("big.txt");
  Press({"Enter"});
  EXPECT_TRUE(Shows("File too big for existing memory"));
  Press({"Enter", "Esc", "Y"});
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(Memo(), "first line\r\nsecond line");
}

}  // namespace
}  // namespace hal::ui
