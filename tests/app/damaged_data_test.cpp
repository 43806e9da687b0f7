// The whole program on damaged data and a full disk, started as the user
// starts it: damage is told before anything can be typed and nothing is
// written over a record; a save the disk refuses keeps the form and leaves
// the table byte for byte as it was; a record with a damaged memo is shown;
// a table that cannot be opened names the cause beside the number.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/contact_manager.h"
#include "app/contact_tables.h"
#include "app/damage_notice.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "contacts/installation.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_header.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/failing_file_io.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::FailingFileIo;
using testing::TempCwd;

class DamagedDataTest : public ::testing::Test {
 protected:
  DamagedDataTest() {
    rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
    BindProgramCommands(commands);
  }

  // An installation with these contacts (last names) and every index built.
  void Install(const std::vector<std::string>& last_names) {
    ASSERT_EQ(PrepareDataDirectory(cwd.path()), "");
    Runtime other;
    WorkAreas& areas = other.work_areas();
    ASSERT_TRUE(areas.area(1).Use("NAME.DBF"));
    for (const std::string& last : last_names) {
      ASSERT_TRUE(
          areas.area(1).changes().AppendRecordWith({{"LAST", Value::Chars(last)}, {"FIRST", Value::Chars("Ann")}}));
    }
    ASSERT_TRUE(areas.area(2).Use("STATE.DBF"));
    for (const ContactIndex& index : kContactIndexes) areas.area(index.area).indexes().IndexOn(index.key, index.file);
    areas.CloseDatabases();
  }

  // The record count in the header of NAME.DBF set to `count`.
  static void SetHeaderCount(uint32_t count) {
    std::string bytes = TempCwd::ReadFile("NAME.DBF");
    for (int i = 0; i < 4; ++i) bytes[DbfHeader::kCountOffset + i] = static_cast<char>(count >> (8 * i));
    TempCwd::WriteFile("NAME.DBF", bytes);
  }

  bool ScreenHas(std::string_view text) { return harness.Screen().find(text) != std::string::npos; }

  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  RecordCommands commands;
  ProgramResult result{ProgramOutcome::kFault, -1};
};

TEST_F(DamagedDataTest, AWrongRecordCountIsToldAtStartAndNothingIsWritten) {
  // The message box wraps the damage after its first words.
  struct Case {
    uint32_t count;
    const char* damage;
  } cases[] = {
      {1, "NAME.DBF is damaged: the file holds 3 records but its header"},
      {7, "NAME.DBF is damaged: its header counts 7 records but the"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    TempCwd dir;
    Runtime program_rt;
    program_rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
    ScreenHarness h(program_rt);
    ASSERT_EQ(PrepareDataDirectory(dir.path()), "");
    {
      Runtime other;
      WorkArea& area = other.work_areas().area(1);
      ASSERT_TRUE(area.Use("NAME.DBF"));
      for (const char* last : {"Adams", "Baker", "Clark"}) {
        ASSERT_TRUE(area.changes().AppendRecordWith({{"LAST", Value::Chars(last)}}));
      }
    }
    SetHeaderCount(c.count);
    const std::string before = TempCwd::ReadFile("NAME.DBF");

    h.Type("x");  // the splash
    h.Start([&] { result = RunContactManager(program_rt, commands); });
    ASSERT_FALSE(h.finished());
    // Before the record screen takes a command: the damage and the way out.
    std::string screen = h.Screen();
    EXPECT_NE(screen.find(c.damage), std::string::npos) << screen;
    EXPECT_NE(screen.find("It is open for reading only"), std::string::npos) << screen;
    EXPECT_NE(screen.find(kRepairAdvice), std::string::npos) << screen;
    // A key, then Add: refused with the same words instead of a form.
    h.Type("x").Type("A");
    h.Continue();
    ASSERT_FALSE(h.finished());
    screen = h.Screen();
    EXPECT_NE(screen.find(c.damage), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Enter data and press ENTER"), std::string::npos);
    // Delete is refused by the table in the same words, and the record
    // screen goes on.
    h.Type("x").Type("D").Key("Enter");
    h.Continue();
    ASSERT_FALSE(h.finished());
    screen = h.Screen();
    EXPECT_NE(screen.find(c.damage), std::string::npos) << screen;
    EXPECT_NE(screen.find(kRepairAdvice), std::string::npos) << screen;
    // The program goes on with the records it can read, and ends.
    h.Type("x");
    h.Continue();
    EXPECT_EQ(h.Text(3, 55, 5), "Adams");
    EXPECT_EQ(h.Text(20, 22, 35), std::string(35, ' ')) << "not marked";
    h.Key("Esc");
    h.Continue();
    ASSERT_TRUE(h.finished()) << h.Screen();
    EXPECT_EQ(result.outcome, ProgramOutcome::kEnded);
    EXPECT_EQ(TempCwd::ReadFile("NAME.DBF"), before);
  }
}

TEST_F(DamagedDataTest, ASaveOnAFullDiskKeepsTheFormAndLeavesTheTableAsItWas) {
  Install({"Adams"});
  const std::string table = TempCwd::ReadFile("NAME.DBF");
  const std::string memo = TempCwd::ReadFile("NAME.DBT");
  // From now on nothing can grow a file.
  rt.work_areas().set_file_io(std::make_shared<FailingFileIo>(0, FailingFileIo::Mode::kGrowth));

  harness.Type("x").Type("A");
  harness.Key("Enter").Type("Bob").Key("Enter").Key("Enter").Type("Lee").Key("PgDn").Type("Y");
  harness.Start([&] { result = RunContactManager(rt, commands); });
  ASSERT_FALSE(harness.finished());
  EXPECT_TRUE(ScreenHas("No space left on device")) << harness.Screen();
  EXPECT_TRUE(ScreenHas("nothing was added")) << harness.Screen();
  EXPECT_TRUE(ScreenHas("What you typed is still in the form")) << harness.Screen();
  EXPECT_EQ(TempCwd::ReadFile("NAME.DBF"), table);

  // A key closes the message: the form is back with what was typed.
  harness.Type("x");
  harness.Continue();
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(3, 20, 3), "Bob");
  EXPECT_EQ(harness.Text(3, 55, 3), "Lee");
  EXPECT_TRUE(ScreenHas("Enter data and press ENTER"));

  // Given up with Esc; the counter and the files are as before.
  harness.Key("Esc");
  harness.Continue();
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      1");
  harness.Key("Esc");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(TempCwd::ReadFile("NAME.DBF"), table);
  EXPECT_EQ(TempCwd::ReadFile("NAME.DBT"), memo);
}

TEST_F(DamagedDataTest, ADeleteTheDiskRefusesIsSaidAndTheRecordScreenGoesOn) {
  Install({"Adams"});
  const std::string table = TempCwd::ReadFile("NAME.DBF");
  // The first write fails; putting the record back afterwards works.
  rt.work_areas().set_file_io(std::make_shared<FailingFileIo>(0, FailingFileIo::Mode::kOnce));
  harness.Type("x").Type("D").Key("Enter");
  harness.Start([&] { result = RunContactManager(rt, commands); });
  ASSERT_FALSE(harness.finished());
  EXPECT_TRUE(ScreenHas("No space left on device")) << harness.Screen();
  EXPECT_TRUE(ScreenHas("record is as it was.")) << harness.Screen();
  EXPECT_EQ(TempCwd::ReadFile("NAME.DBF"), table);
  harness.Type("x");
  harness.Continue();
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(3, 55, 5), "Adams");
  EXPECT_EQ(harness.Text(20, 22, 35), std::string(35, ' ')) << "not marked";
  harness.Key("Esc");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(result.outcome, ProgramOutcome::kEnded);
}

TEST_F(DamagedDataTest, ARecordWithADamagedMemoIsShownFirstAndTheProgramGoesOn) {
  Install({"Adams", "Baker"});
  // Adams, the first record in name order, points past the end of NAME.DBT.
  std::string bytes = TempCwd::ReadFile("NAME.DBF");
  const size_t header = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
  const size_t record = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
  const size_t comments = 1 + 7 + 3 * 4 + 15 + 1 + 15 + 15 + 40 + 30 + 30 + 30 + 20 + 2 + 6 + 14 + 5 + 14 + 30 + 30 +
                          20 + 2 + 6 + 14 + 14;  // the offset of COMMENTS
  ASSERT_LT(comments + 10, record);
  std::memcpy(&bytes[header + comments], "       999", 10);
  TempCwd::WriteFile("NAME.DBF", bytes);

  harness.Type("x");
  harness.Start([&] { result = RunContactManager(rt, commands); });
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(3, 55, 5), "Adams");
  EXPECT_EQ(harness.Text(18, 20, 13), "Memo Damaged!");
  EXPECT_TRUE(ScreenHas("Record 1: memo block 999 is past the end of NAME.DBT; run haldor repair")) << harness.Screen();
  // The next record is sound and shown as always.
  harness.Type("N");
  harness.Continue();
  EXPECT_EQ(harness.Text(3, 55, 5), "Baker");
  EXPECT_EQ(harness.Text(18, 20, 13), std::string(13, ' '));
  EXPECT_FALSE(ScreenHas("haldor repair"));
  harness.Key("Esc");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(result.outcome, ProgramOutcome::kEnded);
}

TEST_F(DamagedDataTest, AnOpenFailureNamesTheCauseBesideTheNumber) {
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    const char* row0;
  } cases[] = {
      {"an empty memo file", "NAME.DBT", "", "Proc NAME line 0, NAME.DBF (84): the memo file NAME.DBT is empty"},
      {"a damaged header", "NAME.DBF", std::string("\x83\0\0\0\0\0\0\0\x28\0\x10\0", 12) + std::string(40, '\0'),
       "Proc NAME line 0, NAME.DBF (84): the header is damaged"},
      {"not a table", "NAME.DBF", "this is not a table",
       "Proc NAME line 0, NAME.DBF (84): it is not a dBase III table"},
      // The system's own error and its words, here for a name that is a
      // directory (a read-only file gives "(13): Permission denied").
      {"a directory", "NAME.DBF", "directory", "Proc NAME line 0, NAME.DBF (21): Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempCwd dir;
    Runtime program_rt;
    ScreenHarness h(program_rt);
    ASSERT_EQ(PrepareDataDirectory(dir.path()), "");
    TempCwd::WriteFile(c.file, c.bytes);
    if (c.bytes == "directory") {
      std::filesystem::remove(c.file);
      std::filesystem::create_directory(c.file);
    }
    h.Type("x");  // the splash
    h.Start([&] { result = RunContactManager(program_rt, commands); });
    ASSERT_FALSE(h.finished());
    if (c.bytes != "directory") {
      // Damage is told whole first, with its mend.
      EXPECT_NE(h.Screen().find(kRepairAdvice), std::string::npos) << h.Screen();
      h.Type("x");
      h.Continue();
    }
    EXPECT_EQ(h.Line(0).substr(0, std::strlen(c.row0)), c.row0);
    h.Type("N");  // No to Retry?
    h.Continue();
    ASSERT_TRUE(h.finished());
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(h.Line(0).substr(0, std::strlen(c.row0)), c.row0);
    EXPECT_EQ(h.Text(0, 65, 12), "Retry? (Y/N)");
    if (c.bytes != "directory") {
      EXPECT_EQ(TempCwd::ReadFile(c.file), c.bytes);
    }
  }
}

}  // namespace
}  // namespace hal
