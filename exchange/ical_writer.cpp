/*
 * Builds a libical component tree from the events and to-do items and prints it as one text. Each
 * property is handed to its component, and each component to the calendar, so the single owner at
 * the top frees everything. UtcTime and WholeDay make the two kinds of date value: a moment for
 * timed events, a bare day for whole-day events and due dates. All entries share one DTSTAMP.
 */
#include "exchange/ical_writer.h"

#include <libical/ical.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "runtime/core/date.h"

namespace hal {

namespace {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// Local day and minute as a UTC time.
icaltimetype UtcTime(int32_t day, int minute) {
  const CivilDate date = FromDayNumber(day);
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_hour = minute / 60;
  local.tm_min = minute % 60;
  local.tm_isdst = -1;
  return icaltime_from_timet_with_zone(std::mktime(&local), 0, icaltimezone_get_utc_timezone());
}

// The null date comes with its is_date flag set, so libical prints the day without a time.
icaltimetype WholeDay(int32_t day) {
  const CivilDate date = FromDayNumber(day);
  icaltimetype t = icaltime_null_date();
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  return t;
}

// The caller must add the property to a component, which then owns it.
icalproperty* XProperty(const char* name, const std::string& value) {
  icalproperty* p = icalproperty_new_x(value.c_str());
  icalproperty_set_x_name(p, name);
  return p;
}

}  // namespace

std::string WriteIcalendar(const std::vector<CalendarEvent>& events, const std::vector<CalendarTodo>& todos,
                           long long stamp) {
  // The typed null ends the variable argument list; without it libical would read on past the last
  // property.
  std::unique_ptr<icalcomponent, ComponentFree> calendar(icalcomponent_vanew(
      ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
      icalproperty_new_prodid("-//Haldor//Name & Address System//EN"), static_cast<void*>(nullptr)));
  const icaltimetype dtstamp =
      icaltime_from_timet_with_zone(static_cast<time_t>(stamp), 0, icaltimezone_get_utc_timezone());
  for (const CalendarEvent& e : events) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(e.uid.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(dtstamp));
    if (e.start_minute) {
      icalcomponent_add_property(event, icalproperty_new_dtstart(UtcTime(e.date, *e.start_minute)));
      // An end is stored as a minute of the event's own day, so the start's date serves for both.
      if (e.end_minute) icalcomponent_add_property(event, icalproperty_new_dtend(UtcTime(e.date, *e.end_minute)));
    } else {
      icalproperty* start = icalproperty_new_dtstart(WholeDay(e.date));
      icalcomponent_add_property(event, start);
    }
    icalcomponent_add_property(event, icalproperty_new_summary(e.summary.c_str()));
    if (!e.description.empty()) icalcomponent_add_property(event, icalproperty_new_description(e.description.c_str()));
    if (!e.user.empty()) icalcomponent_add_property(event, XProperty("X-HALDOR-USER", e.user));
    icalcomponent_add_component(calendar.get(), event);
  }
  for (const CalendarTodo& t : todos) {
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(t.uid.c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(dtstamp));
    icalcomponent_add_property(todo, icalproperty_new_summary(t.summary.c_str()));
    if (!t.category.empty()) icalcomponent_add_property(todo, icalproperty_new_categories(t.category.c_str()));
    // PRIORITY holds the number converted to the standard scale. The X property keeps the exact
    // one, which the reader prefers when the file comes back. Zero writes neither.
    if (t.priority != 0) {
      icalcomponent_add_property(todo, icalproperty_new_priority(IcalPriority(t.priority)));
      icalcomponent_add_property(todo, XProperty("X-HALDOR-PRIORITY", std::to_string(t.priority)));
    }
    if (t.due != 0) icalcomponent_add_property(todo, icalproperty_new_due(WholeDay(t.due)));
    icalcomponent_add_property(todo, icalproperty_new_status(t.done ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (!t.description.empty()) icalcomponent_add_property(todo, icalproperty_new_description(t.description.c_str()));
    icalcomponent_add_component(calendar.get(), todo);
  }
  // The _r form returns a buffer that belongs to the caller, hence the free after the copy.
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  std::string out = text != nullptr ? text : "";
  std::free(text);
  return out;
}

}  // namespace hal
