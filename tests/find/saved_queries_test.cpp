// Saved queries in QUERIES.DBF: saving (created on first use, Overwrite ?,
// one entry per table and description), restoring (this table's queries
// only, sorted, only when they fit), deleting through the purge dialog, and
// stored queries marked deleted but not packed counting as gone.
#include "find/saved_queries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "find/query_builder.h"
#include "runtime/core/ascii_text.h"
#include "runtime/output/file_ops.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/contact_desk.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "ui/records/build_table.h"

namespace hal {
namespace {

using testing::ContactDesk;

// One row of QUERIES.DBF for Store to write. The deleted mark comes last and defaults to false, so
// a test names it only for a marked row.
struct Stored {
  std::string dbf, des, query;
  bool deleted = false;
};

class SavedQueriesTest : public ::testing::Test {
 protected:
  // Queries are restored against this open contact table, so a stored query fits only if it uses
  // fields such as LAST and BCITY.
  SavedQueriesTest() { desk.Add({{"LAST", "Smith"}, {"BCITY", "Boston"}}); }

  ScreenHarness& keys() { return desk.harness; }
  bool Shows(std::string_view text) { return keys().Shows(text); }

  // Writes `rows` into QUERIES.DBF (created when missing) from area 9.
  void Store(const std::vector<Stored>& rows) {
    // Working in area 9 leaves the contact table open in its own area, and selecting the home area
    // again at the end lets the tests check that the code under test does the same. The function
    // returns void because the ASSERT macros leave it with a plain return.
    WorkAreas& areas = desk.rt.work_areas();
    const int home = areas.current_number();
    areas.Select(9);
    if (!FileExists(kQueriesFile)) {
      ASSERT_TRUE(ui::CreateTableFromFieldList(desk.rt, "QUERIES.DBF", Value::Chars(kQueriesStructure)));
    }
    WorkArea& area = areas.current();
    ASSERT_TRUE(area.Use("QUERIES.DBF"));
    for (const Stored& row : rows) {
      ASSERT_TRUE(area.changes().AppendRecordWith(
          {{"DBF", Value::Chars(row.dbf)}, {"DES", Value::Chars(row.des)}, {"FQUERY", Value::Chars(row.query)}}));
      // Delete acts on the current record, the one just appended, so it must come before the next
      // row is added.
      if (row.deleted) area.changes().Delete();
    }
    area.Close();
    areas.Select(home);
  }

  // The stored rows, in file order, as "DBF|DES|FQUERY|*" (the mark last).
  std::vector<std::string> Rows() {
    // Marked rows are listed too, with "|*" at the end, so a test can tell a row that is only
    // marked from one that was packed away. A file that cannot be opened gives an empty list, the
    // same as a file without rows.
    WorkAreas& areas = desk.rt.work_areas();
    const int home = areas.current_number();
    areas.Select(9);
    WorkArea& area = areas.current();
    std::vector<std::string> out;
    if (area.Use("QUERIES.DBF")) {
      for (area.GoTop(); !area.eof(); area.Skip(1)) {
        auto text = [&](const char* f) { return std::string(TrimBlanks(area.GetField(f).text())); };
        out.push_back(text("DBF") + "|" + text("DES") + "|" + text("FQUERY") + (area.cursor().deleted() ? "|*" : ""));
      }
      area.Close();
    }
    areas.Select(home);
    return out;
  }

  void Save(std::string_view alias, std::string_view query) {
    // The lambda owns copies of both texts. The program may still be waiting at a prompt when Save
    // returns, and a string_view could by then refer to text that is gone.
    keys().Start([this, alias = std::string(alias), query = std::string(query)] { SaveQuery(desk.rt, alias, query); });
  }
  // A member and not a return value, because RestoreQuery may finish only after the test has sent
  // more keys and called Continue(). It is nullopt when no query was restored.
  std::optional<std::string> restored;
  void Restore(std::string_view alias) {
    keys().Start([this, alias = std::string(alias)] { restored = RestoreQuery(desk.rt, alias); });
  }

  ContactDesk desk;
};

TEST_F(SavedQueriesTest, SaveCreatesTheTableAndRestoreBringsTheTextBack) {
  // The answer is queued before Save starts, so the whole dialog runs through without stopping.
  // The description is stored in capitals, while the query text keeps its case.
  keys().Type("boston folks").Key("Enter");
  Save("NAME", "(UPPER(BCITY)=UPPER(\"boston\"))");
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"NAME|BOSTON FOLKS|(UPPER(BCITY)=UPPER(\"boston\"))"}));
  EXPECT_EQ(desk.rt.work_areas().current_number(), 1);

  // The list has one entry and the bar is already on it, so Enter alone takes it.
  keys().Key("Enter");
  Restore("NAME");
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(restored, "(UPPER(BCITY)=UPPER(\"boston\"))");
  EXPECT_EQ(desk.rt.work_areas().current_number(), 1);
}

TEST_F(SavedQueriesTest, AnEmptyDescriptionCancels) {
  // Enter on the untouched description field leaves it empty, and no row may be written.
  keys().Key("Enter");
  Save("NAME", "(LAST=\"Smith\")");
  ASSERT_TRUE(keys().finished());
  EXPECT_TRUE(Rows().empty());
}

TEST_F(SavedQueriesTest, OverwriteIsAskedForTheSameTableOnly) {
  Store({{"NAME", "MINE", "(LAST=\"Old\")"}});
  keys().Type("mine").Key("Enter");
  Save("NAME", "(LAST=\"New\")");
  EXPECT_TRUE(Shows("Overwrite ?")) << keys().Screen();
  // The question opens on YES, so NO needs a Right first, while the second round accepts YES with
  // a plain Enter.
  keys().Key("Right").Key("Enter");  // NO
  keys().Continue();
  ASSERT_TRUE(keys().finished());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"NAME|MINE|(LAST=\"Old\")"}));

  keys().Type("mine").Key("Enter").Key("Enter");  // YES
  Save("NAME", "(LAST=\"New\")");
  ASSERT_TRUE(keys().finished());
  keys().Type("mine").Key("Enter");
  Save("TODO", "(DONE)");
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"NAME|MINE|(LAST=\"New\")", "TODO|MINE|(DONE)"}));
}

TEST_F(SavedQueriesTest, ASaveThatCannotBeWrittenSaysSoAndKeepsWhatIsStored) {
  Store({{"NAME", "MINE", "(LAST=\"Old\")"}});
  {
    // The limit equals the present file size, so appending any record fails. The braces confine it
    // to the save itself; the message is still on screen afterwards because the program is waiting
    // for a key.
    testing::FileSizeLimit full(std::filesystem::file_size("QUERIES.DBF"));  // no room for a record
    keys().Type("yours").Key("Enter");
    Save("NAME", "(LAST=\"New\")");
  }
  EXPECT_TRUE(Shows("The query was not saved:")) << keys().Screen();
  keys().Key("Enter");
  keys().Continue();
  ASSERT_TRUE(keys().finished());
  EXPECT_EQ(desk.rt.work_areas().current_number(), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"NAME|MINE|(LAST=\"Old\")"}));
}

TEST_F(SavedQueriesTest, RestoreReadsAFileTheUserMayNotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  Store({{"NAME", "SHARED", "(LAST=\"Smith\")"}});
  // The mode changes only after Store has written the row. Restoring must then manage with a file
  // that can be opened for reading only.
  ASSERT_EQ(::chmod("QUERIES.DBF", 0444), 0);
  keys().Key("Enter");
  Restore("NAME");
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(restored, "(LAST=\"Smith\")");
}

TEST_F(SavedQueriesTest, AMarkedEntryIsNeitherOverwrittenNorOffered) {
  Store({{"NAME", "GONE", "(LAST=\"Old\")", true}});
  keys().Type("gone").Key("Enter");
  Save("NAME", "(LAST=\"New\")");  // no question: the marked entry does not count
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  // The marked row stays as it was and the new one is appended after it; saving neither reuses nor
  // removes marked rows.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"NAME|GONE|(LAST=\"Old\")|*", "NAME|GONE|(LAST=\"New\")"}));

  keys().Key("Down").Key("Enter");  // a second line, if there were one
  Restore("NAME");
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(restored, "(LAST=\"New\")");
}

TEST_F(SavedQueriesTest, RestoreOffersThisTablesQueriesSorted) {
  // ZEBRA is stored ahead of APPLE, so only sorting can put APPLE first. " name " must still match
  // NAME, which requires ignoring case and surrounding blanks. MANGO belongs to another table and
  // BANANA is marked, so neither is offered.
  Store({{"NAME", "ZEBRA", "(LAST=\"Z\")"},
         {"TODO", "MANGO", "(DONE)"},
         {" name ", "APPLE", "(LAST=\"A\")"},
         {"NAME", "BANANA", "(LAST=\"B\")", true}});
  Restore("NAME");
  ASSERT_FALSE(keys().finished());
  EXPECT_TRUE(Shows("[Select Query]")) << keys().Screen();
  const std::string screen = keys().Screen();
  const size_t apple = screen.find("APPLE"), zebra = screen.find("ZEBRA");
  ASSERT_NE(apple, std::string::npos) << screen;
  ASSERT_NE(zebra, std::string::npos) << screen;
  // A smaller offset in the screen text means a line higher up.
  EXPECT_LT(apple, zebra);
  EXPECT_EQ(screen.find("MANGO"), std::string::npos);
  EXPECT_EQ(screen.find("BANANA"), std::string::npos);
  // One Down moves from APPLE to ZEBRA, so the text returned must be ZEBRA's query.
  keys().Key("Down").Key("Enter");
  keys().Continue();
  ASSERT_TRUE(keys().finished());
  EXPECT_EQ(restored, "(LAST=\"Z\")");

  keys().Key("Esc");
  Restore("NAME");
  ASSERT_TRUE(keys().finished());
  // The previous restore left ZEBRA's text here, so nullopt shows that Esc really returned
  // nothing.
  EXPECT_EQ(restored, std::nullopt);

  Restore("OTHER");
  EXPECT_TRUE(Shows("No stored queries match this database")) << keys().Screen();
  keys().Key("Esc");
  keys().Continue();
}

TEST_F(SavedQueriesTest, RestoreRefusesAQueryThatDoesNotFit) {
  // Two ways not to fit: the first query names a field the table lacks, and the second is a valid
  // expression but gives text where a condition must be true or false.
  Store({{"NAME", "OLD FIELD", "(NOFIELD=\"X\")"}, {"NAME", "TEXT", "LAST"}});
  for (int line : {1, 2}) {
    if (line == 2) keys().Key("Down");
    keys().Key("Enter");
    Restore("NAME");
    EXPECT_TRUE(Shows("That query doesn't seem to match this database")) << keys().Screen();
    keys().Key("Esc");
    keys().Continue();
    ASSERT_TRUE(keys().finished());
    EXPECT_EQ(restored, std::nullopt);
  }
}

TEST_F(SavedQueriesTest, MissingFileMessages) {
  // No test step has created QUERIES.DBF, and neither call may create it: the delete still reports
  // it missing after the restore. The two dialogs word their messages differently.
  Restore("NAME");
  EXPECT_TRUE(Shows("No saved queries found in this directory- (file QUERIES.DBF)")) << keys().Screen();
  keys().Key("Esc");
  keys().Continue();
  keys().Start([&] { DeleteStoredQueries(desk.rt); });
  EXPECT_TRUE(Shows("No QUERIES.DBF found.")) << keys().Screen();
  keys().Key("Esc");
  keys().Continue();
  EXPECT_TRUE(keys().finished());
}

TEST_F(SavedQueriesTest, DeleteTagsMarksAndPacks) {
  Store({{"NAME", "KEEP", "(LAST=\"K\")"}, {"NAME", "DROP", "(LAST=\"D\")"}});
  // The list here is in file order, unlike the sorted one for restoring: KEEP is first and DROP
  // second, though DROP would sort first. Space tags the entry and Esc ends the tagging.
  keys().Key("Down").Type(" ").Key("Esc");  // tag the second entry
  keys().Type("Y").Type("Y");               // delete now, and remove for good
  keys().Start([&] { DeleteStoredQueries(desk.rt); });
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  // A row that was only marked would still be listed with "|*", so its absence shows that the
  // table was packed.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"NAME|KEEP|(LAST=\"K\")"}));
  EXPECT_EQ(desk.rt.work_areas().current_number(), 1);
}

TEST_F(SavedQueriesTest, OtherToolsReadTheSavedTable) {
  if (!testing::PythonHasModules("dbfread")) GTEST_SKIP() << "/usr/bin/python3 lacks the dbfread module";
  keys().Type("quote test").Key("Enter");
  // The query holds both kinds of quote, which must reach the file unchanged.
  Save("NAME", "(COMPANY='Say \"Hi\" Inc')");
  ASSERT_TRUE(keys().finished());
  std::string out;
  // Runs in the test's own directory because the script opens QUERIES.DBF by its bare name. The
  // collected output is printed if the exit status is not 0.
  ASSERT_EQ(testing::RunPython(desk.cwd.path(),
                               "import dbfread\n"
                               "for r in dbfread.DBF('QUERIES.DBF', encoding='cp437'):\n"
                               "    print(r['DBF'].strip(), r['DES'].strip(), r['FQUERY'].strip(), sep='|')\n",
                               &out),
            0)
      << out;
  EXPECT_EQ(out, "NAME|QUOTE TEST|(COMPANY='Say \"Hi\" Inc')\n");
}

}  // namespace
}  // namespace hal
