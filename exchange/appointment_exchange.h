// The appointment table (APPT.DBF, calendar/appointment_store.h) to and
// from iCalendar files, and the agenda for scripts.
#ifndef HALDOR_EXCHANGE_APPOINTMENT_EXCHANGE_H_
#define HALDOR_EXCHANGE_APPOINTMENT_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hal {

class OutputTarget;
class ProgressLine;
class Runtime;

// Which appointments: the days from `from` to `to` (day numbers, 0 for no
// bound) of `user` ("" for everyone; any letter case).
struct AppointmentSelection {
  int32_t from = 0;
  int32_t to = 0;
  std::string user;
};

struct AppointmentExportResult {
  uint64_t exported = 0;
  uint64_t todos = 0;
  std::string error;
};

// Writes the selected appointments, not marked for deletion, as one
// iCalendar file of VEVENTs, and without a user given the to-do items
// (todo_exchange.h) as VTODOs: DTSTART from the date and start time (a
// whole day without one), DTEND from the end time unless it is empty or
// the start time (as the calendar stores an empty one), SUMMARY the brief,
// DESCRIPTION the notes, X-HALDOR-USER the user id. `stamp` is the
// DTSTAMP. A directory without an appointment table gives an empty
// calendar (nothing is created).
AppointmentExportResult ExportAppointments(Runtime& rt, const AppointmentSelection& selection, long long stamp,
                                           OutputTarget& out, ProgressLine& progress);

struct AppointmentImportReport {
  uint64_t read = 0;  // events in the file, series expanded
  uint64_t added = 0;
  uint64_t duplicates = 0;  // the same user, date, start time and brief already there
  uint64_t todos_added = 0;
  uint64_t todo_duplicates = 0;  // the same category, item and due date already there
  int series_cut = 0;            // recurring events expanded only over the window
  int times_changed = 0;         // times the table's clock cannot tell back exactly
  int fields_with_lost_characters = 0;
  int fields_cut = 0;
  // Appointments skipped because they overlap one of the same user on the
  // same day, one line each ("12/24/26 09:00 ANN Brief").
  std::vector<std::string> conflicts;
  std::string error;
};

// Imports the events of `text`: each becomes one appointment of `user` (or,
// when "", of the event's X-HALDOR-USER; an event without either makes the
// whole file an error), added in one write under the calendar's append
// lock, unless it is already there or conflicts by the calendar's rule.
// Then its VTODOs go to the to-do list (todo_exchange.h). A malformed file
// writes nothing, unless `partial`.
AppointmentImportReport ImportAppointments(Runtime& rt, std::string_view text, const std::string& user, bool partial,
                                           ProgressLine& progress);

// The report as the command prints it, one line.
std::string DescribeAppointmentImport(const AppointmentImportReport& report);

// Writes the appointments of `days` days from `today` on (of `user`, or
// everyone's), grouped by day: a line with the weekday and date, then one
// line per appointment, "  09:00-10:00  ANN       Brief". Returns "" or
// the error.
std::string WriteAgenda(Runtime& rt, int32_t today, int days, const std::string& user, OutputTarget& out);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_APPOINTMENT_EXCHANGE_H_
