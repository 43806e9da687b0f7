// The form-letter utility driven as a user drives it: a template created
// with field marks, letters printed to a file for every contact, the
// filters, and the mends (the output file asked for only after the margins,
// the current form cleared when it is deleted, F10 given back).
#include "print/form_letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "find/query_condition.h"
#include "print/letter_merge.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/contact_desk.h"
#include "tests/support/printer_env.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

class FormLettersTest : public ::testing::Test {
 protected:
  FormLettersTest() {
    desk.Add({{"FIRST", "ANN"}, {"LAST", "MCDONALD"}});
    desk.Add({{"FIRST", "bob"}, {"LAST", "LEE"}, {"BADDR2", "Suite 5"}});
    desk.contacts().GoTop();
  }
  void Start() {
    desk.harness.Start([this] {
      RunFormLetters(desk.rt, *desk.rt.memvars().Find("FLDS1"), *desk.rt.memvars().Find("DES1"),
                     *desk.rt.memvars().Find("TYP1"));
    });
  }
  bool Shows(std::string_view text) const { return desk.harness.Screen().find(text) != std::string::npos; }
  // The lines of a text file without their trailing blanks.
  static std::vector<std::string> FileLines(const char* name) {
    const std::string text = TempCwd::ReadFile(name);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.emplace_back(TrimTrailingBlanks(text.substr(start, end - start)));
    }
    lines.emplace_back(TrimTrailingBlanks(text.substr(start)));
    return lines;
  }
  // Creates the template TEST: "Dear <First> <Last>," in proper case, the
  // second address line, "Regards".
  void CreateTemplate() {
    auto& h = desk.harness;
    h.Type("C").Type("test").Key("Enter").Key("Enter").Key("Enter");
    h.Type("Dear ").Key("F2").Key("Enter").Type("Y").Type(" ").Key("F2").Key("Down").Key("Enter").Type("Y");
    h.Type(",").Key("Enter").Key("F2");
    for (int i = 0; i < 5; ++i) h.Key("Down");
    h.Key("Enter").Key("Enter").Key("Enter").Type("Regards").Key("F10").Key("Enter");  // chosen, plain, new line
  }

  testing::ContactDesk desk;
};

TEST_F(FormLettersTest, ALetterPerContactToAFile) {
  Start();
  EXPECT_TRUE(Shows("[Form Letters Utility]")) << desk.harness.Screen();
  EXPECT_TRUE(Shows("[No Query    ]"));
  CreateTemplate();
  desk.harness.Continue();
  EXPECT_TRUE(Shows("CURRENT FORM ->TEST")) << desk.harness.Screen();
  // Output to a file, print: the name, the margins, no pause.
  desk.harness.Type("O").Type("P").Key("Enter");
  desk.harness.Continue();
  EXPECT_TRUE(Shows("Left Margin")) << desk.harness.Screen();
  EXPECT_FALSE(TempCwd::Exists("FORMLETR.PRN")) << "created before the margins were asked";
  desk.harness.Key("Enter").Key("Enter").Type("N");
  desk.harness.Continue();
  ASSERT_FALSE(desk.harness.finished()) << desk.harness.Screen();
  desk.harness.Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
  // Lee first (name order); his second address line; none for McDonald.
  const std::vector<std::string> want = {"", "Dear Bob Lee,",      "Suite 5", "Regards",
                                         "", "Dear Ann Mcdonald,", "Regards", ""};
  EXPECT_EQ(FileLines("FORMLETR.PRN"), want);
  // The template is on file, and FORM is closed again.
  EXPECT_EQ(desk.rt.work_areas().FindAlias("FORM"), 0);
  EXPECT_EQ(desk.rt.work_areas().current_number(), 1);
  EXPECT_TRUE(TempCwd::Exists("FORM.DBF"));
}

// To the printer port each letter is one line that ends with a form feed;
// to a file the letters follow each other without one.
TEST_F(FormLettersTest, LettersToThePrinterEndWithAFormFeed) {
  testing::PrinterEnv ports(desk.rt.printer());
  ports.Map("LPT1", "file:" + desk.cwd.path() + "/lpt1.prn");
  desk.rt.memvars().Assign("_SUPERPRN", Value::Chars("LPT1"));
  Start();
  CreateTemplate();
  desk.harness.Type("P").Key("Enter").Key("Enter").Type("N");
  desk.harness.Continue();
  desk.harness.Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
  const std::string printed = TempCwd::ReadFile("lpt1.prn");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  EXPECT_EQ(printed.substr(0, 4), "\r\n\r\n");  // the run's line break, then the letter's first line
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_NE(printed.find("Dear Ann Mcdonald,"), std::string::npos);
}

// With the pause each letter is shown first: Skip leaves it out, Print
// prints it, Edit changes it before it is printed.
TEST_F(FormLettersTest, ReviewSkipsEditsAndPrints) {
  Start();
  CreateTemplate();
  desk.harness.Type("O").Type("P").Key("Enter").Key("Enter").Key("Enter").Key("Enter");
  desk.harness.Continue();
  EXPECT_TRUE(Shows("Dear Bob Lee,")) << desk.harness.Screen();
  desk.harness.Key("Esc");
  desk.harness.Continue();
  EXPECT_TRUE(Shows("Skip this letter")) << desk.harness.Screen();
  desk.harness.Key("Down").Key("Down").Key("Enter");  // skip Lee's
  desk.harness.Continue();
  EXPECT_TRUE(Shows("Dear Ann Mcdonald,")) << desk.harness.Screen();
  desk.harness.Key("Esc").Key("Down").Key("Enter");  // edit McDonald's
  desk.harness.Continue();
  EXPECT_TRUE(Shows("[ F10 to save changes - ESC to restore original ]")) << desk.harness.Screen();
  desk.harness.Key("Ctrl-PgDn").Key("End").Type(" Yours").Key("F10");
  desk.harness.Continue();
  EXPECT_EQ(desk.harness.Line(1).find(']'), std::string::npos) << "the caption is not all cleared";
  desk.harness.Key("Esc").Key("Enter");  // print it
  desk.harness.Continue();
  desk.harness.Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
  // The merged line is as wide as the form: the words typed after it wrap
  // to a line of their own, whose soft break is printed as CR LF.
  const std::vector<std::string> want = {"", "Dear Ann Mcdonald,", "Regards", "Yours", ""};
  EXPECT_EQ(FileLines("FORMLETR.PRN"), want);
  const std::string text = TempCwd::ReadFile("FORMLETR.PRN");
  for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
    EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare line feed at " << i;
  }
}

TEST_F(FormLettersTest, EscAtTheMarginsLeavesAnExistingFileAsItWas) {
  TempCwd::WriteFile("FORMLETR.PRN", "keep me");
  Start();
  CreateTemplate();
  desk.harness.Type("O").Type("P").Key("Enter");
  desk.harness.Continue();
  EXPECT_TRUE(Shows("exists")) << desk.harness.Screen();  // the replace question
  desk.harness.Key("Enter").Key("Esc").Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
  EXPECT_EQ(TempCwd::ReadFile("FORMLETR.PRN"), "keep me");
}

// "Query Matches" takes the query as it stands when chosen and keeps it for
// every run after; with no query every record gets its letter.
class QueryMatchesTest : public FormLettersTest {
 protected:
  // Two runs under "Query Matches" with `query` as QUERY_EXP; the letters
  // of the second run.
  std::vector<std::string> TwoRuns(const char* query) {
    desk.rt.memvars().Assign("QUERY_EXP", Value::Chars(query));
    Start();
    CreateTemplate();
    desk.harness.Type("F").Key("Down").Key("Enter").Type("N").Type("O");
    for (int run = 0; run < 2; ++run) {
      desk.harness.Type("P").Key("Enter");
      if (run == 1) desk.harness.Key("Enter");  // replace the first run's file
      desk.harness.Key("Enter").Key("Enter").Type("N");
      desk.harness.Continue();  // the run drops keys typed ahead of it
    }
    desk.harness.Type("Q");
    desk.harness.Continue();
    EXPECT_TRUE(desk.harness.finished()) << desk.harness.Screen();
    return FileLines("FORMLETR.PRN");
  }
};

TEST_F(QueryMatchesTest, TheQueryChosenHoldsForEveryRun) {
  const std::vector<std::string> lines = TwoRuns("upper(last) = 'LEE'");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Regards"), 1);
  EXPECT_EQ(lines.at(1), "Dear Bob Lee,");
}

TEST_F(QueryMatchesTest, NoQueryMatchesEveryRecord) {
  const std::vector<std::string> lines = TwoRuns("");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Regards"), 2);
}

// A record condition that does not fit the table is refused before the run
// asks anything; one that faults on a record is reported and ends the run,
// not the program. The utility goes on either way.
TEST_F(QueryMatchesTest, AFaultyConditionEndsTheRunWithAMessage) {
  const struct {
    const char* query;
    std::vector<std::string_view> keys;  // after Print
    std::string_view message;
  } cases[] = {
      {"last + 1", {}, "The record condition does not fit this table:"},
      // Fits (its type is logical) but divides by zero on the first record.
      {"1 / (recno() - 1) > 0", {"Enter", "Enter", "Enter", "N"}, GuardedCondition::kFaultTitle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    desk.rt.memvars().Assign("QUERY_EXP", Value::Chars(c.query));
    Start();
    CreateTemplate();
    desk.harness.Type("F").Key("Down").Key("Enter").Type("N").Type("O").Type("P");
    for (std::string_view k : c.keys) k.size() == 1 ? desk.harness.Type(k) : desk.harness.Key(k);
    desk.harness.Continue();
    EXPECT_TRUE(Shows(c.message)) << desk.harness.Screen();
    desk.harness.Type(" ").Type("Q");
    desk.harness.Continue();
    EXPECT_TRUE(desk.harness.finished()) << desk.harness.Screen();
    desk.harness.Stop();
    for (const char* file : {"FORM.DBF", "FORM.DBT", "FORMLETR.PRN"}) std::remove(file);
  }
}

// "Tagged Records" prints only what was tagged; with nothing tagged, nothing.
TEST_F(FormLettersTest, TaggedRecordsOnly) {
  for (const bool tag_one : {true, false}) {
    SCOPED_TRACE(tag_one);
    Start();
    CreateTemplate();
    desk.harness.Type("F").Key("Down").Key("Down").Key("Enter");
    if (tag_one) {
      desk.harness.Key("Enter").Type(" ").Key("Esc");  // tag the first record shown
    } else {
      desk.harness.Type("N");
    }
    desk.harness.Continue();
    EXPECT_TRUE(Shows("Filter :TAGGED RECORDS")) << desk.harness.Screen();
    desk.harness.Type("O").Type("P").Key("Enter").Key("Enter").Key("Enter").Type("N");
    desk.harness.Continue();
    desk.harness.Type("Q");
    desk.harness.Continue();
    ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
    const std::vector<std::string> lines = FileLines("FORMLETR.PRN");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Regards"), tag_one ? 1 : 0);
    desk.harness.Stop();
    for (const char* file : {"FORM.DBF", "FORM.DBT", "FORMLETR.PRN"}) std::remove(file);
  }
}

// A text file of more than 4000 characters gives its first 4000, and says so.
TEST_F(FormLettersTest, AnImportIsCutAt4000CharactersAndSaysSo) {
  TempCwd::WriteFile("LONG.TXT", std::string(4100, 'x'));
  Start();
  auto& h = desk.harness;
  h.Type("C").Type("long").Key("Enter").Key("Enter").Key("Right").Key("Enter").Type("LONG.TXT").Key("Enter");
  h.Continue();
  EXPECT_TRUE(Shows("Only the first 4000 characters of")) << h.Screen();
  h.Type(" ").Key("F10").Key("Enter");
  h.Continue();
  EXPECT_TRUE(Shows("CURRENT FORM ->LONG")) << h.Screen();
  h.Type("Q");
  h.Continue();
  ASSERT_TRUE(h.finished());
  WorkArea& forms = desk.rt.work_areas().area(3);
  ASSERT_TRUE(forms.Use("FORM"));
  forms.GoTop();
  EXPECT_EQ(forms.GetField("MEMO_ORIG").text(), std::string(4000, 'x'));  // saved unchanged
  forms.Close();
}

// A text file that ends with the end-of-file mark (Ctrl-Z, as editors of
// old wrote them) is imported up to the mark: the memo file could not hold
// the mark, and saving the template must not end the program.
TEST_F(FormLettersTest, AnImportEndsAtTheEndOfFileMark) {
  TempCwd::WriteFile("DOS.TXT",
                     "Dear \xAB"
                     "FIRST\xBB,\r\nRegards\r\n\x1A");
  Start();
  auto& h = desk.harness;
  h.Type("C").Type("dos").Key("Enter").Key("Enter").Key("Right").Key("Enter").Type("DOS.TXT").Key("Enter");
  h.Key("F10").Key("Enter");
  h.Continue();
  ASSERT_FALSE(h.finished()) << h.Screen();
  EXPECT_TRUE(Shows("CURRENT FORM ->DOS")) << h.Screen();
  h.Type("Q");
  h.Continue();
  ASSERT_TRUE(h.finished());
  WorkArea& forms = desk.rt.work_areas().area(3);
  ASSERT_TRUE(forms.Use("FORM"));
  forms.GoTop();
  EXPECT_EQ(forms.GetField("MEMO_ORIG").text(),
            "Dear \xAB"
            "FIRST\xBB,\r\nRegards\r\n");
  forms.Close();
}

// Deleting the current form clears its name: Edit and Print then have no
// form to work on.
TEST_F(FormLettersTest, DeletingTheCurrentFormClearsItsName) {
  Start();
  CreateTemplate();
  desk.harness.Continue();
  ASSERT_TRUE(Shows("CURRENT FORM ->TEST")) << desk.harness.Screen();
  // Tag the one form, delete it, remove it for good, leave the memo file.
  desk.harness.Type("D").Type(" ").Key("Esc").Key("Enter").Key("Enter").Type("N");
  desk.harness.Continue();
  EXPECT_FALSE(Shows("CURRENT FORM ->TEST")) << desk.harness.Screen();
  EXPECT_TRUE(Shows("CURRENT FORM ->   "));
  desk.harness.Type("E");
  desk.harness.Continue();
  EXPECT_FALSE(Shows("F1:HELP")) << "the editor opened on a deleted form";
  desk.harness.Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
}

// A form another user changed while it was being edited here is not
// overwritten: the save is refused and said so.
TEST_F(FormLettersTest, AFormChangedByAnotherUserMeanwhileIsNotOverwritten) {
  Start();
  CreateTemplate();
  desk.harness.Type("E");
  desk.harness.Continue();
  ASSERT_TRUE(Shows("F1:HELP")) << desk.harness.Screen();
  {
    Runtime other;
    WorkArea& forms = other.work_areas().area(1);
    ASSERT_TRUE(forms.Use("FORM"));
    forms.GoTop();
    ASSERT_TRUE(forms.changes().Lock());
    ASSERT_TRUE(forms.changes().Replace("MEMO_ORIG", Value::Memo("Theirs")));
    forms.changes().Unlock();
    forms.Close();
  }
  desk.harness.Type("Mine ").Key("F10").Key("Enter");
  desk.harness.Continue();
  EXPECT_TRUE(Shows("Another user changed this form")) << desk.harness.Screen();
  desk.harness.Key("Enter").Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
  WorkArea& forms = desk.rt.work_areas().area(3);
  ASSERT_TRUE(forms.Use("FORM"));
  forms.GoTop();
  EXPECT_EQ(forms.GetField("MEMO_ORIG").text(), "Theirs");
  forms.Close();
}

// A run that could not go on is refused in the forms: a width below 1, and
// a left margin as wide as the form.
TEST_F(FormLettersTest, AWidthBelowOneAndAMarginAsWideAsTheFormAreRefused) {
  Start();
  CreateTemplate();
  desk.harness.Type("W").Key("Ctrl-Y").Type("0").Key("Enter");
  desk.harness.Continue();
  EXPECT_TRUE(Shows("The form must be at least 1 wide")) << desk.harness.Screen();
  desk.harness.Type(" ").Key("Ctrl-Y").Type("10").Key("Enter");
  desk.harness.Continue();
  EXPECT_TRUE(Shows("Width of Form : 10")) << desk.harness.Screen();
  desk.harness.Type("O").Type("P").Key("Enter").Key("Ctrl-Y").Type("10").Key("Enter");  // 10 fills the field
  desk.harness.Continue();
  EXPECT_TRUE(Shows("The left margin must be narrower")) << desk.harness.Screen();
  EXPECT_FALSE(TempCwd::Exists("FORMLETR.PRN"));
  desk.harness.Type(" ").Key("Esc").Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
  EXPECT_FALSE(TempCwd::Exists("FORMLETR.PRN"));
}

TEST_F(FormLettersTest, EditingAndPrintingNeedAForm) {
  Start();
  // No form yet: Select says so; Edit and Print do nothing.
  desk.harness.Type("S");
  desk.harness.Continue();
  EXPECT_TRUE(Shows("No forms on file")) << desk.harness.Screen();
  desk.harness.Type(" ").Type("E").Type("P").Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
}

TEST_F(FormLettersTest, TheBindingsOfF1F2AndF10AreGivenBack) {
  int f10_calls = 0;
  desk.rt.console().keyboard().SetHotKey(key::kF10, [&](Runtime&, const HotKeyContext&) { ++f10_calls; });
  Start();
  desk.harness.Type("Q");
  desk.harness.Continue();
  ASSERT_TRUE(desk.harness.finished());
  EXPECT_TRUE(desk.rt.console().keyboard().HasHotKey(key::kF10));
  EXPECT_FALSE(desk.rt.console().keyboard().HasHotKey(key::kF2));
}

}  // namespace
}  // namespace hal
