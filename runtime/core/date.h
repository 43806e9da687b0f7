// Calendar arithmetic on day numbers (Julian day numbers; 0 is the blank
// date) and the MM/DD/YY text form the program shows.
#ifndef HALDOR_RUNTIME_CORE_DATE_H_
#define HALDOR_RUNTIME_CORE_DATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hal {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
};

// Day number of a proleptic Gregorian date; the date must be valid.
int32_t DayNumber(int year, int month, int day);
// The civil date of a day number > 0; numbers outside years 1-9999 are
// clamped to the nearest end of that range.
CivilDate FromDayNumber(int32_t day);
// True when year/month/day name a real date (years 1-9999).
bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);
// 1 = Sunday ... 7 = Saturday, as DOW() answers; 0 for the blank date.
int DayOfWeek(int32_t day);
// "Sunday" ... "Saturday"; "" for the blank date.
std::string_view WeekdayName(int32_t day);
// "January" ... "December"; "" for month 0 or out of range.
std::string_view MonthName(int month);

// "MM/DD/YY"; the blank date is "  /  /  ".
std::string DateToText(int32_t day);
// "YYYYMMDD"; the blank date is eight blanks.
std::string DateToSortable(int32_t day);
// Reads "YYYYMMDD"; blanks or anything unreadable give the blank date.
int32_t SortableToDate(std::string_view text);

// Reads "MM/DD/YY" or "MM/DD/YYYY" (any non-digit separates). A two-digit
// year is placed in the century that puts it within 50 years of
// `current_year`, so "30" typed in 2026 is 2030 and "80" is 1980. Returns 0
// (the blank date) for blank or impossible input.
int32_t TextToDate(std::string_view text, int current_year);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_DATE_H_
