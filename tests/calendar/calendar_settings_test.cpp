/*
 * Checks how the calendar's colour, position and directory are read from environment variables,
 * and how a directory becomes file paths. ReadCalendarSettings gets its values through a lookup
 * function, so From can serve them from a map without touching the real environment.
 * AppointmentFiles is tested apart from that, with the directory given directly.
 */
#include "calendar/calendar_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "calendar/appointment_files.h"

namespace hal::calendar {
namespace {

CalendarSettings From(const std::map<std::string, std::string>& env) {
  return ReadCalendarSettings([&env](const char* name) -> const char* {
    auto it = env.find(name);
    // Null stands for a variable that is not set. The other pointer reaches into env, which
    // outlives the call.
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(CalendarSettingsTest, DefaultsWhenNothingIsSet) {
  const CalendarSettings s = From({});
  EXPECT_EQ(s.main_color, "W+/R");
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.left, 7);
  EXPECT_EQ(s.appt_dir, "");
}

TEST(CalendarSettingsTest, PositionsAreClampedOntoTheScreen) {
  struct Case {
    const char* top;
    const char* left;
    int want_top;
    int want_left;
  };
  // Top is held within 0 to 12 and left within 0 to 58: "20" becomes 12, "-4" becomes 0, and
  // 99999999999, too large for a 32-bit number, still ends at 58.
  const Case cases[] = {
      {"3", "20", 3, 20},  {"20", "70", 12, 58}, {"-4", "-1", 0, 0},
      {" 5 ", "+9", 5, 9}, {"x", "7.5", 0, 7},   {"", "99999999999", 0, 58},
  };
  for (const Case& c : cases) {
    const CalendarSettings s = From({{"HALDOR_GFAPPTTOP", c.top}, {"HALDOR_GFAPPTLEFT", c.left}});
    EXPECT_EQ(s.top, c.want_top) << c.top;
    EXPECT_EQ(s.left, c.want_left) << c.left;
  }
}

TEST(CalendarSettingsTest, ColourAndDirectory) {
  EXPECT_EQ(From({{"HALDOR_GFAPPTCOL", "GR+/B"}}).main_color, "GR+/B");
  // A value of blanks counts as not set.
  EXPECT_EQ(From({{"HALDOR_GFAPPTCOL", "  "}}).main_color, "W+/R");
  EXPECT_EQ(From({{"HALDOR_APPTDIR", "/srv/appt"}}).appt_dir, "/srv/appt");
}

TEST(AppointmentFilesTest, DirectoryIsJoinedWithOneSlash) {
  struct Case {
    const char* dir;
    const char* table;
    const char* directory;
  };
  // A closing slash or backslash is dropped before one slash is put in, but "/" stays the root;
  // otherwise its table would be sought in the current directory.
  const Case cases[] = {
      {"", "APPT.DBF", "."},
      {"/srv/appt", "/srv/appt/APPT.DBF", "/srv/appt"},
      {"/srv/appt/", "/srv/appt/APPT.DBF", "/srv/appt"},
      {"shared\\", "shared/APPT.DBF", "shared"},
      {"/", "/APPT.DBF", "/"},
  };
  for (const Case& c : cases) {
    const AppointmentFiles files(c.dir);
    EXPECT_EQ(files.table(), c.table) << c.dir;
    EXPECT_EQ(files.directory(), c.directory) << c.dir;
  }
  const AppointmentFiles files("data");
  EXPECT_EQ(files.memo(), "data/APPT.DBT");
  EXPECT_EQ(files.date_index(), "data/APPTDATE.NTX");
  EXPECT_EQ(files.user_index(), "data/APPTUSER.NTX");
}

}  // namespace
}  // namespace hal::calendar
