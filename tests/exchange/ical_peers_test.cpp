// iCalendar files between our reader and writer and programs that no one
// here wrote: calcurse and python3-icalendar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "exchange/ical_reader.h"
#include "exchange/ical_writer.h"
#include "runtime/core/date.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::ProgramRun;
using testing::RunProgram;

constexpr const char* kPython = "/usr/bin/python3";

std::string PeerScript(const char* name) { return std::string(HALDOR_SOURCE_DIR) + "/tests/exchange/peers/" + name; }

// The machine's (and the peers') time zone for one test.
class IcalPeersTest : public ::testing::Test {
 protected:
  // The zone is set before the test body runs, so our writer and reader and the programs started
  // from the test work with the same one. tzset has to follow each change of TZ for this process
  // to notice it.
  IcalPeersTest() {
    setenv("TZ", "America/New_York", 1);
    tzset();
  }
  ~IcalPeersTest() override {
    unsetenv("TZ");
    tzset();
  }

  // One event of each kind: with start and end, with a start only, and for a whole day. Only the
  // first has a description and a user. The tests below spell out these values again in what they
  // expect, so a change here must be made there too.
  static std::vector<CalendarEvent> OurEvents() {
    CalendarEvent timed;
    timed.date = DayNumber(2024, 7, 1);
    timed.start_minute = 9 * 60 + 30;
    timed.end_minute = 10 * 60 + 45;
    timed.summary = "Review, with \"quotes\"; and Ümlauts";
    timed.description = "Line one\nLine two";
    timed.user = "ANN";
    timed.uid = "1@haldor";
    CalendarEvent open_end;
    open_end.date = DayNumber(2024, 1, 15);
    open_end.start_minute = 9 * 60 + 30;
    open_end.summary = "Open end";
    open_end.uid = "2@haldor";
    CalendarEvent whole_day;
    whole_day.date = DayNumber(2024, 2, 29);
    whole_day.summary = "Leap day";
    whole_day.uid = "3@haldor";
    return {timed, open_end, whole_day};
  }

  testing::TempCwd dir_;
};

TEST_F(IcalPeersTest, CalcurseImportsOursAndExportsItBack) {
  if (!testing::ProgramInstalled("calcurse")) GTEST_SKIP() << "calcurse is not installed";
  // Written to the current directory, which is dir_; calcurse is then given the full path.
  testing::TempCwd::WriteFile("ours.ics", WriteIcalendar(OurEvents(), {}, 1700000000));
  // -D gives calcurse a data directory inside dir_, so the calendar of whoever runs the test is
  // left alone. The export below must name the same directory to find what was imported here.
  ProgramRun run = RunProgram({"calcurse", "-D", dir_.path() + "/cc", "-q", "-i", dir_.path() + "/ours.ics"});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  run = RunProgram({"calcurse", "-D", dir_.path() + "/cc", "-x"});
  ASSERT_EQ(run.status, 0) << run.err;
  IcalReadResult back = ReadIcalendar(run.out);
  ASSERT_EQ(back.error, "") << run.out;
  ASSERT_EQ(back.events.size(), 3u) << run.out;
  // calcurse lists by date and keeps no user; an open end comes back as
  // an end at the start.
  const CalendarEvent& day = back.events[0];
  // The whole day comes first although January 15 is earlier, and the two timed events follow by
  // date. The indexes go by this order and not by that of OurEvents().
  EXPECT_EQ(day.date, DayNumber(2024, 2, 29));
  EXPECT_FALSE(day.start_minute);
  EXPECT_EQ(day.summary, "Leap day");
  const CalendarEvent& open = back.events[1];
  EXPECT_EQ(open.date, DayNumber(2024, 1, 15));
  EXPECT_EQ(open.start_minute, 9 * 60 + 30);
  // The reader takes an end equal to the start as no end, so the event comes back as it was
  // written.
  EXPECT_FALSE(open.end_minute);
  const CalendarEvent& timed = back.events[2];
  EXPECT_EQ(timed.date, DayNumber(2024, 7, 1));
  EXPECT_EQ(timed.start_minute, 9 * 60 + 30);
  EXPECT_EQ(timed.end_minute, 10 * 60 + 45);
  EXPECT_EQ(timed.summary, "Review, with \"quotes\"; and Ümlauts");
  EXPECT_EQ(timed.description, "Line one\nLine two");
}

TEST_F(IcalPeersTest, PythonIcalendarReadsOursWithEveryMappedValue) {
  if (RunProgram({kPython, "-c", "import icalendar"}).status != 0) GTEST_SKIP() << "python3-icalendar is not installed";
  testing::TempCwd::WriteFile("ours.ics", WriteIcalendar(OurEvents(), {}, 1700000000));
  ProgramRun read = RunProgram({kPython, PeerScript("icalendar_read.py"), dir_.path() + "/ours.ics"});
  ASSERT_EQ(read.status, 0) << read.err;
  // The whole output is compared, so an extra line fails too: the open event must have no DTEND,
  // and the last two no user. Times are in UTC, 9:30 in New York being 13:30 in July and 14:30 in
  // January.
  EXPECT_EQ(read.out,
            "EVENT\n"
            "SUMMARY: Review, with \"quotes\"; and Ümlauts\n"
            "DESCRIPTION: Line one\\nLine two\n"
            "X-HALDOR-USER: ANN\n"
            "DTSTART: 2024-07-01T13:30:00+00:00\n"
            "DTEND: 2024-07-01T14:45:00+00:00\n"
            "EVENT\n"
            "SUMMARY: Open end\n"
            "DTSTART: 2024-01-15T14:30:00+00:00\n"
            "EVENT\n"
            "SUMMARY: Leap day\n"
            "DTSTART: 2024-02-29\n");
}

TEST_F(IcalPeersTest, PythonIcalendarsSeriesAndWholeDayAreRead) {
  if (RunProgram({kPython, "-c", "import icalendar"}).status != 0) GTEST_SKIP() << "python3-icalendar is not installed";
  ProgramRun written = RunProgram({kPython, PeerScript("icalendar_write.py")});
  ASSERT_EQ(written.status, 0) << written.err;
  // The peer prints its calendar on standard output, and that text goes straight to the reader
  // without a file between.
  IcalReadResult read = ReadIcalendar(written.out);
  ASSERT_EQ(read.error, "") << written.out;
  ASSERT_EQ(read.events.size(), 4u) << written.out;  // four weeks, one left out, and the holiday
  // The first three events are what is left of the weekly series; each occurrence carries the
  // summary and description of the whole.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.events[i].summary, "Standup, daily; \"short\"");
    EXPECT_EQ(read.events[i].description, "Room 2\nBring notes");
  }
  // The series runs from March 4 in steps of a week, with March 11 left out. Its time is fixed in
  // UTC, so the local start moves from 9:00 to 10:00 when the clocks change.
  EXPECT_EQ(read.events[0].date, DayNumber(2024, 3, 4));
  EXPECT_EQ(read.events[0].start_minute, 9 * 60);  // 14:00 UTC in New York in standard time ...
  EXPECT_EQ(read.events[0].end_minute, 9 * 60 + 15);
  EXPECT_EQ(read.events[1].date, DayNumber(2024, 3, 18));  // ... and daylight saving time from March 10
  EXPECT_EQ(read.events[1].start_minute, 10 * 60);
  EXPECT_EQ(read.events[2].date, DayNumber(2024, 3, 25));
  EXPECT_EQ(read.events[3].date, DayNumber(2024, 5, 1));
  EXPECT_FALSE(read.events[3].start_minute);
}

}  // namespace
}  // namespace hal
