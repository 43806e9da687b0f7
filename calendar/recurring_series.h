// APPT_RECUR: after the day list's entry form was accepted with R, asks how
// the appointment repeats and until when, then adds one appointment per
// date of the series, the day itself first. A date that would overlap
// another appointment of the same person is skipped with the conflict
// message; the series goes on.
#ifndef HALDOR_CALENDAR_RECURRING_SERIES_H_
#define HALDOR_CALENDAR_RECURRING_SERIES_H_

#include <cstddef>

#include "calendar/appointment.h"
#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

class AppointmentStore;

// A series longer than this many appointments, or running more than two
// years, is added only after the user agrees; none is longer than
// kMaxSeriesLength.
inline constexpr size_t kSeriesQuestionLength = 366;
inline constexpr size_t kMaxSeriesLength = 3660;

// APPT_RECUR: the series of `entered` (user, times and description as the
// form holds them; its date is ignored) from context.tdate, added through
// `store`. Sets context.redraw when it added the series.
void AddRecurringSeries(Runtime& rt, CalendarContext& context, AppointmentStore& store, const Appointment& entered);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_RECURRING_SERIES_H_
