// The whole program on a headless console over real files: the message for
// a directory without data, a fresh installation (indexes built, empty
// record screen), only one index missing, a small table walked, deleted and
// recalled, and a damaged table refused without being touched.
#include "app/contact_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/contact_tables.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "contacts/installation.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/index/index_file.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/temp_dir.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::TempCwd;

// Keeps the texts of rows 8 and 16 each time the console shows the screen,
// where the index building reports its progress.
class ProgressCamera : public HeadlessBackend {
 public:
  explicit ProgressCamera(Runtime& rt) : HeadlessBackend(rt) {}
  // Called each time the console shows its screen, so even a progress line that is soon
  // overwritten gets recorded.
  void Present(const ScreenBuffer& screen) override {
    Keep(&row8, screen.RowText(8));
    Keep(&row16, screen.RowText(16));
  }
  std::vector<std::string> row8, row16;

 private:
  // Trims the row at both ends and records it when it is a progress text that differs from the
  // last one recorded. A line shown twice in a row is kept once, and a blank row in between does
  // not make it count again.
  static void Keep(std::vector<std::string>* seen, std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    size_t first = row.find_first_not_of(' ');
    row = first == std::string::npos ? "" : row.substr(first);
    // Other texts on these rows are ignored. Blank rows get past this test but are stopped by the
    // next.
    if (!row.empty() && row.find("Creating") == std::string::npos && row.find("We need") == std::string::npos) return;
    if (!row.empty() && (seen->empty() || seen->back() != row)) seen->push_back(row);
  }
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() { rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000)); }

  // An empty string means success. The fixture's constructor leaves this out because one test
  // needs a directory without data.
  void Install() { ASSERT_EQ(PrepareDataDirectory(cwd.path()), ""); }

  // Adds contacts (last, first) to NAME.DBF with a run time of its own.
  void AddContacts(const std::vector<std::pair<std::string, std::string>>& names) {
    // A separate run time keeps the tables of `rt` closed, as the program expects to open them
    // itself.
    Runtime other;
    WorkArea& area = other.work_areas().area(1);
    // Opened without naming any index, so call this before the program first builds them; the new
    // records take their numbers from the order of the list.
    ASSERT_TRUE(area.Use("NAME.DBF"));
    for (const auto& [last, first] : names) {
      ASSERT_TRUE(area.changes().AppendRecordWith({{"LAST", Value::Chars(last)}, {"FIRST", Value::Chars(first)}}));
    }
    area.Close();
  }

  // Runs the program until it ends (true) or waits for a key it was not given.
  bool RunProgram() {
    // Each call starts the program from its splash again, even if the last run was left waiting
    // for a key. `result` changes only when the program returns.
    return harness.Run([&] { result = RunContactManager(rt, commands); });
  }

  // Declared first so that it is destroyed last: the harness and the run time are gone before the
  // directory is.
  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  RecordCommands commands;
  // Starts as a failure, so a test expecting a normal end cannot pass on a value that was never
  // set.
  ProgramResult result{ProgramOutcome::kFault, -1};
};

TEST_F(ProgramTest, WithoutDataFilesTheMessageShowsAndNothingIsCreated) {
  ASSERT_TRUE(RunProgram());
  EXPECT_EQ(result.outcome, ProgramOutcome::kDataFilesMissing);
  EXPECT_NE(result.status, 0);
  for (int row : {10, 16}) {
    const std::string line = harness.TrimmedLine(row);
    const size_t text = line.find_first_not_of(' ');
    ASSERT_NE(text, std::string::npos) << row;
    // Row 10 holds 48 characters, so it starts at (80 - 48) / 2 = 16. Row 16 holds 53, and 13.5 is
    // cut to 13. The two substr calls below use the same columns.
    EXPECT_EQ(text, (80 - (line.size() - text)) / 2) << row;  // centred
  }
  EXPECT_EQ(harness.TrimmedLine(10).substr(16), "System cannot find the necessary database files.");
  EXPECT_EQ(harness.TrimmedLine(16).substr(13), "subdirectory -- i.e., where you installed the system.");
  EXPECT_EQ(testing::ListDirectory(cwd.path()), "");
}

TEST_F(ProgramTest, MissingMemoFileCountsAsMissingData) {
  Install();
  std::filesystem::remove("NAME.DBT");
  ASSERT_TRUE(RunProgram());
  EXPECT_EQ(result.outcome, ProgramOutcome::kDataFilesMissing);
  // LNAME.NTX would be the first index built, so its absence shows that the program stopped before
  // any indexing.
  EXPECT_FALSE(TempCwd::Exists("LNAME.NTX"));
}

TEST_F(ProgramTest, FreshInstallationBuildsTheIndexesAndShowsAnEmptyRecordScreen) {
  Install();
  harness.Type("x");  // ends the splash like Enter
  // False here means the program is alive and waiting for a key on the record screen.
  ASSERT_FALSE(RunProgram());
  for (const ContactIndex& index : kContactIndexes) {
    SCOPED_TRACE(index.file);
    ASSERT_TRUE(TempCwd::Exists(index.file));
    EXPECT_EQ(IndexFile::Open(index.file)->key_expression(), index.key);
  }
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      0");
  // The date comes from the fixture's fixed clock, so it does not depend on the day the test runs.
  EXPECT_EQ(harness.Text(0, 71, 8), "03/09/26");
  EXPECT_EQ(harness.Text(2, 20, 7), "       ");
  EXPECT_EQ(harness.Text(22, 2, 4), "Next");
  EXPECT_EQ(rt.work_areas().current_number(), 1);
  EXPECT_EQ(rt.work_areas().area(1).indexes().order(), 1);
  EXPECT_EQ(rt.work_areas().area(1).indexes().index_count(), 3);
  EXPECT_EQ(rt.work_areas().area(2).indexes().index_count(), 1);
  EXPECT_EQ(rt.work_areas().area(2).alias(), "STATE");

  // XCOLOR belongs to the program and every command sees it.
  std::string xcolor;
  // Replaces the action of one command for the runs that follow. A missing or non-text variable is
  // turned into "", which fails the comparison below instead of crashing.
  commands.Bind("Key", [&](RecordContext& c) {
    const Value* v = c.rt.memvars().Find("XCOLOR");
    xcolor = v != nullptr && v->is_text() ? v->text() : "";
  });
  // "x" ends the splash of the new run and "K" picks the command just bound.
  harness.Type("x").Type("K");
  ASSERT_FALSE(RunProgram());
  EXPECT_EQ(xcolor, "W+/R");

  harness.Type("x").Key("Esc");
  ASSERT_TRUE(RunProgram());
  EXPECT_EQ(result.outcome, ProgramOutcome::kEnded);
  EXPECT_EQ(result.status, 0);
  // Twenty-five empty rows joined by 24 line ends: the program clears the screen when it ends.
  EXPECT_EQ(harness.Screen(), std::string(24, '\n'));
  EXPECT_FALSE(rt.work_areas().area(1).used());
  EXPECT_FALSE(rt.work_areas().area(2).used());
}

struct ProgressCase {
  const char* name;
  std::vector<std::string> remove;  // index files taken away before the run
  std::vector<std::string> row8;
  std::vector<std::string> row16;
  // Runs after the files in `remove` are gone, so one case can combine both.
  std::function<void()> spoil = nullptr;  // then done to the files
};

// Goes through a third name, because renaming straight onto an existing file would replace it and
// lose its contents.
void SwapFiles(const std::string& a, const std::string& b) {
  std::filesystem::rename(a, "swap.tmp");
  std::filesystem::rename(b, a);
  std::filesystem::rename("swap.tmp", b);
}

class IndexProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(IndexProgressTest, OnlyMissingIndexesAreBuiltWithTheirLines) {
  const ProgressCase& c = GetParam();
  TempCwd cwd;
  ASSERT_EQ(PrepareDataDirectory(cwd.path()), "");
  {
    // Builds all the indexes in a block of its own, so that this run time has let go of the files
    // before they are removed or spoiled.
    Runtime first;
    first.console().set_backend(std::make_unique<HeadlessBackend>(first));
    CreateMissingIndexes(first);
  }
  // Has to be read after the first build and before the files are touched, as it stands for the
  // untouched ACCT.NTX.
  const auto before = std::filesystem::last_write_time("ACCT.NTX");
  for (const std::string& f : c.remove) std::filesystem::remove(f);
  if (c.spoil) c.spoil();

  Runtime rt;
  auto owned = std::make_unique<ProgressCamera>(rt);
  // The console takes ownership of the backend, so this pointer is good only while `rt` keeps it.
  ProgressCamera* camera = owned.get();
  rt.console().set_backend(std::move(owned));
  CreateMissingIndexes(rt);
  EXPECT_EQ(camera->row8, c.row8);
  EXPECT_EQ(camera->row16, c.row16);
  for (const ContactIndex& index : kContactIndexes) EXPECT_TRUE(TempCwd::Exists(index.file)) << index.file;
  // Only where no rebuild of ACCT.NTX is expected must its write time stay the same. This also
  // leaves out the swapped case, where another file takes that name.
  if (std::find(c.row16.begin(), c.row16.end(), "Creating ACCT.NTX") == c.row16.end()) {
    EXPECT_EQ(std::filesystem::last_write_time("ACCT.NTX"), before);
  }
  EXPECT_FALSE(rt.work_areas().area(1).used());
  // Each one opens as it is now, on its own key.
  for (const ContactIndex& index : kContactIndexes) {
    EXPECT_EQ(IndexFile::Open(index.file)->key_expression(), index.key) << index.file;
  }
  // Opening the tables with their indexes lets CheckIndexes compare keys with records; an empty
  // string means they agree.
  OpenContactTables(rt);
  for (int area : {1, 2}) {
    rt.work_areas().Select(area);
    EXPECT_EQ(testing::CheckIndexes(rt, rt.work_areas().current()), "") << area;
  }
}

// Progress lines follow the order LNAME, COMPANY, ACCT, ST. In these cases the "We need" line on
// row 8 appears just when LNAME.NTX is among the files rebuilt. The swapped files are both sound
// indexes, but each carries the other's key, so both are built again while COMPANY.NTX is left
// alone.
INSTANTIATE_TEST_SUITE_P(
    Indexes, IndexProgressTest,
    ::testing::Values(
        ProgressCase{"OnlyCompany", {"COMPANY.NTX"}, {}, {"Creating COMPANY.NTX"}},
        ProgressCase{"NameAndState",
                     {"LNAME.NTX", "ST.NTX"},
                     {"We need to create the Index files. Please wait..."},
                     {"Creating LNAME.NTX", "Creating ST.NTX"}},
        ProgressCase{"None", {}, {}, {}},
        ProgressCase{"NameAndAccountSwapped",
                     {},
                     {"We need to create the Index files. Please wait..."},
                     {"Creating LNAME.NTX", "Creating ACCT.NTX"},
                     [] { SwapFiles("LNAME.NTX", "ACCT.NTX"); }},
        ProgressCase{"CompanyEmptied", {}, {}, {"Creating COMPANY.NTX"}, [] { TempCwd::WriteFile("COMPANY.NTX", ""); }},
        ProgressCase{"StateWithBadMagic",
                     {},
                     {},
                     {"Creating ST.NTX"},
                     [] {
                       std::string b = TempCwd::ReadFile("ST.NTX");
                       // The file keeps its length and all its other bytes; this one change is
                       // enough to have it rebuilt.
                       b[1] = 'x';
                       TempCwd::WriteFile("ST.NTX", b);
                     }},
        ProgressCase{"ContactAddedByAnotherProgram",
                     {},
                     {"We need to create the Index files. Please wait..."},
                     {"Creating LNAME.NTX", "Creating COMPANY.NTX", "Creating ACCT.NTX"},
                     [] {
                       // Appending through the table alone leaves the index files as they were.
                       // The three contact indexes then lack the new record and are rebuilt, while
                       // ST.NTX, which belongs to the other table, stays.
                       auto t = DbfTable::Open("NAME.DBF", {});
                       t->AppendRecord(t->BlankRecord());
                     }},
        ProgressCase{"All",
                     {"LNAME.NTX", "COMPANY.NTX", "ACCT.NTX", "ST.NTX"},
                     {"We need to create the Index files. Please wait..."},
                     {"Creating LNAME.NTX", "Creating COMPANY.NTX", "Creating ACCT.NTX", "Creating ST.NTX"}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, IndexFilesInOtherLetterCaseAreUsedNotRebuilt) {
  Install();
  {
    Runtime first;
    CreateMissingIndexes(first);
  }
  for (const char* f : {"LNAME.NTX", "COMPANY.NTX", "ACCT.NTX", "ST.NTX"}) {
    std::string lower(f);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::filesystem::rename(f, lower);
  }
  Runtime rt2;
  auto owned = std::make_unique<ProgressCamera>(rt2);
  ProgressCamera* camera = owned.get();
  rt2.console().set_backend(std::move(owned));
  CreateMissingIndexes(rt2);
  // Row 16 carries the "Creating" lines, so an empty list means nothing was built.
  EXPECT_TRUE(camera->row16.empty());
  // No index was built again under its upper-case name.
  EXPECT_EQ(testing::ListDirectory(cwd.path()), "NAME.DBF NAME.DBT STATE.DBF acct.ntx company.ntx lname.ntx st.ntx");
}

TEST_F(ProgramTest, RecordsInLastNameOrderWithDeleteKeptInTheFile) {
  Install();
  AddContacts({{"Young", "Ann"}, {"adams", "Bob"}, {"Miller", "Cy"}});
  // The letter that ends the splash is not taken as a command too.
  harness.Type("N");
  ASSERT_FALSE(RunProgram());
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      3");
  EXPECT_EQ(harness.Text(3, 55, 5), "adams");  // upper-cased keys: adams sorts first
  EXPECT_EQ(harness.Text(3, 20, 3), "Bob");

  // In last-name order Next goes from adams to Miller, which is record 3 in the file. D opens the
  // delete box and Enter takes the choice it offers.
  harness.Type("x").Type("N").Type("D").Key("Enter");
  ASSERT_FALSE(RunProgram());
  EXPECT_EQ(harness.Text(3, 55, 6), "Miller");
  EXPECT_EQ(harness.Text(20, 22, 35), "*** Record Flagged for Deletion ***");
  // A flagged record stays in the table and is still counted.
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      3");

  harness.Type("x").Key("Esc");
  ASSERT_TRUE(RunProgram());
  {
    Runtime check;
    WorkArea& area = check.work_areas().area(1);
    ASSERT_TRUE(area.Use("NAME.DBF"));
    // Goto takes the record number and not the place in the index: Miller was added third, Young
    // first.
    area.Goto(3);
    EXPECT_TRUE(area.cursor().deleted());
    area.Goto(1);
    EXPECT_FALSE(area.cursor().deleted());
  }
  // Starting again shows the mark; Delete now offers Un-Delete and clears it.
  harness.Type("x").Type("N").Type("D");
  // No Enter was queued, so the run stops with the box open and its wording can be read. The next
  // run starts over and confirms it.
  ASSERT_FALSE(RunProgram());
  EXPECT_EQ(harness.Text(13, 27, 16), "Un-Delete Record");
  harness.Type("x").Type("N").Type("D").Key("Enter").Key("Esc");
  ASSERT_TRUE(RunProgram());
  Runtime check;
  WorkArea& area = check.work_areas().area(1);
  ASSERT_TRUE(area.Use("NAME.DBF"));
  area.Goto(3);
  EXPECT_FALSE(area.cursor().deleted());
}

TEST_F(ProgramTest, AFaultNobodyHandlesIsReportedAndTheTablesClosed) {
  Install();
  // Stands in for any command that fails with a fault it does not catch itself.
  commands.Bind("Key", [](RecordContext&) { throw RuntimeFault(FaultKind::kOther, "something went wrong"); });
  harness.Type("x").Type("K");
  // True without a further key: after the fault the program ends by itself.
  ASSERT_TRUE(RunProgram());
  EXPECT_EQ(result.outcome, ProgramOutcome::kFault);
  EXPECT_NE(result.status, 0);
  EXPECT_NE(harness.Line(0).find("Proc NAME line 0, something went wrong"), std::string::npos) << harness.Line(0);
  // The tables have to be closed on this way out too, as they are after Esc.
  EXPECT_FALSE(rt.work_areas().area(1).used());
}

TEST_F(ProgramTest, DamagedTableIsRefusedWithRetryAndLeftUntouched) {
  Install();
  // The file exists under its proper name, so it passes as present and is refused only when it is
  // opened.
  TempCwd::WriteFile("NAME.DBF", "this is not a table");
  const std::string before = TempCwd::ReadFile("NAME.DBF");
  harness.Type("x").Type("x").Type("N");  // splash, the damage message, then No to Retry?
  ASSERT_TRUE(RunProgram());
  EXPECT_NE(result.status, 0);
  EXPECT_NE(harness.Line(0).find("NAME.DBF"), std::string::npos);
  // Compares the whole contents, so any attempt to repair or recreate the table would show.
  EXPECT_EQ(TempCwd::ReadFile("NAME.DBF"), before);
}

}  // namespace
}  // namespace hal
