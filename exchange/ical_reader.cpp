/*
 * Turns iCalendar text into plain lists of events and to-do items. CheckStructure goes over the
 * raw lines first, and only text that passes it reaches libical's parser. ReadIcalendar then walks
 * the parsed tree, with MakeEvent and MakeTodo copying each component into a struct of its own and
 * ToLocal bringing times to the machine's zone. Line numbers come from a separate scan of the
 * text, matched to the components by position, so both must run in file order. The first fault
 * ends the reading and drops the events gathered so far.
 */
#include "exchange/ical_reader.h"

#include <libical/ical.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"

namespace hal {

namespace {

// Lets a unique_ptr own the parsed tree. Freeing the root frees its children too, so the component
// pointers taken from it below are borrowed.
struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Whether a DATE or DATE-TIME value ("20240105", "20240105T100000",
// "20240105T100000Z") names a day and time that exist.
bool IsValidDateValue(std::string_view value) {
  // Reads `count` digits at `from`, or gives -1 when one is missing or is no digit, so a short
  // value fails without a length check beforehand. For "20240105", digits(4, 2) is 1.
  auto digits = [&](size_t from, size_t count) {
    int n = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (i >= value.size() || value[i] < '0' || value[i] > '9') return -1;
      n = n * 10 + (value[i] - '0');
    }
    return n;
  };
  const int year = digits(0, 4), month = digits(4, 2), day = digits(6, 2);
  if (year < 0 || month < 0 || day < 0 || !IsValidDate(year, month, day)) return false;
  if (value.size() == 8) return true;
  // Past the eight digits of a date, the shortest value with a time is 15 characters,
  // "20240105T100000".
  if (value.size() < 15 || value[8] != 'T') return false;
  const int hour = digits(9, 2), minute = digits(11, 2), second = digits(13, 2);
  // Second 60 is let through because a leap second is written that way.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) return false;
  return value.size() == 15 || (value.size() == 16 && value[15] == 'Z');
}

// The structure of the text line by line: BEGIN and END in pairs, every
// line a content line, the date values of the properties that carry them
// valid. Returns "" or the fault with its line.
std::string CheckStructure(std::string_view text) {
  // A stack of the components still open. The BEGIN line is kept with each, since that is the line
  // to report when the END is missing.
  std::vector<std::pair<std::string, int>> open;  // component, line of its BEGIN
  int number = 0;
  size_t pos = 0;
  std::string line;
  int line_start = 0;
  // Checks one whole content line, after its folded pieces have been joined; `at` is the line
  // where it began. An empty line passes, which also covers the first call below, made before
  // anything has been collected.
  auto check = [&](const std::string& content, int at) -> std::string {
    if (TrimBlanks(content).empty()) return "";
    const size_t colon = content.find(':');
    if (colon == std::string::npos || colon == 0) return LineError(at, "not an iCalendar content line");
    // Parameters end the name as well as the colon does: "DTSTART;VALUE=DATE:20240105" gives the
    // name DTSTART and the value 20240105.
    std::string name = AsciiUpper(content.substr(0, content.find_first_of(";:")));
    const std::string value(TrimBlanks(std::string_view(content).substr(colon + 1)));
    if (name == "BEGIN") {
      open.emplace_back(AsciiUpper(value), at);
    } else if (name == "END") {
      if (!open.empty() && open.back().first != AsciiUpper(value))
        return LineError(open.back().second, "BEGIN:" + open.back().first + " without its END");
      if (open.empty()) return LineError(at, "END:" + value + " without BEGIN:" + value);
      open.pop_back();
    } else if (name == "DTSTART" || name == "DTEND" || name == "DUE" || name == "RECURRENCE-ID") {
      if (!IsValidDateValue(value)) return LineError(at, "bad date " + value + " in " + name);
    } else if (name == "EXDATE" || name == "RDATE") {
      size_t start = 0;
      // The condition is <= so that an empty last item is looked at too: "20240105," has size 9,
      // the second round starts at 9, and the empty text fails as a date.
      for (size_t comma; start <= value.size(); start = comma + 1) {
        comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        const std::string_view one = std::string_view(value).substr(start, comma - start);
        // An item with a slash is a period, which RDATE may hold, and is passed over here.
        if (one.find('/') == std::string_view::npos && !IsValidDateValue(one))
          return LineError(at, "bad date " + std::string(one) + " in " + name);
      }
    }
    return "";
  };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    ++number;
    pos = end + 1;
    // A leading blank or tab marks a folded line: that one character is dropped and the rest joins
    // the line before. The check of a line therefore waits until the next unfolded line shows that
    // it is complete. The very first line has nothing to continue and is taken as it stands.
    if (!raw.empty() && (raw[0] == ' ' || raw[0] == '\t') && number > 1) {
      line.append(raw.substr(1));
      continue;
    }
    if (std::string error = check(line, line_start); !error.empty()) return error;
    line.assign(raw);
    line_start = number;
  }
  // The last line has no successor to trigger its check, so it is checked here, before the stack
  // is tested for components left open.
  if (std::string error = check(line, line_start); !error.empty()) return error;
  if (!open.empty()) return LineError(open.back().second, "BEGIN:" + open.back().first + " without its END");
  return "";
}

// A time of the file as a local day and minute.
void ToLocal(icaltimetype t, int32_t* day, int* minute) {
  // A time with a zone becomes an absolute time first, then the machine's local time, so the day
  // can change as well as the hour: 23:30 UTC on 5 January is day 6 January, minute 30, on a
  // machine one hour ahead. A time without a zone keeps its own day and clock time.
  if (t.zone != nullptr) {
    const time_t seconds = icaltime_as_timet_with_zone(t, t.zone);
    std::tm local{};
    localtime_r(&seconds, &local);
    *day = DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    *minute = local.tm_hour * 60 + local.tm_min;
    return;
  }
  *day = DayNumber(t.year, t.month, t.day);
  *minute = t.hour * 60 + t.minute;
}

// libical's getters return null for a property that is absent, and a std::string must not be built
// from null.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The event at `start` (an occurrence of `component`), `length` seconds
// long (negative: no end).
CalendarEvent MakeEvent(icalcomponent* component, icaltimetype start, long long length, int line) {
  CalendarEvent e;
  e.line = line;
  e.summary = Text(icalcomponent_get_summary(component));
  e.description = Text(icalcomponent_get_description(component));
  e.uid = Text(icalcomponent_get_uid(component));
  for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
    if (EqualsNoCase(Text(icalproperty_get_x_name(p)), "X-HALDOR-USER")) e.user = Text(icalproperty_get_x(p));
  }
  // A whole-day event leaves before either minute is set. The missing start minute is what marks
  // it as whole-day, and WriteIcalendar tests for the same thing.
  if (start.is_date) {
    e.date = DayNumber(start.year, start.month, start.day);
    return e;
  }
  int minute = 0;
  ToLocal(start, &e.date, &minute);
  e.start_minute = minute;
  if (length >= 0) {
    // The end is worked out from this occurrence's start, not read from the component, whose DTEND
    // belongs to the first occurrence only. A start at 10:00 with 5400 seconds ends at minute 690.
    // A start at 23:00 with 7200 seconds ends on the next day, so the end stays unset.
    icaltimetype end = icaltime_add(start, icaldurationtype_from_int(static_cast<int>(length)));
    int32_t end_day = 0;
    int end_minute = 0;
    ToLocal(end, &end_day, &end_minute);
    if (end_day == e.date) e.end_minute = end_minute;
  }
  return e;
}

CalendarTodo MakeTodo(icalcomponent* component, int line) {
  CalendarTodo t;
  t.line = line;
  t.summary = Text(icalcomponent_get_summary(component));
  t.description = Text(icalcomponent_get_description(component));
  t.uid = Text(icalcomponent_get_uid(component));
  if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_CATEGORIES_PROPERTY))
    t.category = Text(icalproperty_get_categories(p));
  if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY))
    t.priority = TodoPriority(icalproperty_get_priority(p));
  // This loop runs after PRIORITY has been read, so the list's own number, when present, replaces
  // the one converted from the standard scale.
  for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
    if (EqualsNoCase(Text(icalproperty_get_x_name(p)), "X-HALDOR-PRIORITY"))
      t.priority = std::atoi(icalproperty_get_x(p));
  }
  if (icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY) != nullptr) {
    const icaltimetype due = icalcomponent_get_due(component);
    if (due.is_date) {
      t.due = DayNumber(due.year, due.month, due.day);
    } else {
      int minute = 0;
      // A to-do item is due on a day, so the time only serves to find the right local day and the
      // minute is dropped.
      ToLocal(due, &t.due, &minute);
    }
  }
  // Either sign is enough: the status COMPLETED, or a COMPLETED property, which carries the time
  // of completion.
  t.done = icalcomponent_get_status(component) == ICAL_STATUS_COMPLETED ||
           icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY) != nullptr;
  return t;
}

// Whether `t` is one of the component's EXDATEs.
bool Excluded(icalcomponent* component, icaltimetype t) {
  for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
    icaltimetype excluded = icalproperty_get_exdate(p);
    // A DATE exclusion removes an occurrence by its day alone; one with a time must match the
    // exact moment.
    if (excluded.is_date ? icaltime_compare_date_only(excluded, t) == 0 : icaltime_compare(excluded, t) == 0)
      return true;
  }
  return false;
}

}  // namespace

IcalReadResult ReadIcalendar(std::string_view text) {
  IcalReadResult result;
  result.error = CheckStructure(text);
  if (!result.error.empty()) return result;
  std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(std::string(text).c_str()));
  if (root == nullptr) {
    result.error = "line 1: not an iCalendar file";
    return result;
  }
  // The lines the events start on, in order, for the reports.
  std::vector<int> event_lines, todo_lines;
  {
    // Collects the BEGIN lines in file order; the nth entry belongs to the nth component of its
    // kind in the loops below.
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      ++number;
      const std::string_view line = TrimBlanks(text.substr(pos, end - pos));
      if (StartsWithNoCase(line, "BEGIN:VEVENT")) event_lines.push_back(number);
      if (StartsWithNoCase(line, "BEGIN:VTODO")) todo_lines.push_back(number);
      pos = end + 1;
    }
  }
  icalcomponent* calendar = root.get();
  if (icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
    calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
  if (calendar == nullptr) {
    result.error = "line 1: no VCALENDAR";
    return result;
  }
  size_t index = 0;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event != nullptr;
       event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++index) {
    const int line = index < event_lines.size() ? event_lines[index] : 0;
    // libical keeps a property it could not parse in the tree as an X-LIC-ERROR property instead
    // of failing the parse, so each component has to be asked for one.
    if (icalproperty* error = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY)) {
      result.error = LineError(line, "event not understood: " + Text(icalproperty_get_xlicerror(error)));
      result.events.clear();
      return result;
    }
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start)) {
      result.error = LineError(line, "event without DTSTART");
      result.events.clear();
      return result;
    }
    // Stays -1, meaning no end, for a whole-day start or when neither DTEND nor DURATION is given.
    // libical's dtend getter works the end out from DURATION when DTEND is absent. A DTEND before
    // the start gives a negative length, which MakeEvent also takes as no end.
    long long length = -1;
    if (icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY) != nullptr ||
        icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY) != nullptr) {
      const icaltimetype end = icalcomponent_get_dtend(event);
      if (!start.is_date && !icaltime_is_null_time(end))
        length = static_cast<long long>(icaltime_as_timet_with_zone(end, end.zone)) -
                 static_cast<long long>(icaltime_as_timet_with_zone(start, start.zone));
    }
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (rule == nullptr) {
      result.events.push_back(MakeEvent(event, start, length, line));
      continue;
    }
    // A series: its occurrences from the start, two years and at most
    // 1,000 of them.
    icaltimetype last = start;
    // Adding to the year can name a day that does not exist. A start on 29 February 2024 gives 29
    // February 2026, which normalizing turns into 1 March.
    last.year += kRecurrenceYears;
    last = icaltime_normalize(last);
    std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator*)> occurrences(
        icalrecur_iterator_new(icalproperty_get_rrule(rule), start), icalrecur_iterator_free);
    if (occurrences == nullptr) {
      result.error = LineError(line, "recurrence rule not understood");
      result.events.clear();
      return result;
    }
    int count = 0;
    for (icaltimetype next = icalrecur_iterator_next(occurrences.get()); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(occurrences.get())) {
      // The limit itself is outside the window: a yearly series from 5 January 2024 yields 2024
      // and 2025 but not 5 January 2026. This break is also what stops a rule that has no end of
      // its own, and it counts the series as cut once.
      if (icaltime_compare(next, last) >= 0 || count == kMaxOccurrences) {
        ++result.series_cut;
        break;
      }
      // Excluded occurrences are skipped before the count goes up, so they use none of the cap.
      if (Excluded(event, next)) continue;
      result.events.push_back(MakeEvent(event, next, length, line));
      ++count;
    }
  }
  index = 0;
  for (icalcomponent* todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT); todo != nullptr;
       todo = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT), ++index) {
    const int line = index < todo_lines.size() ? todo_lines[index] : 0;
    if (icalproperty* error = icalcomponent_get_first_property(todo, ICAL_XLICERROR_PROPERTY)) {
      result.error = LineError(line, "to-do item not understood: " + Text(icalproperty_get_xlicerror(error)));
      result.events.clear();
      result.todos.clear();
      return result;
    }
    result.todos.push_back(MakeTodo(todo, line));
  }
  return result;
}

}  // namespace hal
