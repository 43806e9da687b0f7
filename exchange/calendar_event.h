// One appointment or to-do item as it travels to and from iCalendar files:
// a local day, optional start and end times in minutes after local
// midnight, and UTF-8 texts.
#ifndef HALDOR_EXCHANGE_CALENDAR_EVENT_H_
#define HALDOR_EXCHANGE_CALENDAR_EVENT_H_

#include <cstdint>
#include <optional>
#include <string>

namespace hal {

struct CalendarEvent {
  int32_t date = 0;                 // the local day (runtime/core/date.h)
  std::optional<int> start_minute;  // none: an event of the whole day
  std::optional<int> end_minute;    // none: an event without an end
  std::string summary;              // one line
  std::string description;          // lines separated by "\n"
  std::string user;                 // whose appointment; "" when not said
  std::string uid;                  // "" when the file gave none
  int line = 0;                     // where it starts in the file it was read from
};

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CALENDAR_EVENT_H_
