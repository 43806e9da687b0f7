// The calendar reached the way a user reaches it: the program's record
// screen, Other, Appointments.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/contact_manager.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "contacts/installation.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

// Drives the whole program by keys in one session: the splash, the auxiliary menu, the calendar,
// one appointment, and back again. Continue comes before each read of the screen, so that the keys
// queued ahead of it have been handled. The clock is fixed and the data directory is prepared
// first in a temporary current directory, where the table files are then looked for by bare name.
TEST(CalendarProgramTest, OtherAppointmentsCreatesTheFilesAndKeepsWhatIsEntered) {
  testing::TempCwd cwd;
  Runtime rt;
  rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
  ASSERT_EQ(PrepareDataDirectory(cwd.path()), "");
  RecordCommands commands;
  BindProgramCommands(commands);
  ScreenHarness harness(rt);
  harness.Start([&] { RunContactManager(rt, commands); });
  harness.Type("x");  // past the splash
  harness.Continue();
  harness.Type("O");  // Other
  harness.Continue();
  ASSERT_NE(harness.Screen().find("Auxiliary Menu"), std::string::npos);
  harness.Type("A");  // Appointments
  harness.Continue();
  ASSERT_NE(harness.Screen().find("CALENDAR OPTIONS"), std::string::npos);
  for (const char* file : {"APPT.DBF", "APPT.DBT", "APPTDATE.NTX", "APPTUSER.NTX"}) {
    EXPECT_TRUE(testing::TempCwd::Exists(file)) << file;
  }
  EXPECT_FALSE(testing::TempCwd::Exists("TEMPAPPT.DBF"));
  // Enter opens the day, which is empty, so the form is there at once. ALICE needs an Enter after
  // it, while four digits fill a time field and move on by themselves.
  harness.Key("Enter").Type("ALICE").Key("Enter").Type("0900").Type("1000").Type("Dentist").Key("Ctrl-W");
  harness.Key("Esc");
  harness.Continue();
  EXPECT_NE(harness.Screen().find("ALICE    09:00 - 10:00 Dentist"), std::string::npos);
  harness.Key("Esc");  // leaves the calendar for the auxiliary menu
  harness.Continue();
  EXPECT_NE(harness.Screen().find("Auxiliary Menu"), std::string::npos);
  EXPECT_EQ(harness.Screen().find("CALENDAR OPTIONS"), std::string::npos);
}

}  // namespace
}  // namespace hal
