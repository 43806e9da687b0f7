// The appointment table's times on the clock of other calendars. The table
// keeps "HH:MM" on a 12-hour clock without a morning or afternoon mark
// (hours 0 to 12); other calendars need the hour of the day. A time is read
// as office hours: 7 to 11 in the morning, 12 noon, 1 to 6 in the
// afternoon (13:00 to 18:59), 0 as written. A time of day outside
// 07:00-18:59 cannot be written so that it reads back the same.
#ifndef HALDOR_EXCHANGE_APPOINTMENT_CLOCK_H_
#define HALDOR_EXCHANGE_APPOINTMENT_CLOCK_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {

// The minute of the day an appointment time stands for; none for the
// empty time and for text that is no time.
std::optional<int> MinuteOfAppointmentTime(std::string_view time);

// The table's text for a minute of the day, zero-filled ("02:30" for
// 14:30). Sets `exact` to whether MinuteOfAppointmentTime() reads the same
// minute back.
std::string AppointmentTimeOfMinute(int minute, bool* exact);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_APPOINTMENT_CLOCK_H_
