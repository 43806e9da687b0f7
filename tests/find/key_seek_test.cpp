// The Key command over a small contact table in each of its three orders:
// the prompt, Esc, a key found and not found, the lookup list on an empty
// entry; and the Key, View and Memo commands reached from the record
// screen's bar.
#include "find/key_seek.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "app/record_screen.h"
#include "app/startup.h"
#include "app/work_area_contacts.h"
#include "contacts/installation.h"
#include "contacts/shared_variables.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/dialog_screen.h"
#include "tests/support/work_area_fixtures.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {
namespace {

using testing::Contact;

// clang-format off
const std::vector<Contact> kContacts = {
    // last, first, mi, company, acct, state
    {"Taylor", "Ann", "B", "Zenith Tools", "T100", ""},
    {"Smith", "Zed", "", "Acme Corp", "S200", ""},
    {"Adams", "Carl", "", "Mill Works", "A300", ""},
    {"Smith", "Adam", "Q", "Bolt Inc", "S150", ""},
    {"Brown", "Dora", "", "Acme Corp", "B400", ""},
};
// clang-format on

const char* const kLastPrompt = "Last Name to seek (ENTER for Lookup Table - ESC quits): ";
const char* const kCompanyPrompt = "Company Name to seek (ENTER for Lookup Table - ESC quits): ";
const char* const kAcctPrompt = "Account Number to seek (ENTER for Lookup Table - ESC quits): ";

class KeySeekTest : public testing::DialogScreenTest {
 protected:
  KeySeekTest() {
    testing::CreateContactTable();
    WorkArea& a = area();
    EXPECT_TRUE(a.Use("NAME"));
    for (const Contact& c : kContacts) EXPECT_NE(testing::AddContact(a, c), 0u);
    testing::IndexContacts(a);
    a.GoTop();
  }

  WorkArea& area() { return rt.work_areas().area(1); }
  std::string Field(const char* name) {
    std::string s = area().GetField(name).text();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  void Queue(std::string_view k) {
    if (k.size() == 1) {
      screen.Type(k);
    } else {
      screen.Key(k);
    }
  }
  // Whether the screen shows `text` anywhere on row `row`.
  bool Shows(int row, std::string_view text) const { return screen.Line(row).find(text) != std::string::npos; }
};

struct PromptCase {
  int order;
  const char* prompt;
  const char* first_last;  // the first record of that order
  const char* first_first;
};

TEST_F(KeySeekTest, PromptFollowsTheOrderAndEscLeavesOnItsFirstRecord) {
  const std::vector<PromptCase> cases = {
      {1, kLastPrompt, "Adams", "Carl"},
      {2, kCompanyPrompt, "Brown", "Dora"},  // Acme Corp, Brown before Smith
      {3, kAcctPrompt, "Adams", "Carl"},     // A300
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.prompt);
    area().indexes().SetOrder(c.order);
    area().Goto(1);  // shown before the command: not where Esc leaves
    screen.Start([&] { KeySeek(rt); });
    // Centred, the entry under the prompt: rows 10 to 13.
    EXPECT_TRUE(Shows(11, c.prompt)) << screen.Screen();
    screen.Key("Esc");
    screen.Continue();
    ASSERT_TRUE(screen.finished());
    EXPECT_EQ(Field("LAST"), c.first_last);
    EXPECT_EQ(Field("FIRST"), c.first_first);
    ExpectRestored();
  }
}

struct SeekCase {
  const char* what;
  int order;
  std::string typed;
  const char* last;  // the contact found
  const char* first;
};

TEST_F(KeySeekTest, AnEntryFindsTheFirstKeyBeginningWithIt) {
  const std::vector<SeekCase> cases = {
      {"a last name alone finds the first of its contacts", 1, "smi", "Smith", "Adam"},
      {"capitals as typed", 1, "SMITH", "Smith", "Adam"},
      {"a first name only after the last name padded to 15", 1, "smith          zed", "Smith", "Zed"},
      {"a company name in company order", 2, "acme", "Brown", "Dora"},
      {"a later company", 2, "bo", "Smith", "Adam"},
      {"an account number in account order", 3, "s2", "Smith", "Zed"},
  };
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(c.what);
    area().indexes().SetOrder(c.order);
    rt.switches().exact = true;
    screen.Type(c.typed).Key("Enter");
    ASSERT_TRUE(screen.Run([&] { KeySeek(rt); }));
    EXPECT_TRUE(area().cursor().found());
    EXPECT_EQ(Field("LAST"), c.last);
    EXPECT_EQ(Field("FIRST"), c.first);
    EXPECT_FALSE(rt.switches().exact);  // the seek runs, and leaves, with EXACT off
    ExpectRestored();
  }
}

// Accented names are one key whatever their case: the index upper-cases
// u-umlaut as it does u, and so does the seek of what is typed.
TEST_F(KeySeekTest, AccentedNamesInEitherCaseAreOneKey) {
  const Contact ueber_upper{
      "\x9A"
      "BER",
      "Ida",
      "",
      "",
      "U500",
      ""};
  const Contact ueber_lower{
      "\x81"
      "ber",
      "Jan",
      "",
      "",
      "U600",
      ""};
  const uint32_t first = testing::AddContact(area(), ueber_upper);
  const uint32_t second = testing::AddContact(area(), ueber_lower);
  for (const char* typed : {"über", "ÜBER", "Über"}) {
    SCOPED_TRACE(typed);
    screen.Type(typed).Key("Enter");
    ASSERT_TRUE(screen.Run([&] { KeySeek(rt); }));
    ASSERT_TRUE(area().cursor().found());
    // Both contacts, one after the other, in first-name order.
    EXPECT_EQ(area().recno(), first);
    area().Skip(1);
    EXPECT_EQ(area().recno(), second);
    screen.backend().ClearScript();
  }
}

TEST_F(KeySeekTest, NothingFoundSaysSoAndAsksAgainWithTheEntryKept) {
  screen.Start([&] { KeySeek(rt); });
  screen.Type("smyth").Key("Enter");
  screen.Continue();
  EXPECT_TRUE(Shows(9, "No records found.")) << screen.Screen();
  EXPECT_TRUE(Shows(10, "Press a key..."));
  EXPECT_TRUE(area().eof());
  screen.Type(" ");
  screen.Continue();
  // The prompt again, the entry still in it.
  EXPECT_TRUE(Shows(11, kLastPrompt)) << screen.Screen();
  EXPECT_TRUE(Shows(12, "SMYTH"));
  // Ending it: the entry is replaced by what is typed, and found.
  screen.Key("Ctrl-Y").Type("tay").Key("Enter");
  screen.Continue();
  ASSERT_TRUE(screen.finished());
  EXPECT_EQ(Field("LAST"), "Taylor");
}

TEST_F(KeySeekTest, EscAfterAFailedSeekLeavesTheEndOfFile) {
  screen.Type("zz").Key("Enter").Type(" ").Key("Esc");
  ASSERT_TRUE(screen.Run([&] { KeySeek(rt); }));
  EXPECT_TRUE(area().eof());
  EXPECT_EQ(Field("LAST"), "");
}

TEST_F(KeySeekTest, EnterOnAnEmptyEntryOpensTheLookupTable) {
  area().cursor().GoBottom();
  screen.Start([&] { KeySeek(rt); });
  screen.Key("Enter");
  screen.Continue();
  EXPECT_TRUE(Shows(6, "Lookup Table of Key")) << screen.Screen();
  // One line per contact, in name order, then the frame.
  const char* order[] = {"ADAMS", "BROWN", "SMITH          ADAM", "SMITH          ZED", "TAYLOR"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(screen.Text(7 + i, 24, static_cast<int>(std::strlen(order[i]))), order[i]);
  EXPECT_EQ(screen.Char(12, 22), 0xC0);
  // The list starts on the first record; a letter jumps; Enter chooses.
  screen.Type("s").Key("Enter").Key("Down").Key("Enter");
  screen.Continue();
  ASSERT_TRUE(screen.finished());
  EXPECT_EQ(Field("LAST"), "Smith");
  EXPECT_EQ(Field("FIRST"), "Zed");
  EXPECT_EQ(con.keyboard().queued(), 0u);
  ExpectRestored();
}

TEST(KeySeekPromptTest, KnownKeysWhateverTheirSpacingOrCase) {
  EXPECT_EQ(KeySeekPrompt("UPPER(LAST) + UPPER(FIRST) + UPPER(MI)"), kLastPrompt);
  EXPECT_EQ(KeySeekPrompt(testing::kCompanyKey), kCompanyPrompt);
  EXPECT_EQ(KeySeekPrompt("upper(acct)"), kAcctPrompt);
  EXPECT_EQ(KeySeekPrompt("upper(state)"), "Key to seek (ENTER for Lookup Table - ESC quits): ");
}

// The record screen's bar with the program's commands bound.
class RecordBarTest : public ::testing::Test {
 protected:
  RecordBarTest() {
    rt.memvars().Assign(ui::kExplodingWindows, Value::Logical(false));
    ui::StartToolkit(rt);
    rt.memvars().Assign(ui::kExplodingWindows, Value::Logical(false));
    SetRunTimeSwitches(rt);
    CreateSharedVariables(rt);
    rt.memvars().Assign("XCOLOR", Value::Chars("W+/R"));
    EXPECT_EQ(PrepareDataDirectory(cwd.path()), "");
    WorkArea& a = rt.work_areas().area(1);
    EXPECT_TRUE(a.Use("NAME.DBF"));
    for (const Contact& c : kContacts) EXPECT_NE(testing::AddContact(a, c), 0u);
    a.Goto(2);
    EXPECT_TRUE(a.changes().Lock());
    EXPECT_TRUE(a.changes().Replace("COMMENTS", Value::Memo("Met at the fair.")));
    testing::IndexContacts(a);
    a.GoTop();
    rt.memvars().Assign("MNUMREC", Value::Number(a.LastRec()));
    BindProgramCommands(commands);
  }
  bool RunLoop() {
    DrawRecordScreenFrame(rt);
    RecordContext context{rt, contacts, heap};
    return harness.Run([&] { RunCommandLoop(context, commands); });
  }

  testing::TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  ui::HeapPreconditioner heap;
  RecordCommands commands;
  WorkAreaContacts contacts{rt.work_areas().area(1)};
};

TEST_F(RecordBarTest, KeyShowsTheContactFound) {
  harness.Type("K").Type("smi").Key("Enter");
  EXPECT_FALSE(RunLoop());
  EXPECT_EQ(harness.Text(3, 55, 5), "Smith");
  EXPECT_EQ(harness.Text(3, 20, 4), "Adam");
  EXPECT_EQ(harness.Text(22, 2, 4), "Next");
}

// The Key command hides the cursor; the forms that follow show it while
// they are edited, and it is hidden again on the record screen.
TEST_F(RecordBarTest, FormsAfterKeyShowTheCursor) {
  DrawRecordScreenFrame(rt);
  RecordContext context{rt, contacts, heap};
  for (const char* form : {"A", "U"}) {
    SCOPED_TRACE(form);
    harness.Type("K").Type("smi").Key("Enter").Type(form);
    harness.Start([&] { RunCommandLoop(context, commands); });
    ASSERT_NE(harness.Screen().find("Enter data and press ENTER"), std::string::npos) << harness.Screen();
    EXPECT_TRUE(rt.console().screen().CursorVisible());
    harness.Key("Esc");
    harness.Continue();
    EXPECT_EQ(harness.Text(22, 2, 4), "Next");
    EXPECT_FALSE(rt.console().screen().CursorVisible());
    harness.Stop();
  }
}

TEST_F(RecordBarTest, ViewShowsTheMemoAndMemoEditsIt) {
  // Name order: Smith, Zed (record 2) is the fourth.
  harness.Type("N").Type("N").Type("N").Type("V");
  EXPECT_FALSE(RunLoop());
  EXPECT_NE(harness.Screen().find("[MEMO PAD]"), std::string::npos) << harness.Screen();
  EXPECT_NE(harness.Screen().find("Met at the fair."), std::string::npos);

  WorkArea& a = rt.work_areas().area(1);
  a.Goto(2);
  harness.Type("M").Key("Ins").Type("Call back. ").Key("Ctrl-W");
  EXPECT_FALSE(RunLoop());
  a.Goto(2);
  EXPECT_EQ(a.GetField("COMMENTS").text(), "Call back. Met at the fair.");
  EXPECT_EQ(harness.Text(18, 20, 13), "Memo Attached");
}

}  // namespace
}  // namespace hal
