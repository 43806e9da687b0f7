/*
 * Converts dates between year, month and day, a Julian day number and two text forms. A day number
 * of 0 stands for no date: the parsers return it for input they refuse, and the formatters write
 * blanks for it and for anything below. DayNumber checks nothing itself, so both parsers ask
 * IsValidDate first.
 */
#include "runtime/core/date.h"

#include <cstdio>

namespace hal {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeap(year)) return 29;
  return kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int32_t DayNumber(int year, int month, int day) {
  // Fliegel and Van Flandern's conversion to the Julian day number.
  int a = (14 - month) / 12;
  // Years are counted from March, which puts the leap day last: January and February become months
  // 10 and 11 of the year before, March month 0.
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  // (153 * m + 2) / 5 is the number of days before month m: 0 for March, 31 for April, 61 for May.
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

CivilDate FromDayNumber(int32_t jdn) {
  // Day numbers outside years 1-9999 (damaged data, arithmetic gone wild)
  // are clamped so that the arithmetic below cannot overflow.
  static const int32_t kFirst = DayNumber(1, 1, 1);
  static const int32_t kLast = DayNumber(9999, 12, 31);
  if (jdn < kFirst) jdn = kFirst;
  if (jdn > kLast) jdn = kLast;
  int a = jdn + 32044;
  // Undoes DayNumber from the largest cycle down: 146097 days in 400 years give the century b,
  // 1461 days in four years the year d within it, and e is the day counted from 1 March.
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int d = (4 * c + 3) / 1461;
  int e = c - 1461 * d / 4;
  int m = (5 * e + 2) / 153;
  CivilDate out;
  out.day = e - (153 * m + 2) / 5 + 1;
  // Months 10 and 11 turn back into January and February, and m / 10 adds the year they belong to.
  out.month = m + 3 - 12 * (m / 10);
  out.year = 100 * b + d - 4800 + m / 10;
  return out;
}

int DayOfWeek(int32_t day) {
  if (day <= 0) return 0;
  // Julian day 0 fell on a Monday; DOW counts Sunday as 1.
  return static_cast<int>((day + 1) % 7) + 1;
}

std::string_view WeekdayName(int32_t day) {
  static const char* const kNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  int dow = DayOfWeek(day);
  return dow == 0 ? std::string_view() : kNames[dow - 1];
}

std::string_view MonthName(int month) {
  static const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12) return {};
  return kNames[month - 1];
}

std::string DateToText(int32_t day) {
  if (day <= 0) return "  /  /  ";
  CivilDate c = FromDayNumber(day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", c.month, c.day, c.year % 100);
  return buf;
}

std::string DateToSortable(int32_t day) {
  if (day <= 0) return "        ";
  CivilDate c = FromDayNumber(day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", c.year, c.month, c.day);
  return buf;
}

int32_t SortableToDate(std::string_view text) {
  // Only the first eight characters are read; whatever follows them is ignored.
  if (text.size() < 8) return 0;
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < widths[i]; ++k, ++pos) {
      char ch = text[pos];
      if (ch < '0' || ch > '9') return 0;
      parts[i] = parts[i] * 10 + (ch - '0');
    }
  }
  if (!IsValidDate(parts[0], parts[1], parts[2])) return 0;
  return DayNumber(parts[0], parts[1], parts[2]);
}

int32_t TextToDate(std::string_view text, int current_year) {
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int n = 0;
  bool in_number = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      if (!in_number) {
        if (n == 3) return 0;
        ++n;
        in_number = true;
      }
      // Four digits at most, leading zeros included, which also keeps the sum from overflowing.
      // Digits without separators, such as 010224, are therefore refused.
      if (digits[n - 1] >= 4) return 0;
      parts[n - 1] = parts[n - 1] * 10 + (ch - '0');
      ++digits[n - 1];
    } else {
      in_number = false;
    }
  }
  if (n != 3) return 0;
  int month = parts[0], day = parts[1], year = parts[2];
  // Goes by digits typed, not by value, and picks the year from 49 before to 50 after the current
  // one. In 2024, 74 becomes 2074 and 75 becomes 1975; in 2060, 05 becomes 2105.
  if (digits[2] <= 2) {
    int century = current_year - current_year % 100;
    year += century;
    if (year > current_year + 50) year -= 100;
    if (year <= current_year - 50) year += 100;
  }
  if (!IsValidDate(year, month, day)) return 0;
  return DayNumber(year, month, day);
}

}  // namespace hal
