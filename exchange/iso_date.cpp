/*
 * Converts between day numbers and ISO date text; reading gathers eight digits and checks that
 * they name a real day.
 */
#include "exchange/iso_date.h"

#include <cstdio>

#include "runtime/core/date.h"

namespace hal {

std::string IsoDate(int32_t day) {
  const CivilDate date = FromDayNumber(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

int32_t DayOfIsoText(std::string_view text) {
  std::string digits;
  // A hyphen is passed over only after four or six digits: "2026-12-24" collects 20261224, while
  // "2026/12/24" stops at four and gives 0.
  for (size_t i = 0; i < text.size() && digits.size() < 8; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (!(c == '-' && (digits.size() == 4 || digits.size() == 6))) {
      break;
    }
  }
  if (digits.size() != 8) return 0;
  const int year = std::stoi(digits.substr(0, 4));
  const int month = std::stoi(digits.substr(4, 2));
  const int day = std::stoi(digits.substr(6, 2));
  return IsValidDate(year, month, day) ? DayNumber(year, month, day) : 0;
}

}  // namespace hal
