// Makes the calendar's date functions callable from expression texts.
#ifndef HALDOR_CALENDAR_CALENDAR_FUNCTIONS_H_
#define HALDOR_CALENDAR_CALENDAR_FUNCTIONS_H_

namespace hal {
class FunctionRegistry;
}  // namespace hal

namespace hal::calendar {

// Registers NEXTMONTH(date), APPT_DOM(date) and APPT_CDATE(n).
void RegisterCalendarFunctions(FunctionRegistry& registry);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_CALENDAR_FUNCTIONS_H_
