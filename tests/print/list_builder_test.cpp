// The list builder: its columns and lines (the fitting rule, the heading,
// FIELD_LIST and stored lists), the report writer's record count and
// pages, and LISTER driven by keys: the text file of the user's story, the
// replace question, the screen output, stored definitions and F10 given
// back.
#include "print/list_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "find/query_condition.h"
#include "print/list_columns.h"
#include "print/list_definitions.h"
#include "print/list_report.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/output/file_ops.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/contact_desk.h"
#include "tests/support/printer_env.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/records/build_table.h"

namespace hal {
namespace {

using testing::ContactDesk;

// Exercises the list builder on three levels: the column and heading functions alone, the report
// writer sending sixty records through a print job, and the whole menu run by queued keys. Each
// menu test queues keys first and then starts the lister, which runs until it ends or waits for a
// key that is not there; at that point the test reads the screen, queues more and continues. The
// contact desk holds the runtime state that both sides share, such as memory variables, work areas
// and switches. Output is judged by reading the written files back and splitting them into lines.
ListField Field(const char* name, int width, const char* caption = "") {
  // An empty caption starts with its NUL, so the name stands in for it: Field("A", 30) is headed
  // "A".
  return ListField{name, caption[0] ? caption : name, "C", width};
}

std::string Slurp(const std::string& file) {
  // Binary mode keeps "\r\n" and "\f" as they were written, which the line and page checks depend
  // on. A file that cannot be opened reads as an empty text.
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at "\r\n" only, and the breaks are not part of the lines. A text that ends in a break
// gives one more, empty line: "a\r\n" becomes "a" and "".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  // The test is <= so that a break at the very end still yields its empty last line; the missing
  // next break then ends the loop.
  while (at <= text.size()) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

// Each column taken costs its width and one blank. At 78, A uses 31 and B would need 50 more, so B
// is left out; C still fits, which makes 31 + 6 = 37. At 200 all three go in: 31 + 51 + 6 = 88.
TEST(ListColumns, AColumnThatDoesNotFitIsSkippedAndLaterOnesTried) {
  const std::vector<ListField> columns = {Field("A", 30), Field("B", 50), Field("C", 5)};
  const std::vector<std::string> cells = {std::string(30, 'a'), std::string(50, 'b'), std::string(5, 'c')};
  EXPECT_EQ(FitColumns(cells, columns, 1, 78), std::string(30, 'a') + " " + std::string(5, 'c') + " ");
  EXPECT_EQ(FitColumns(cells, columns, 1, 200).size(), 88u);
}

// The page text is 9 characters, so on a line of 80 it starts at 80 - 9 = 71. At a width of 10 the
// 13 characters of the date and the 9 of the page do not fit; both are still written whole, with
// no blank between them.
TEST(ListColumns, HeadingLineIsAsLongAsTheLine) {
  const std::string date = ListDateText(DayNumber(1991, 3, 5));
  EXPECT_EQ(date, "March 5, 1991");
  const std::string line = ListHeadingLine(date, 1, 80);
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(71), "Page #  1");
  EXPECT_EQ(ListHeadingLine(date, 12, 10), "March 5, 1991Page # 12");
}

// Toggle answers true when it adds the field and false when it takes it out. The count includes a
// blank after each column, so two columns of 15 make 2 * (15 + 1) = 32.
TEST(ListColumns, SelectionTogglesAndRebuilds) {
  const std::vector<ListField> fields = {Field("ACCT", 7, "Acct Num"), Field("LAST", 15, "Last Name"),
                                         Field("FIRST", 15, "First Name")};
  ListSelection selection;
  EXPECT_TRUE(selection.Toggle(fields[1]));
  EXPECT_TRUE(selection.Toggle(fields[2]));
  EXPECT_EQ(selection.FieldList(), "LAST,FIRST,");
  EXPECT_EQ(selection.DescList(), "Last Name,First Name,");
  EXPECT_EQ(selection.CharCount(), 32u);
  EXPECT_FALSE(selection.Toggle(fields[1]));
  EXPECT_EQ(selection.FieldList(), "FIRST,");
  EXPECT_EQ(selection.CharCount(), 16u);

  // Blanks around the stored text do not matter, and the rebuilt list replaces the selection:
  // FIRST, chosen before, is gone.
  EXPECT_TRUE(selection.Rebuild(" ACCT,LAST, ", fields));
  EXPECT_EQ(selection.FieldList(), "ACCT,LAST,");
  EXPECT_EQ(selection.columns()[0].width, 8);  // the caption is wider than the field
  // Rebuilding stops at the first unknown name and keeps what came before it, so ACCT stays and
  // LAST, though valid, is never reached.
  EXPECT_FALSE(selection.Rebuild("ACCT,NOSUCH,LAST,", fields));
  EXPECT_EQ(selection.FieldList(), "ACCT,");
  EXPECT_FALSE(selection.Rebuild("", fields));
}

// The cell width rules, not the number's own: 42 with a width of 5 gets six blanks in a cell of 8.
// Text longer than its cell loses its end.
TEST(ListColumns, NumbersRightAlignedOthersPaddedOrCut) {
  EXPECT_EQ(ListCell(Value::Number(42, 5, 0), 8), "      42");
  EXPECT_EQ(ListCell(Value::Chars("Smith"), 3), "Smi");
  EXPECT_EQ(ListCell(Value::Logical(true), 4), ".T. ");
}

// Sixty records are more than one page holds, and the odd numbers are in Boston, so a query on the
// city must find 30. One column is selected, which puts the name at the start of each record line.
class ListReportTest : public ::testing::Test {
 protected:
  ListReportTest() {
    for (int i = 1; i <= 60; ++i) {
      char last[16];
      std::snprintf(last, sizeof last, "Name%02d", i);
      desk.Add({{"LAST", last}, {"BCITY", i % 2 ? "Boston" : "Austin"}});
    }
    selection.Toggle(Field("LAST", 15, "Last Name"));
  }
  // Writes the list to OUT.TXT; returns its lines.
  std::vector<std::string> Write(const ListSettings& settings, const ListRecords& records = {}) {
    // The writer returns its error text, empty when all went well, and the test reads it from the
    // fixture afterwards. The last argument is false for a file; the printer test passes true.
    RunPrint(desk.rt, PrintTarget{"OUT.TXT"}, [&](PrintJob& job) {
      fault = WriteListReport(desk.rt, desk.contacts(), job, selection, settings, records, false);
    });
    return Lines(Slurp("OUT.TXT"));
  }
  // Searching backwards from position 0 can match only at the start of a line. The caption line
  // begins with "Last Name", so a count of "Name" takes in records alone.
  size_t Count(const std::vector<std::string>& lines, std::string_view prefix) {
    size_t n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  ContactDesk desk;
  ListSelection selection;
  std::string fault;
};

// A limit of 10 ends the list before the sixty records do. With 100 the limit is out of the way,
// so the 30 lines that remain are the work of the query alone.
TEST_F(ListReportTest, MaximumRecordsAndTheQuery) {
  ListSettings settings;
  settings.max_records = 10;
  EXPECT_EQ(Count(Write(settings), "Name"), 10u);
  // The condition is handed over by address, so it has to live until the list is written.
  GuardedCondition bostons(desk.rt, "(BCITY=\"Boston\")");
  settings.max_records = 100;
  EXPECT_EQ(Count(Write(settings, {&bostons, nullptr}), "Name"), 30u);
  EXPECT_EQ(fault, "");
}

TEST_F(ListReportTest, FiftySixRecordsAPageEachHeadedAfterTwoEmptyLines) {
  ListSettings settings;
  settings.max_records = 100;
  const std::vector<std::string> lines = Write(settings);
  // The file begins with its line break; then two empty lines, the heading.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3].substr(lines[3].size() - 9), "Page #  1");
  EXPECT_EQ(lines[4], std::string(78, '-'));
  EXPECT_EQ(lines[5].substr(0, 9), "Last Name");
  EXPECT_EQ(lines[7].substr(0, 6), "Name01");
  EXPECT_EQ(lines[7 + 55].substr(0, 6), "Name56");
  EXPECT_EQ(lines[7 + 56], "");
  EXPECT_EQ(lines[7 + 57], "");
  EXPECT_EQ(lines[7 + 58].substr(lines[7 + 58].size() - 9), "Page #  2");
  EXPECT_EQ(lines[7 + 62].substr(0, 6), "Name57");
}

TEST_F(ListReportTest, ThePrinterGetsAFormFeedBetweenPagesAndAtTheEnd) {
  testing::PrinterEnv ports(desk.rt.printer());
  // The port leads to a file in the test's own directory, so what the printer would get can be
  // read back.
  ports.Map("LPT1", "file:" + desk.cwd.path() + "/lpt1.prn");
  desk.rt.memvars().Assign("_SUPERPRN", Value::Chars("LPT1"));
  ListSettings settings;
  settings.max_records = 100;
  // A target without a file name means the printer, here the port named in _SUPERPRN.
  RunPrint(desk.rt, PrintTarget{}, [&](PrintJob& job) {
    fault = WriteListReport(desk.rt, desk.contacts(), job, selection, settings, {}, true);
  });
  const std::string printed = Slurp("lpt1.prn");
  // Sixty records fill two pages: one form feed parts them and one ends the last page.
  ASSERT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2) << printed;
  const size_t feed = printed.find('\f');
  EXPECT_NE(printed.rfind("Name56", feed), std::string::npos);
  // The first Name57 in the whole text is also the first one after the form feed, so none was
  // printed on page one.
  EXPECT_EQ(printed.find("Name57"), printed.find("Name57", feed));
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_EQ(printed.find("\r\n\r\n\r\n"), std::string::npos);  // no empty lines before the headings
}

// A query that faults must not pass for one that matches: no record is listed, and the error text
// reaches the caller.
TEST_F(ListReportTest, AFaultingQueryStopsTheList) {
  GuardedCondition bad(desk.rt, "TAKEOUT(LAST,\",\",1)");
  ListSettings settings;
  settings.max_records = 100;
  EXPECT_EQ(Count(Write(settings, {&bad, nullptr}), "Name"), 0u);
  EXPECT_NE(fault, "");
}

// The records are added with A2 before A1, so a list that shows A1 first follows the account order
// and not the order of entry.
class ListerTest : public ::testing::Test {
 protected:
  ListerTest() {
    desk.Add({{"ACCT", "A2"}, {"LAST", "Smith"}});
    desk.Add({{"ACCT", "A1"}, {"LAST", "Adams"}});
    desk.contacts().GoTop();
  }
  ScreenHarness& keys() { return desk.harness; }
  bool Shows(std::string_view text) { return keys().Shows(text); }
  void Start() {
    // Both variables are looked up when the lister runs and are used without a null check, so the
    // contact desk has to define them beforehand.
    keys().Start([&] { RunLister(desk.rt, {*desk.rt.memvars().Find("FLDSX"), *desk.rt.memvars().Find("DESX"), {}}); });
  }
  // Pick Acct Num (1) and Last Name (8), then F10.
  void PickAcctAndLast() {
    keys().Type("P").Key("Enter");
    // The picker starts on field 1, so seven steps down lead to field 8.
    for (int i = 0; i < 7; ++i) keys().Key("Down");
    keys().Key("Enter").Key("F10");
  }
  // Output to a text file, all records, the settings as they start.
  void ToTextFile(std::string_view name) {
    // In turn: output, to a text file, all records, PgDn to accept the settings, yes to printing
    // now, then the file name.
    keys().Type("O").Type("T").Type("A").Key("PgDn").Type("Y").Type(name).Key("Enter");
  }

  ContactDesk desk;
};

TEST_F(ListerTest, TheTwoColumnsToATextFile) {
  PickAcctAndLast();
  ToTextFile("report");
  Start();
  EXPECT_TRUE(Shows("File will be sent to disk as REPORT.TXT")) << keys().Screen();
  keys().Key("Esc");  // one key at a time: the report takes keys typed ahead
  keys().Continue();
  keys().Type("Q");
  keys().Continue();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  const std::vector<std::string> lines = Lines(Slurp("REPORT.TXT"));
  // Three empty lines, the heading, the rule, the captions, one line below them and the two
  // records make nine. The name was typed without an extension and gets .TXT.
  ASSERT_EQ(lines.size(), 9u) << Slurp("REPORT.TXT");
  EXPECT_EQ(lines[3].rfind("March 9, 2026", 0), 0u);
  EXPECT_EQ(lines[3].substr(lines[3].size() - 9), "Page #  1");
  EXPECT_EQ(lines[5], "Acct Num Last Name       ");
  // The account column is 8 wide for its caption although the field is 7; with the 15 of the name
  // and a blank after each, the line has 25 characters.
  EXPECT_EQ(lines[7], "A1       Adams           ");
  EXPECT_EQ(lines[8], "A2       Smith           ");
  EXPECT_FALSE(desk.rt.switches().exact);
}

// The query comes from the variable QUERY_EXP, and answering NO to changing it uses it as it
// stands. A name typed with its own extension keeps it: "adams.lst" is written as ADAMS.LST.
TEST_F(ListerTest, QueryMatchesOnlyAndAQueryThatDoesNotFitIsRefused) {
  desk.rt.memvars().Assign("QUERY_EXP", Value::Chars("(LAST=\"Adams\")"));
  PickAcctAndLast();
  keys().Type("O").Type("T").Type("Q");
  keys().Key("Right").Key("Enter");  // Modify current Query ? NO
  keys().Key("PgDn").Type("Y").Type("adams.lst").Key("Enter");
  Start();
  keys().Type("Q");
  keys().Continue();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  const std::string list = Slurp("ADAMS.LST");
  EXPECT_NE(list.find("A1       Adams"), std::string::npos) << list;
  EXPECT_EQ(list.find("Smith"), std::string::npos) << list;

  // An expression that gives a text cannot choose records, so the lister refuses it with a message
  // and stays in its menu.
  desk.rt.memvars().Assign("QUERY_EXP", Value::Chars("LAST"));  // a text, not a condition
  PickAcctAndLast();
  keys().Type("O").Type("T").Type("Q").Key("Right").Key("Enter");
  Start();
  EXPECT_TRUE(Shows("That query doesn't seem to match this database")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  keys().Continue();
  EXPECT_TRUE(keys().finished());
}

TEST_F(ListerTest, AnExistingFileIsReplacedOnlyAfterAskingAndTheProgramsFilesNever) {
  { std::ofstream("KEEP.TXT") << "mine"; }
  PickAcctAndLast();
  ToTextFile("keep.txt");
  Start();
  EXPECT_TRUE(Shows("exists, and will be overwritten")) << keys().Screen();
  keys().Key("Right").Key("Enter");  // NO
  // NO has led back to the menu, so the helper can begin again at the output choice. This name
  // belongs to the contact table, for which no overwriting is offered.
  ToTextFile("name.dbf");
  keys().Continue();
  EXPECT_TRUE(Shows("is a file of this program")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  keys().Continue();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Slurp("KEEP.TXT"), "mine");
  // The refusal must also leave the table open for the rest of the program.
  EXPECT_TRUE(desk.contacts().used());
}

TEST_F(ListerTest, ScreenOutputShowsTheListAndLeavesNoFile) {
  // Another user's screen file in the same directory is not touched.
  { std::ofstream("_ZERVO_.DED") << "theirs"; }
  PickAcctAndLast();
  keys().Type("O").Type("S").Type("A").Type("Y");
  Start();
  EXPECT_TRUE(Shows("Adams")) << keys().Screen();
  EXPECT_TRUE(Shows("Page #")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  keys().Continue();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Slurp("_ZERVO_.DED"), "theirs");
  // This file would match the pattern below as well, so it is removed first; whatever is still
  // found would be left over from the screen output.
  std::remove("_ZERVO_.DED");
  EXPECT_FALSE(FileExists("_ZERVO_*.DED"));
}

TEST_F(ListerTest, StoredDefinitionsSavedRestoredAndTooLongRefused) {
  PickAcctAndLast();
  keys().Type("S").Type("two columns").Key("Enter");
  // Picking is opened and left with nothing chosen, so the list restored next can only come from
  // the stored definition.
  keys().Type("P").Key("F10");  // an empty selection
  keys().Type("R").Key("Enter");
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  WorkArea& area = desk.rt.work_areas().area(9);
  ASSERT_TRUE(area.Use("PLIST.DBF"));
  ASSERT_EQ(area.LastRec(), 1u);
  // The stored list keeps its closing comma, the form in which the selection gives it and the
  // rebuild reads it. The description was typed in lower case and is stored in capitals.
  EXPECT_EQ(std::string(TrimTrailingBlanks(area.GetField("LIST").text())), "ACCT,LAST,");
  EXPECT_EQ(std::string(TrimTrailingBlanks(area.GetField("DESC").text())), "TWO COLUMNS");
  // A marked definition is not offered; one naming a missing field is refused.
  ASSERT_TRUE(area.changes().AppendRecordWith({{"DESC", Value::Chars("BAD")}, {"LIST", Value::Chars("ACCT,NOSUCH,")}}));
  ASSERT_TRUE(area.changes().AppendRecordWith({{"DESC", Value::Chars("GONE")}, {"LIST", Value::Chars("LAST,")}}));
  // Appending makes the new record current, so the mark falls on GONE.
  area.changes().Delete();
  area.Close();

  keys().Type("R");
  Start();
  EXPECT_TRUE(Shows("TWO COLUMNS")) << keys().Screen();
  EXPECT_TRUE(Shows("BAD"));
  EXPECT_FALSE(Shows("GONE"));
  // One step down goes from TWO COLUMNS to BAD. Its rebuild stops at NOSUCH, which is why ACCT
  // alone remains selected further on.
  keys().Key("Down").Key("Enter");
  keys().Continue();
  EXPECT_TRUE(Shows(kInvalidList)) << keys().Screen();
  keys().Key("Esc").Type("N");  // no more tries: ACCT stays selected
  keys().Continue();
  EXPECT_TRUE(Shows("Acct Num,")) << keys().Screen();

  keys().Key("Esc").Type("Q");
  keys().Continue();
  EXPECT_TRUE(keys().finished());
}

TEST(Lister, AListTooLongToStoreIsRefused) {
  ContactDesk desk;
  std::string structure;
  // Each name has 10 characters and takes a comma, so twenty of them make a list of 20 * 11 = 220
  // characters.
  for (int i = 1; i <= 20; ++i) structure += "LONGFIELD" + std::string(1, static_cast<char>('A' + i - 1)) + ",C,5:";
  desk.rt.work_areas().Select(5);
  ASSERT_TRUE(ui::CreateTableFromFieldList(desk.rt, "WIDE.DBF", Value::Chars(structure)));
  ASSERT_TRUE(desk.rt.work_areas().current().Use("WIDE.DBF"));
  desk.harness.Type("P");
  for (int i = 0; i < 20; ++i) desk.harness.Key("Enter").Key("Down");
  desk.harness.Key("F10").Type("S");
  // Started without field lists, the lister offers the fields of the table open in the current
  // work area.
  desk.harness.Start([&] { RunLister(desk.rt); });
  EXPECT_NE(desk.harness.Screen().find("This list is too long to be stored"), std::string::npos)
      << desk.harness.Screen();
  desk.harness.Key("Esc").Type("Q");
  desk.harness.Continue();
  EXPECT_TRUE(desk.harness.finished());
  // The length is checked before the table of definitions is made, so a refusal leaves no file
  // behind.
  EXPECT_FALSE(FileExists("PLIST.DBF"));
}

// Esc at each prompt of an output, a save, a restore and the port chooser
// gives up that step alone: the menu comes back, nothing is written.
TEST_F(ListerTest, EscAtEveryPromptGoesBackToTheMenu) {
  // The cases share one desk, so each must end the lister with Q and leave no files for the next.
  // The selection begins empty in each run; otherwise picking the same two columns again would
  // take them out.
  const struct {
    const char* what;
    std::vector<std::string_view> keys;  // after the two columns are picked
  } cases[] = {
      {"send to", {"O", "Esc"}},
      {"record selection counts as all, then the settings", {"O", "T", "Esc", "Esc"}},
      {"the settings", {"O", "T", "A", "Esc"}},
      {"print now", {"O", "T", "A", "PgDn", "Esc"}},
      {"the file name", {"O", "T", "A", "PgDn", "Y", "Esc"}},
      {"the query builder, then the settings for all", {"O", "T", "Q", "Esc", "Esc"}},
      {"tagging", {"O", "S", "T", "Esc", "Esc"}},
      {"the description to save", {"S", "Esc"}},
      {"no stored lists", {"R", "Esc"}},
      {"the field picker", {"M", "Esc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PickAcctAndLast();
    for (std::string_view key : c.keys) {
      // A single character is typed as text; anything longer is the name of a key.
      if (key.size() == 1) {
        keys().Type(key);
      } else {
        keys().Key(key);
      }
    }
    Start();
    // Not finished means that the lister is waiting for a key, and the checks below show that it
    // waits in its menu with both columns still selected.
    ASSERT_FALSE(keys().finished());
    EXPECT_TRUE(Shows("[Ad-Hoc Report Builder]")) << keys().Screen();
    EXPECT_TRUE(Shows("Acct Num,Last Name,")) << keys().Screen();
    keys().Type("Q");
    keys().Continue();
    ASSERT_TRUE(keys().finished()) << keys().Screen();
    EXPECT_FALSE(FileExists("*.TXT"));
    EXPECT_FALSE(FileExists("_ZERVO_*.DED"));
    if (FileExists("PLIST.DBF")) {  // made before the description is asked
      WorkArea& area = desk.rt.work_areas().area(9);
      ASSERT_TRUE(area.Use("PLIST.DBF"));
      EXPECT_EQ(area.LastRec(), 0u);
      area.Close();
      // The case of no stored lists comes later and needs this table to be gone.
      std::remove("PLIST.DBF");
    }
  }
}

TEST_F(ListerTest, F10IsGivenBackAsItWasFound) {
  // The picker uses F10 for itself, so a binding made beforehand shows whether the old handler is
  // put back.
  ui::BindKeyToCtrlW(desk.rt, key::kF10);
  keys().Type("P").Key("F10").Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  ASSERT_TRUE(desk.rt.console().keyboard().HasHotKey(key::kF10));
  // Emptied first, so that the count below covers only what the handler puts in.
  desk.rt.console().keyboard().ClearQueue();
  desk.rt.console().keyboard().HotKey(key::kF10)(desk.rt, {});
  EXPECT_EQ(desk.rt.console().keyboard().queued(), 1u);  // Ctrl-W, not Esc
}

}  // namespace
}  // namespace hal
