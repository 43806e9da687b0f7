// One appointment as the calendar keeps it: a record of APPT.DBF.
#ifndef HALDOR_CALENDAR_APPOINTMENT_H_
#define HALDOR_CALENDAR_APPOINTMENT_H_

#include <cstdint>
#include <string>

namespace hal::calendar {

// The field widths of the appointment table.
inline constexpr int kUserWidth = 8;
inline constexpr int kTimeWidth = 5;
inline constexpr int kBriefWidth = 50;

// The empty time: blank, colon, blank.
inline constexpr const char* kNoTime = "  :  ";

struct Appointment {
  std::string user;                // USERID, upper case, never empty
  int32_t date = 0;                // DATE, a day number
  std::string time = kNoTime;      // TIME, "HH:MM" or kNoTime
  std::string end_time = kNoTime;  // ENDTIME, the same
  std::string brief;               // BRIEF, one line
  std::string notes;               // COMMENTS, the memo

  bool operator==(const Appointment&) const = default;
};

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_APPOINTMENT_H_
