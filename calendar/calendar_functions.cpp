#include "calendar/calendar_functions.h"

#include <span>

#include "calendar/month_step.h"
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
}

}  // namespace hal::calendar
