/*
 * Checks the iCalendar writer and reader on text in memory. Times in a CalendarEvent are minutes
 * of the local day, while the writer puts them into the file in UTC, so the tests first set the
 * process's time zone and then compare against times worked out for that zone. The rest covers
 * repeating events, which the reader turns into single ones, and malformed files, which must give
 * an error and no events.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "exchange/ical_reader.h"
#include "exchange/ical_writer.h"
#include "runtime/core/date.h"

namespace hal {
namespace {

// The machine's time zone set for one test.
class TimeZone {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned. tzset
  // makes the C library take up the new zone.
  explicit TimeZone(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // A TZ that was not set before is removed again rather than set to an empty string, which would
  // be a different setting.
  ~TimeZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // A copy would put the old zone back a second time, perhaps in the middle of another test.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

std::string Calendar(const std::string& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

TEST(IcalFormatTest, EventsRoundTripInTheMachinesTimeZone) {
  TimeZone zone("America/New_York");
  CalendarEvent timed;
  timed.date = DayNumber(2024, 7, 1);  // daylight saving time
  timed.start_minute = 9 * 60 + 30;
  timed.end_minute = 10 * 60 + 45;
  timed.summary = "Review, with \"quotes\"; and Ümlauts";
  timed.description = "Line one\nLine two, the end";
  timed.user = "ANN";
  timed.uid = "1@test";
  CalendarEvent open_end = timed;
  open_end.date = DayNumber(2024, 1, 15);  // standard time
  open_end.end_minute.reset();
  open_end.uid = "2@test";
  // Neither minute is set, which makes this a whole-day event, written as a plain date without a
  // time.
  CalendarEvent whole_day;
  whole_day.date = DayNumber(2024, 2, 29);
  whole_day.summary = "Leap day";
  whole_day.uid = "3@test";
  const std::string text = WriteIcalendar({timed, open_end, whole_day}, {}, 1700000000);
  // New York is four hours behind UTC in July and five in January, so the same 9:30 is written as
  // 13:30 for the first event and as 14:30 for the second.
  EXPECT_NE(text.find("DTSTART:20240701T133000Z"), std::string::npos) << text;
  EXPECT_NE(text.find("DTSTART:20240115T143000Z"), std::string::npos) << text;
  EXPECT_NE(text.find("DTSTART;VALUE=DATE:20240229"), std::string::npos) << text;
  EXPECT_EQ(text.find("DTEND:20240115"), std::string::npos) << "an empty end time is no DTEND";
  IcalReadResult back = ReadIcalendar(text);
  ASSERT_EQ(back.error, "");
  ASSERT_EQ(back.events.size(), 3u);
  const std::vector<CalendarEvent> written = {timed, open_end, whole_day};
  for (size_t i = 0; i < 3; ++i) {
    const CalendarEvent& want = written[i];
    const CalendarEvent& got = back.events[i];
    EXPECT_EQ(got.date, want.date) << i;
    EXPECT_EQ(got.start_minute, want.start_minute) << i;
    EXPECT_EQ(got.end_minute, want.end_minute) << i;
    EXPECT_EQ(got.summary, want.summary) << i;
    EXPECT_EQ(got.description, want.description) << i;
    EXPECT_EQ(got.user, want.user) << i;
    EXPECT_EQ(got.uid, want.uid) << i;
  }
}

TEST(IcalFormatTest, ZonesOfTheFileBecomeTheMachinesAndFloatingTimesStay) {
  TimeZone zone("Europe/Berlin");
  IcalReadResult result = ReadIcalendar(Calendar(
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20240105T100000Z\r\nDTEND:20240105T110000Z\r\nSUMMARY:utc\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;TZID=America/New_York:20240105T100000\r\nDURATION:PT30M\r\n"
      "SUMMARY:zoned\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20240105T100000\r\nSUMMARY:floating\r\nEND:VEVENT\r\n"));
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.events.size(), 3u);
  // Berlin is one hour ahead of UTC in January: 10:00 UTC becomes 11:00. For the second event,
  // 10:00 in New York is 15:00 UTC and so 16:00 here, and its 30 minutes of DURATION give the end
  // at 16:30. The third names no zone and stays at 10:00.
  EXPECT_EQ(result.events[0].start_minute, 11 * 60);
  EXPECT_EQ(result.events[0].end_minute, 12 * 60);
  EXPECT_EQ(result.events[1].start_minute, 16 * 60);
  EXPECT_EQ(result.events[1].end_minute, 16 * 60 + 30);
  EXPECT_EQ(result.events[2].start_minute, 10 * 60);
  EXPECT_FALSE(result.events[2].end_minute);
}

TEST(IcalFormatTest, RecurringEventsExpandOverABoundedWindow) {
  struct Case {
    const char* rule;
    size_t occurrences;
    int cut;
  };
  // Three weeks from January 5 less the excluded January 12 leave 2. The others have no end of
  // their own and are cut: 24 months, or 366 + 365 = 731 days as 2024 is a leap year, while the
  // hourly series stops at kMaxOccurrences.
  const Case cases[] = {
      {"RRULE:FREQ=WEEKLY;COUNT=3\r\nEXDATE:20240112T090000\r\n", 2, 0},
      {"RRULE:FREQ=MONTHLY\r\n", 24, 1},  // two years from the start
      {"RRULE:FREQ=DAILY\r\n", 731, 1},
      {"RRULE:FREQ=HOURLY\r\n", kMaxOccurrences, 1},
  };
  for (const Case& c : cases) {
    IcalReadResult result = ReadIcalendar(Calendar(std::string("BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20240105T090000\r\n") +
                                                   c.rule + "SUMMARY:series\r\nEND:VEVENT\r\n"));
    ASSERT_EQ(result.error, "") << c.rule;
    EXPECT_EQ(result.events.size(), c.occurrences) << c.rule;
    EXPECT_EQ(result.series_cut, c.cut) << c.rule;
  }
  IcalReadResult weekly = ReadIcalendar(Calendar(
      "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20240105T090000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:s\r\nEND:VEVENT\r\n"));
  ASSERT_EQ(weekly.events.size(), 2u);
  EXPECT_EQ(weekly.events[1].date, DayNumber(2024, 1, 12));
}

TEST(IcalFormatTest, MalformedFilesNameTheLineAndGiveNoEvents) {
  const std::string good = "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20240105T100000\r\nSUMMARY:ok\r\nEND:VEVENT\r\n";
  const std::pair<std::string, const char*> cases[] = {
      {Calendar(good + "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20241345T100000\r\nEND:VEVENT\r\n"),
       "line 11: bad date 20241345T100000 in DTSTART"},
      {Calendar(good + "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20240105T100000\r\n"), "line 9: BEGIN:VEVENT without its END"},
      {"BEGIN:VCALENDAR\r\n" + good, "line 1: BEGIN:VCALENDAR without its END"},
      {Calendar("BEGIN:VEVENT\r\nUID:2\r\nSUMMARY:no start\r\nEND:VEVENT\r\n"), "line 4: event without DTSTART"},
      {Calendar("BEGIN:VEVENT\r\nno colon here\r\nEND:VEVENT\r\n"), "line 5: not an iCalendar content line"},
  };
  for (const auto& [text, error] : cases) {
    IcalReadResult result = ReadIcalendar(text);
    EXPECT_EQ(result.error, error) << text;
    // Empty even where a good event came before the bad one: a file is read whole or not at all.
    EXPECT_TRUE(result.events.empty()) << text;
  }
}

}  // namespace
}  // namespace hal
