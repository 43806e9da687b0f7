/*
 * Checks conversions between civil dates, day numbers and texts. Day number 0 stands for a blank
 * date, so blank text and an impossible date both give 0.
 */
#include "runtime/core/date.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

TEST(Date, RoundTripsAndWeekdays) {
  int32_t d = DayNumber(2026, 12, 22);
  CivilDate c = FromDayNumber(d);
  EXPECT_EQ(c.year, 2026);
  EXPECT_EQ(c.month, 12);
  EXPECT_EQ(c.day, 22);
  EXPECT_EQ(WeekdayName(d), "Tuesday");
  // Days count from Sunday as 1, and 0 is left for the blank date.
  EXPECT_EQ(DayOfWeek(d), 3);
  EXPECT_EQ(DayOfWeek(0), 0);
  EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);  // leap century
  EXPECT_EQ(DayNumber(1900, 3, 1) - DayNumber(1900, 2, 28), 1);
}

TEST(Date, TextForms) {
  int32_t d = DayNumber(1999, 7, 4);
  EXPECT_EQ(DateToText(d), "07/04/99");
  EXPECT_EQ(DateToText(0), "  /  /  ");
  EXPECT_EQ(DateToSortable(d), "19990704");
  EXPECT_EQ(DateToSortable(0), "        ");
  EXPECT_EQ(SortableToDate("19990704"), d);
  EXPECT_EQ(SortableToDate("        "), 0);
  EXPECT_EQ(SortableToDate("19991304"), 0);
}

TEST(Date, TwoDigitYearsSlideAroundTheCurrentYear) {
  // clang-format off
  struct Case {
    const char* text;
    int year;  // 0: blank date
  } cases[] = {
      {"01/02/26", 2026}, {"01/02/30", 2030}, {"01/02/76", 2076}, {"01/02/77", 1977},
      {"01/02/80", 1980}, {"01/02/1890", 1890}, {"02/30/26", 0},  {"  /  /  ", 0},
      {"13/01/26", 0},    {"1/2/3", 2003},
  };
  // clang-format on
  for (const Case& c : cases) {
    // With 2026 as the current year a two-digit year lands between 1977 and 2076: 76 is 50 years
    // ahead and stays, 77 would be 51 ahead and drops to 1977. Four digits are taken as written.
    int32_t d = TextToDate(c.text, 2026);
    if (c.year == 0) {
      EXPECT_EQ(d, 0) << c.text;
    } else {
      ASSERT_NE(d, 0) << c.text;
      EXPECT_EQ(FromDayNumber(d).year, c.year) << c.text;
    }
  }
}

}  // namespace
}  // namespace hal
