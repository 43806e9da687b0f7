/*
 * Wraps three date helpers as functions of the expression language. Each lambda checks the type of
 * its argument first, throws a type-mismatch fault when it does not fit, and otherwise passes the
 * plain day number or count to the helper and wraps the result in a Value.
 */
#include "calendar/calendar_functions.h"

#include <span>

#include "calendar/month_step.h"
#include "calendar/recurrence_rules.h"
#include "runtime/core/fault.h"
#include "runtime/lang/function_registry.h"
#include "runtime/lang/value.h"

namespace hal::calendar {

void RegisterCalendarFunctions(FunctionRegistry& registry) {
  registry.Register({"NEXTMONTH",
                     [](Runtime&, std::span<Value> args) {
                       if (args.empty() || !args[0].is_date()) {
                         throw RuntimeFault(FaultKind::kTypeMismatch, "NEXTMONTH(): argument 1 is not a date");
                       }
                       return Value::Date(NextMonth(args[0].day()));
                     },
                     FunctionKind::kProgram, 1, 1});
  registry.Register({"APPT_DOM",
                     [](Runtime&, std::span<Value> args) {
                       // Day number 0 is refused here as if it were no date, while NEXTMONTH above
                       // passes it on to NextMonth.
                       if (args.empty() || !args[0].is_date() || args[0].day() == 0) {
                         throw RuntimeFault(FaultKind::kTypeMismatch, "APPT_DOM(): argument 1 is not a date");
                       }
                       return Value::Number(WeekdayOccurrence(args[0].day()));
                     },
                     FunctionKind::kProgram, 1, 1});
  registry.Register({"APPT_CDATE",
                     [](Runtime&, std::span<Value> args) {
                       // The upper bound is there for the cast below: 1e9 still fits a 32-bit int.
                       // The cast drops a fraction, so 2.7 is treated as 2.
                       if (args.empty() || !args[0].is_number() || args[0].number() < 0 || args[0].number() > 1e9) {
                         throw RuntimeFault(FaultKind::kTypeMismatch, "APPT_CDATE(): argument 1 is not a count");
                       }
                       return Value::Chars(Ordinal(static_cast<int>(args[0].number())));
                     },
                     FunctionKind::kProgram, 1, 1});
}

}  // namespace hal::calendar
