// The record screen's Hard command: the record and memo hardcopies against
// golden files, and the questions on the way to the printer or a file.
#include "app/hardcopy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/work_area_contacts.h"
#include "runtime/output/printer.h"
#include "runtime/screen/console.h"
#include "tests/support/contact_desk.h"
#include "tests/support/printer_env.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

// Reads from the source tree by full path, because the tests run in a temporary directory, and in
// binary so that line ends and form feeds stay as they are. A file that cannot be opened gives an
// empty string, so it shows up as a failed comparison.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(HALDOR_SOURCE_DIR) + "/tests/app/golden/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The memo of n numbered lines, hard line breaks between them.
std::string NumberedMemo(int n) {
  std::string memo;
  for (int i = 1; i <= n; ++i) memo += (i > 1 ? "\r\n" : "") + ("Memo line " + std::to_string(i));
  return memo;
}

// One contact, LPT1 led to a file in the temporary directory, and a blank screen saved for
// comparison. Tests start the command, press keys at its menus and compare what was written.
class HardcopyTest : public ::testing::Test {
 protected:
  HardcopyTest() {
    env.Locale("C.UTF-8");
    ports.Map("LPT1", "file:" + desk.cwd.path() + "/lpt1.prn");
    desk.Add({{"ACCT", "A-1001"},
              {"FIRST", "Maria"},
              {"LAST", "Lopez"},
              {"COMPANY", "Acme Widgets"},
              {"BADDR1", "12 Seaview Road"},
              {"BCITY", "Boston"},
              {"BSTATE", "MA"},
              {"CODE1", "VIP"}});
    // Set apart from the text fields because it takes a Date value.
    desk.contacts().changes().Replace("DATE", Value::Date(testing::ContactDesk::Today()));
    desk.rt.console().Clear();
    // Taken last in the setup, so RunWith can require that the command puts back all of these 24
    // rows and 80 columns.
    before = desk.rt.console().screen().Save(0, 0, 23, 79);
  }
  void SetMemo(const std::string& text) {
    ASSERT_TRUE(desk.contacts().changes().Replace("COMMENTS", Value::Memo(text)));
  }
  bool Shows(std::string_view text) { return desk.harness.Shows(text); }
  void Start() {
    desk.harness.Start([this] { PrintHardcopy(desk.rt, contacts); });
  }
  void Press(std::initializer_list<std::string_view> keys) { desk.harness.Press(keys); }
  // Runs the command to its end with `keys`.
  void RunWith(std::initializer_list<std::string_view> keys) {
    // For key lists that carry the command to its end. A failing ASSERT here leaves only this
    // helper, not the test that called it.
    Start();
    Press(keys);
    ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
    EXPECT_EQ(desk.rt.console().screen().Save(0, 0, 23, 79), before);
  }

  testing::ScopedEnv env;
  // Must stay ahead of ports and contacts, which are built from its printer and its contact table.
  testing::ContactDesk desk;
  testing::PrinterEnv ports{desk.rt.printer()};
  WorkAreaContacts contacts{desk.contacts()};
  std::string before;
};

TEST_F(HardcopyTest, RecordToThePrinterFillsOnePage) {
  // PortNotReadyCanBeChangedAndPrintsOnce sets no memo and compares with the same golden file, so
  // any trace of this text in the output would fail here.
  SetMemo("a memo that is not printed");
  const uint32_t recno = desk.contacts().recno();
  RunWith({"C", "P", "L"});  // Current record, Printer, LPT1
  const std::string printed = TempCwd::ReadFile("lpt1.prn");
  EXPECT_EQ(printed, Golden("record_hardcopy.prn"));
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 1);
  EXPECT_EQ(desk.contacts().recno(), recno);
  EXPECT_EQ(desk.Var("_SUPERPRN"), "LPT1");
}

TEST_F(HardcopyTest, MemoPagesOf56Lines) {
  // The two sides of the page limit: 56 lines, and one line more.
  const struct {
    int lines;
    const char* golden;
  } cases[] = {{56, "memo_56.txt"}, {57, "memo_57.txt"}};
  for (const auto& c : cases) {
    SetMemo(NumberedMemo(c.lines));
    Start();
    Press({"A", "T"});  // Attached memo, Text File
    EXPECT_TRUE(Shows("File to send output to")) << desk.harness.Screen();
    // Looked up before Enter, since the command may create the file after that. In the first round
    // it is absent and no question comes; in the second the 57-line memo has to replace the
    // 56-line output, which takes one more Enter.
    const bool replace = TempCwd::Exists("Memo.txt");  // the last case's file
    desk.harness.Type("Memo.txt");
    Press({"Enter"});
    if (replace) Press({"Enter"});  // YES
    ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
    EXPECT_EQ(TempCwd::ReadFile("Memo.txt"), Golden(c.golden)) << c.lines;
  }
}

TEST_F(HardcopyTest, DecliningToReplaceBringsTheFirstMenuBack) {
  SetMemo("text");
  TempCwd::WriteFile("keep.txt", "keep me");
  Start();
  Press({"A", "T"});
  desk.harness.Type("keep.txt");
  Press({"Enter"});
  EXPECT_TRUE(Shows("File keep.txt     exists, and will be overwritten. Continue ?")) << desk.harness.Screen();
  Press({"Right", "Enter"});  // NO
  EXPECT_TRUE(Shows("Hardcopy of:")) << desk.harness.Screen();
  EXPECT_EQ(TempCwd::ReadFile("keep.txt"), "keep me");

  // The contact table, named in lower case, is refused.
  Press({"C", "T"});
  // The refusal must not depend on letter case: this spelling differs from NAME.DBF, yet it is
  // turned down, and the checks at the end find the contact still readable.
  desk.harness.Type("name.dbf");
  Press({"Enter"});
  EXPECT_TRUE(Shows("name.dbf is a file of this program")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_TRUE(Shows("Hardcopy of:"));
  Press({"Esc"});
  ASSERT_TRUE(desk.harness.finished());
  EXPECT_TRUE(desk.contacts().recno() == 1);
  EXPECT_EQ(desk.Field("LAST"), "Lopez");
}

TEST_F(HardcopyTest, EmptyMemoLeavesAnExistingFileAlone) {
  TempCwd::WriteFile("keep.txt", "keep me");
  Start();
  Press({"A", "T"});
  desk.harness.Type("keep.txt");
  // Consent to replace is given before the empty memo is reported, so the command must not
  // truncate the file on the strength of that YES alone.
  Press({"Enter", "Enter"});  // YES, replace
  EXPECT_TRUE(Shows("This memo field is empty")) << desk.harness.Screen();
  Press({"Enter"});
  ASSERT_TRUE(desk.harness.finished());
  EXPECT_EQ(TempCwd::ReadFile("keep.txt"), "keep me");
}

TEST_F(HardcopyTest, PortNotReadyCanBeChangedAndPrintsOnce) {
  Start();
  Press({"C", "P", "Down", "Enter"});  // LPT2, which leads nowhere
  EXPECT_TRUE(Shows("Printer (LPT2) apparently not ready")) << desk.harness.Screen();
  // The new port is used at once, without going through the first menus again.
  Press({"C", "L"});  // Change Printer Port: LPT1
  ASSERT_TRUE(desk.harness.finished()) << desk.harness.Screen();
  // Equality with the whole golden file also rules out a second copy or leftovers from the attempt
  // on LPT2.
  EXPECT_EQ(TempCwd::ReadFile("lpt1.prn"), Golden("record_hardcopy.prn"));
  EXPECT_EQ(desk.Var("_SUPERPRN"), "LPT1");
}

TEST_F(HardcopyTest, EscapeOnEitherQuestionPrintsNothing) {
  // Leaves at the first menu, at the choice of destination and at the choice of port; RunWith
  // checks each time that the screen is restored.
  for (auto keys : {std::initializer_list<std::string_view>{"Esc"}, {"C", "Esc"}, {"C", "P", "Esc"}}) {
    RunWith(keys);
  }
  EXPECT_FALSE(TempCwd::Exists("lpt1.prn"));
}

}  // namespace
}  // namespace hal
