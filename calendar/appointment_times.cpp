/*
 * Turns typed appointment times into zero-filled texts and compares those texts to find out
 * whether two appointments collide. A time is split at its colon, each half is read as a number,
 * and the pair is range-checked before it is written back with two digits a side. For valid times
 * the equal width makes text order and number order agree, so the overlap test needs no conversion
 * to minutes.
 */
#include "calendar/appointment_times.h"

#include <cstdio>

#include "calendar/appointment.h"

namespace hal::calendar {

namespace {

// VAL() of a short text: its leading digits after any blanks; -1 when
// something other than blanks and digits is in it.
int Digits(std::string_view text) {
  int value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  for (; i < text.size(); ++i) {
    if (text[i] != ' ') return -1;
  }
  return value;
}

// -1 marks a half that could not be read; it fails the range check in IsValidTime.
struct Parts {
  int hours = -1;
  int minutes = -1;
};

Parts Split(std::string_view time) {
  if (time.size() != 5 || time[2] != ':') return {};
  return {Digits(time.substr(0, 2)), Digits(time.substr(3))};
}

// The start, or the end when one is given, zero-filled.
std::string EndOrStart(std::string_view start, std::string_view end) {
  return ZeroFilledTime(IsEmptyTime(end) ? start : end);
}

}  // namespace

bool IsEmptyTime(std::string_view time) { return time.find_first_not_of(" :") == std::string_view::npos; }

bool IsValidTime(std::string_view time) {
  const Parts parts = Split(time);
  return parts.hours >= 0 && parts.hours <= 12 && parts.minutes >= 0 && parts.minutes < 60;
}

std::string ZeroFilledTime(std::string_view time) {
  if (IsEmptyTime(time)) return kNoTime;
  if (!IsValidTime(time)) return std::string(time);
  const Parts parts = Split(time);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.hours, parts.minutes);
  return text;
}

bool TimesOverlap(std::string_view start, std::string_view end, std::string_view other_start,
                  std::string_view other_end) {
  const std::string s = ZeroFilledTime(start);
  const std::string e = EndOrStart(start, end);
  const std::string os = ZeroFilledTime(other_start);
  const std::string oe = EndOrStart(other_start, other_end);
  // 09:00-10:00 against 10:00-11:00: "10:00" < "10:00" fails, so touching is no overlap. The
  // equality test catches equal starts without end times, where os < e would fail.
  return s == os || (s < oe && os < e);
}

}  // namespace hal::calendar
