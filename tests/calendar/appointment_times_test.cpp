/*
 * Checks the rules for appointment times given as five-character texts, and the conflict check
 * built on them. Single times are tested and zero-filled first, then pairs of times are compared,
 * and finally a day's list is searched for an overlap and the refusal message is put together.
 */
#include "calendar/appointment_times.h"

#include <gtest/gtest.h>

#include "calendar/appointment_conflict.h"
#include "runtime/core/date.h"

namespace hal::calendar {
namespace {

TEST(AppointmentTimesTest, ValidityAndZeroFilling) {
  struct Case {
    const char* typed;
    bool valid;
    const char* stored;
  };
  // A lone digit fills up from the left wherever it was typed: both " 9" and "9 " become "09".
  // Hours run from 00 to 12 and minutes to 59; a wholly blank time is valid, and a text that fails
  // comes back unchanged.
  const Case cases[] = {
      {"09:00", true, "09:00"}, {" 9:00", true, "09:00"},  {"9 :05", true, "09:05"},  {"12:59", true, "12:59"},
      {"00:30", true, "00:30"}, {"13:00", false, "13:00"}, {"99:99", false, "99:99"}, {"10:60", false, "10:60"},
      {"  :  ", true, "  :  "}, {"1x:00", false, "1x:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidTime(c.typed), c.valid) << c.typed;
    EXPECT_EQ(ZeroFilledTime(c.typed), c.stored) << c.typed;
  }
  EXPECT_TRUE(IsEmptyTime("  :  "));
  // Minutes without an hour do not count as an empty time.
  EXPECT_FALSE(IsEmptyTime("  :30"));
}

TEST(AppointmentTimesTest, OverlapTable) {
  struct Case {
    const char* start;
    const char* end;
    const char* other_start;
    const char* other_end;
    bool overlap;
  };
  // The end is not part of an appointment, so 10:00-11:00 may follow 09:00-10:00. Without an end
  // time only the start counts: 08:00-10:00 covers 09:00, while 08:00-09:00 stops just short of
  // it. Two open appointments with the same start do overlap.
  const Case cases[] = {
      // Against 09:00 - 10:00.
      {"09:30", "09:45", "09:00", "10:00", true},
      {"08:00", "09:30", "09:00", "10:00", true},
      {"08:00", "11:00", "09:00", "10:00", true},
      {"09:00", "09:15", "09:00", "10:00", true},
      {"09:00", "  :  ", "09:00", "10:00", true},
      {"10:00", "11:00", "09:00", "10:00", false},
      {"08:00", "09:00", "09:00", "10:00", false},
      // Against 09:00 with no end time, as a recurring series stores it.
      {"08:00", "08:30", "09:00", "  :  ", false},
      {"08:00", "09:00", "09:00", "  :  ", false},
      {"08:00", "10:00", "09:00", "  :  ", true},
      {"09:00", "  :  ", "09:00", "  :  ", true},
      {"10:00", "11:00", "09:00", "  :  ", false},
      // Times stored before they were zero-filled compare as the same times.
      {" 9:30", " 9:45", "09:00", "10:00", true},
      {"10:00", "11:00", " 9:00", "10:00", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimesOverlap(c.start, c.end, c.other_start, c.other_end), c.overlap)
        << c.start << "-" << c.end << " against " << c.other_start << "-" << c.other_end;
  }
}

TEST(AppointmentConflictTest, LeavesOutTheRecordBeingChanged) {
  Appointment dentist;
  dentist.time = "09:00";
  dentist.end_time = "10:00";
  // The 4 is the record number. Passing 4 leaves that record out, so a changed appointment does
  // not conflict with itself; 0 matches no record, as for a new appointment.
  const std::vector<AppointmentStore::Numbered> day = {{4, dentist}};
  EXPECT_TRUE(AnyOverlap(day, 0, "09:00", "10:00"));
  EXPECT_FALSE(AnyOverlap(day, 4, "09:00", "10:00"));
  EXPECT_FALSE(AnyOverlap({}, 0, "09:00", "10:00"));
}

TEST(AppointmentConflictTest, MessageNamesTheDateOnlyWhenAsked) {
  EXPECT_EQ(ConflictMessage(DayNumber(2026, 3, 9), false),
            "This appointment creates a conflict and thus cannot be added");
  EXPECT_EQ(ConflictMessage(DayNumber(2026, 3, 9), true),
            "This appointment creates a conflict on 03/09/26 and thus cannot be added");
}

}  // namespace
}  // namespace hal::calendar
