/*
 * Converts priorities between two opposite scales by subtracting from 10, so 3 becomes 7 both
 * ways.
 */
#include "exchange/calendar_todo.h"

#include <algorithm>

namespace hal {

int IcalPriority(int priority) { return priority <= 0 ? 0 : 10 - std::min(priority, 9); }

// Values above 9 count as undefined here, whereas IcalPriority clamps them: 12 gives 1.
int TodoPriority(int ical_priority) { return ical_priority <= 0 || ical_priority > 9 ? 0 : 10 - ical_priority; }

}  // namespace hal
