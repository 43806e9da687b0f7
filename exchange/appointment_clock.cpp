/*
 * Converts between the table's unmarked 12-hour text and minutes of the day, checking each written
 * time by reading it back.
 */
#include "exchange/appointment_clock.h"

#include <cstdio>

#include "calendar/appointment_times.h"

namespace hal {

namespace {

// Hours 1 to 6 are the afternoon's (13:00 to 18:59); 7 to 12 are as written.
constexpr int kLastAfternoonHour = 6;

}  // namespace

std::optional<int> MinuteOfAppointmentTime(std::string_view time) {
  if (calendar::IsEmptyTime(time) || !calendar::IsValidTime(time)) return std::nullopt;
  const std::string filled = calendar::ZeroFilledTime(time);
  int hour = (filled[0] - '0') * 10 + (filled[1] - '0');
  const int minute = (filled[3] - '0') * 10 + (filled[4] - '0');
  // "02:30" becomes hour 14, minute 870; "12:30" and "00:15" keep their hour.
  if (hour >= 1 && hour <= kLastAfternoonHour) hour += 12;
  return hour * 60 + minute;
}

std::string AppointmentTimeOfMinute(int minute, bool* exact) {
  int hour = minute / 60;
  // 870 gives "02:30" and reads back as 870; 1140 (19:00) gives "07:00", which reads back as 420,
  // so it is not exact.
  if (hour > 12) hour -= 12;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute % 60);
  *exact = MinuteOfAppointmentTime(text) == minute;
  return text;
}

}  // namespace hal
