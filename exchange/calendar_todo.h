// One to-do item as it travels to and from iCalendar files (VTODO).
#ifndef HALDOR_EXCHANGE_CALENDAR_TODO_H_
#define HALDOR_EXCHANGE_CALENDAR_TODO_H_

#include <cstdint>
#include <string>

namespace hal {

struct CalendarTodo {
  std::string summary;      // the item, one line
  std::string category;     // "" when none
  std::string description;  // lines separated by "\n"
  int priority = 0;         // the to-do list's: higher is more important; 0 none
  int32_t due = 0;          // the day it is due; 0 when none
  bool done = false;
  std::string uid;
  int line = 0;  // where it starts in the file it was read from
};

// The iCalendar PRIORITY (1 highest ... 9 lowest, 0 undefined) for the
// to-do list's priority (higher is more important): 9 and above give 1,
// 1 gives 9, 0 gives 0.
int IcalPriority(int priority);

// The to-do list's priority for an iCalendar PRIORITY.
int TodoPriority(int ical_priority);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CALENDAR_TODO_H_
