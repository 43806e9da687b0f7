// Label runs over a small contact table, the output compared byte for byte:
// rows across, blank lines moved up, copies, maximum, sheets, the test
// pattern and a line that faults.
#include "print/label_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/print_run.h"
#include "runtime/core/fixed_width.h"
#include "runtime/storage/work_area.h"
#include "tests/support/contact_desk.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

// CR LF before each line, as printed.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\r\n" + line;
  return out;
}

LabelDefinition Definition(std::initializer_list<const char*> lines) {
  LabelDefinition def;
  int k = 0;
  for (const char* line : lines) def.lines[k++] = FitToWidth(line, kLabelLineWidth);
  return def;
}

class LabelPrintingTest : public ::testing::Test {
 protected:
  LabelPrintingTest() { env.Locale("C"); }
  // Contacts LAST01 .. LASTnn, in last-name order.
  void AddContacts(int n) {
    for (int i = 1; i <= n; ++i) {
      const std::string nn = (i < 10 ? "0" : "") + std::to_string(i);
      desk.Add({{"LAST", "LAST" + nn}, {"FIRST", "F" + nn}, {"BCITY", "CITY" + nn}});
    }
  }
  // Prints labels of all records into a file and returns its bytes.
  std::string Print(const LabelDefinition& def, LabelRunRequest request, const LabelSheetOptions& sheets = {},
                    const LabelRunScreen& screen = {}) {
    if (request.condition.empty()) request.condition = ".t.";
    desk.contacts().GoTop();
    const PrintOutcome outcome = RunPrint(desk.rt, PrintTarget{"labels.txt"}, [&](PrintJob& job) {
      result = PrintLabels(desk.rt, job, def, sheets, request, screen);
    });
    EXPECT_NE(outcome, PrintOutcome::kNotStarted);
    return TempCwd::ReadFile("labels.txt");
  }

  testing::ScopedEnv env;
  testing::ContactDesk desk;
  LabelRunResult result;
};

TEST(LabelLine, CleaningTrimsAndSqueezesBlanks) {
  EXPECT_EQ(CleanLabelLine("  SMITH      JOHN   "), "SMITH JOHN");
  EXPECT_EQ(CleanLabelLine("     "), "");
  EXPECT_EQ(CleanLabelLine("A B"), "A B");
}

TEST_F(LabelPrintingTest, StandardStockMovesABlankLineUp) {
  desk.Add({{"FIRST", "John"}, {"LAST", "Smith"}, {"BADDR1", "1 Main St"}, {"BCITY", "Boston"}, {"BZIP", "02110"}});
  const LabelDefinition def = Definition({"LAST+' '+FIRST", "BADDR1", "BCITY", "BADDR2", "BZIP"});
  EXPECT_EQ(Print(def, {10, 1, ""}),
            Lines({FitToWidth("Smith John", 35), FitToWidth("1 Main St", 35), FitToWidth("Boston", 35),
                   FitToWidth("02110", 35), FitToWidth("", 35), ""}));
  EXPECT_EQ(result.printed, 1);
}

TEST_F(LabelPrintingTest, CheshireRowsOfThreeAndAShortLastRow) {
  AddContacts(7);
  LabelDefinition def = Definition({"LAST", "BCITY"});
  SetLabelStock(&def, LabelStock::kCheshire);
  std::vector<std::string> want;
  for (int row = 0; row < 3; ++row) {
    std::string names, cities;
    for (int k = 1; k <= 3 && row * 3 + k <= 7; ++k) {
      const int i = row * 3 + k;
      const std::string nn = (i < 10 ? "0" : "") + std::to_string(i);
      names += (k > 1 ? "  " : "") + FitToWidth("LAST" + nn, 32);
      cities += (k > 1 ? "  " : "") + FitToWidth("CITY" + nn, 32);
    }
    const std::string blank = row < 2 ? std::string(32, ' ') + "  " + std::string(32, ' ') + "  " + std::string(32, ' ')
                                      : std::string(32, ' ');
    want.insert(want.end(), {names, cities, blank, blank, blank, ""});
  }
  EXPECT_EQ(want[0].size(), 100u);
  EXPECT_EQ(Print(def, {99, 1, ""}), Lines(want));
  EXPECT_EQ(result.printed, 7);
}

TEST_F(LabelPrintingTest, CopiesAndMaximum) {
  AddContacts(2);
  LabelDefinition def = Definition({"LAST"});
  def.height = 1;
  def.width = 6;
  def.lines_between = 0;
  const struct {
    int64_t maximum;
    int copies;
    std::vector<std::string> want;
  } cases[] = {
      {7, 3, {"LAST01", "LAST01", "LAST01", "LAST02", "LAST02", "LAST02"}},  // ends at the table end
      {4, 3, {"LAST01", "LAST01", "LAST01", "LAST02"}},
      {9, 0, {"LAST01", "LAST02"}},  // no copies count as one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Print(def, {c.maximum, c.copies, ""}), Lines(c.want)) << c.maximum << " " << c.copies;
  }
  // A row not full is written at the maximum.
  def.across = 2;
  def.spaces_between = 1;
  EXPECT_EQ(Print(def, {3, 1, ""}), Lines({"LAST01 LAST02"}));
  EXPECT_EQ(Print(def, {1, 1, ""}), Lines({"LAST01"}));
  // Zero across counts as one.
  def.across = 0;
  EXPECT_EQ(Print(def, {9, 1, ""}), Lines({"LAST01", "LAST02"}));
  // The condition chooses the records.
  def.across = 1;
  EXPECT_EQ(Print(def, {9, 1, "LAST = 'LAST02'"}), Lines({"LAST02"}));
  EXPECT_EQ(Print(def, {9, 1, ".f."}), "");
}

TEST_F(LabelPrintingTest, SheetBreaks) {
  AddContacts(12);
  LabelDefinition def = Definition({"LAST"});
  def.height = 1;
  def.width = 6;
  def.lines_between = 0;
  auto label = [](int i) { return std::string("\r\nLAST") + (i < 10 ? "0" : "") + std::to_string(i); };
  LabelSheetOptions sheets;
  sheets.sheets = true;
  sheets.eject = true;

  sheets.per_sheet = 10;
  std::string want;
  for (int i = 1; i <= 12; ++i) want += (i == 11 ? "\f" : "") + label(i);
  EXPECT_EQ(Print(def, {12, 1, ""}, sheets), want);

  sheets.per_sheet = 0;  // a break before every label, the first included
  want.clear();
  for (int i = 1; i <= 3; ++i) want += "\f" + label(i);
  EXPECT_EQ(Print(def, {3, 1, ""}, sheets), want);

  // Three a sheet, two across: label 3 waits in the row while the break
  // before label 4 is written; a top margin of 2 is three line feeds.
  sheets.per_sheet = 3;
  sheets.top_margin = 2;
  def.across = 2;
  def.spaces_between = 1;
  EXPECT_EQ(Print(def, {6, 1, ""}, sheets), "\r\nLAST01 LAST02\f\r\n\r\n\r\n\r\nLAST03 LAST04\r\nLAST05 LAST06");
}

TEST_F(LabelPrintingTest, EscapeAtASheetPauseEndsTheRun) {
  AddContacts(4);
  LabelDefinition def = Definition({"LAST"});
  def.height = 1;
  def.width = 6;
  def.lines_between = 0;
  def.across = 2;
  LabelSheetOptions sheets{true, 3, 0, true, false};
  int pauses = 0;
  LabelRunScreen screen;
  screen.next_sheet = [&] {
    ++pauses;
    return false;
  };
  // The first break (before label 4) stops; label 3 in the row is dropped.
  EXPECT_EQ(Print(def, {9, 1, ""}, sheets, screen), "\r\nLAST01LAST02");
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(pauses, 1);
}

TEST_F(LabelPrintingTest, LinesOfOtherTypesAreShownAsTextAndAFaultEndsTheRun) {
  desk.Add({{"LAST", "Smith"}});
  desk.contacts().changes().Replace("DATE", Value::Date(testing::ContactDesk::Today()));
  LabelDefinition def = Definition({"DATE", "LEN(LAST)", "DELETED()", "LAST"});
  def.height = 4;
  def.width = 10;
  def.lines_between = 0;
  EXPECT_EQ(Print(def, {1, 1, ""}),
            Lines({FitToWidth("03/09/26", 10), FitToWidth("15", 10), FitToWidth(".F.", 10), FitToWidth("Smith", 10)}));

  // A condition that faults on a record ends the run, not the program.
  def = Definition({"LAST"});
  def.height = 1;
  EXPECT_EQ(Print(def, {9, 1, "NOSUCHVAR > 1"}), "");
  EXPECT_NE(result.fault, "");

  def = Definition({"NOSUCHFIELD"});
  def.height = 1;
  EXPECT_EQ(Print(def, {1, 1, ""}), "");
  EXPECT_NE(result.fault, "");
  EXPECT_FALSE(LabelMatchesTable(desk.rt, def));
  EXPECT_TRUE(LabelMatchesTable(desk.rt, Definition({"LAST+' '+FIRST", "", "dtoc(DATE)"})));
}

TEST_F(LabelPrintingTest, TestPattern) {
  LabelDefinition def;
  RunPrint(desk.rt, PrintTarget{"pattern.txt"}, [&](PrintJob& job) { PrintLabelTestPattern(job, def); });
  const std::string x35(35, 'X');
  EXPECT_EQ(TempCwd::ReadFile("pattern.txt"), Lines({x35, x35, x35, x35, x35, ""}));
  SetLabelStock(&def, LabelStock::kCheshire);
  def.margin = 2;
  RunPrint(desk.rt, PrintTarget{"pattern.txt"}, [&](PrintJob& job) { PrintLabelTestPattern(job, def); });
  const std::string row = "  " + std::string(32, 'X') + "  " + std::string(32, 'X') + "  " + std::string(32, 'X');
  EXPECT_EQ(TempCwd::ReadFile("pattern.txt"), Lines({row, row, row, row, row, ""}));
}

}  // namespace
}  // namespace hal
