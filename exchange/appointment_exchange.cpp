/*
 * Moves appointments between the table and iCalendar text, and prints an agenda. Export turns
 * table records into events, adds to-do items when no user is chosen, and writes the calendar once
 * everything is collected. Import goes the other way in two stages: events become appointments in
 * memory, then AddAppointments compares them with the stored ones and writes those that are new
 * and free of overlap; to-dos come last. Faults thrown while the store is in use are caught here
 * and become error texts in the results.
 */
#include "exchange/appointment_exchange.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "calendar/appointment.h"
#include "calendar/appointment_conflict.h"
#include "calendar/appointment_files.h"
#include "calendar/appointment_store.h"
#include "calendar/appointment_times.h"
#include "calendar/calendar_settings.h"
#include "exchange/appointment_clock.h"
#include "exchange/command_contacts.h"
#include "exchange/ical_reader.h"
#include "exchange/ical_writer.h"
#include "exchange/output_target.h"
#include "exchange/progress_line.h"
#include "exchange/table_text.h"
#include "exchange/todo_exchange.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/file_names.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

using calendar::Appointment;
using calendar::AppointmentStore;

calendar::AppointmentFiles Files() { return calendar::AppointmentFiles(calendar::ReadCalendarSettings().appt_dir); }

// Opens the store; "" or why not.
std::string OpenStore(AppointmentStore& store) {
  try {
    switch (store.Open()) {
      case calendar::StoreOpening::kOpen: return "";
      case calendar::StoreOpening::kIndexesBusy:
        return "APPT.DBF: an index is missing and another user has the table open";
      case calendar::StoreOpening::kTableBusy: return "APPT.DBF is in use by another user (opened for exclusive use)";
    }
  } catch (const std::exception& fault) {
    return "APPT.DBF: " + DescribeFault(fault);
  }
  // Reached only when Open() returns a value that the switch has no case for.
  return "APPT.DBF could not be opened";
}

bool Selected(const Appointment& a, const AppointmentSelection& s) {
  // Both bounds are inclusive, so equal values of from and to select a single day.
  if (s.from != 0 && a.date < s.from) return false;
  if (s.to != 0 && a.date > s.to) return false;
  return s.user.empty() || EqualsNoCase(a.user, s.user);
}

// The end time the calendar means: none when it is empty or the start.
std::optional<int> EndMinute(const Appointment& a) {
  if (calendar::IsEmptyTime(a.end_time)) return std::nullopt;
  // Both times are zero-filled first, so the comparison does not depend on how the hour was typed.
  if (calendar::ZeroFilledTime(a.end_time) == calendar::ZeroFilledTime(a.time)) return std::nullopt;
  return MinuteOfAppointmentTime(a.end_time);
}

CalendarEvent EventOf(const Appointment& a, uint32_t recno) {
  CalendarEvent e;
  e.date = a.date;
  e.start_minute = MinuteOfAppointmentTime(a.time);
  // An end counts only beside a readable start; an appointment whose start time is empty or
  // invalid leaves as an event of the whole day.
  if (e.start_minute) e.end_minute = EndMinute(a);
  e.summary = FieldToUtf8(a.brief);
  e.description = MemoToUtf8(a.notes);
  e.user = FieldToUtf8(a.user);
  // The uid is built from record number and date, so exporting an unchanged record again gives the
  // same uid, while moving the appointment to another day gives a new one.
  e.uid = "appt-" + std::to_string(recno) + "-" + DateToSortable(a.date) + "@haldor";
  return e;
}

// The text up to the event or to-do item in which the fault of `error` ("line N: ...")
// lies, closed as a calendar.
std::string TextBeforeFaultyEvent(std::string_view text, const std::string& error) {
  const int fault_line = std::atoi(error.c_str() + 5);
  size_t cut = 0, pos = 0;
  for (int number = 1; pos < text.size() && number <= fault_line; ++number) {
    // On a last line without a newline, find() gives npos and substr() shortens the huge length to
    // the rest of the text.
    const std::string_view line = TrimBlanks(text.substr(pos, text.find('\n', pos) - pos));
    if (StartsWithNoCase(line, "BEGIN:VEVENT") || StartsWithNoCase(line, "BEGIN:VTODO")) cut = pos;
    const size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return std::string(text.substr(0, cut)) + "END:VCALENDAR\r\n";
}

std::string Plural(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "12/24/26 09:00 ANN Brief" for the report of a skipped appointment.
std::string DescribeAppointment(const Appointment& a) {
  std::string line = DateToText(a.date);
  if (!calendar::IsEmptyTime(a.time)) line += " " + a.time;
  return line + " " + FieldToUtf8(a.user) + " " + FieldToUtf8(a.brief);
}

// Adds the appointments made from the file to the store, skipping those
// already there and those that conflict, into `out`.
void AddAppointments(Runtime& rt, std::vector<Appointment>& appointments, const std::vector<TableTextLosses>& losses,
                     ProgressLine& progress, AppointmentImportReport* out) {
  AppointmentImportReport& report = *out;
  AppointmentStore store(rt, Files());
  if (std::string error = OpenStore(store); !error.empty()) {
    report.error = error;
    return;
  }
  try {
    for (size_t i = 0; i < appointments.size(); ++i) {
      progress.Update(i + 1, appointments.size());
      Appointment& a = appointments[i];
      // The brief as the table holds it, for the comparison.
      std::string padded = a.brief;
      // Both briefs are filled with blanks to the same width, so trailing blanks cannot hide a
      // duplicate.
      padded.resize(calendar::kBriefWidth, ' ');
      bool duplicate = false;
      // The day is fetched anew for each appointment, so those added earlier in this run also
      // count as duplicates or conflicts.
      const std::vector<AppointmentStore::Numbered> day = store.UserDay(a.user, a.date);
      for (const AppointmentStore::Numbered& other : day) {
        std::string other_brief = other.appointment.brief;
        other_brief.resize(calendar::kBriefWidth, ' ');
        if (calendar::ZeroFilledTime(other.appointment.time) == calendar::ZeroFilledTime(a.time) &&
            other_brief == padded)
          duplicate = true;
      }
      // Duplicates are tested before overlaps, because an appointment already in the table would
      // usually overlap its own copy and be reported as a conflict.
      if (duplicate) {
        ++report.duplicates;
      } else if (calendar::AnyOverlap(day, 0, a.time, a.end_time)) {
        report.conflicts.push_back(DescribeAppointment(a));
      } else if (!store.Add(a)) {
        // A refused write ends the run. Appointments added so far stay in the table, and the
        // message tells how many there are.
        report.error = "APPT.DBF: another user's change held the table; " +
                       Plural(report.added, "appointment was", "appointments were") + " added before it";
        break;
      } else {
        ++report.added;
        // Losses count only for appointments really written; skipped ones changed nothing.
        // losses[i] belongs to appointments[i].
        report.fields_with_lost_characters += losses[i].fields_with_lost_characters;
        report.fields_cut += losses[i].fields_cut;
      }
    }
  } catch (const std::exception& fault) {
    report.error = "APPT.DBF: " + DescribeFault(fault);
  }
  // Stands after the handler so that the store is closed after a fault as well.
  store.Close();
}

}  // namespace

AppointmentExportResult ExportAppointments(Runtime& rt, const AppointmentSelection& selection, long long stamp,
                                           OutputTarget& out, ProgressLine& progress) {
  AppointmentExportResult result;
  std::vector<CalendarEvent> events;
  const calendar::AppointmentFiles files = Files();
  if (!FindFileAnyCase(files.table()).empty()) {
    AppointmentStore store(rt, files);
    result.error = OpenStore(store);
    if (!result.error.empty()) return result;
    try {
      WorkArea& area = store.area();
      const uint64_t total = area.LastRec();
      uint64_t seen = 0;
      for (area.GoTop(); !area.eof(); area.Skip()) {
        // Deleted records are counted too, because LastRec() includes them and the progress would
        // otherwise end short of the total.
        progress.Update(++seen, total);
        if (area.cursor().deleted()) continue;
        const Appointment a = store.Current();
        if (Selected(a, selection)) events.push_back(EventOf(a, area.recno()));
      }
    } catch (const std::exception& fault) {
      result.error = "APPT.DBF: " + DescribeFault(fault);
    }
    store.Close();
    if (!result.error.empty()) return result;
  }
  std::vector<CalendarTodo> todos;
  // To-do items carry no user, so they cannot be matched to a selection by user and are left out
  // of one.
  if (selection.user.empty()) {
    result.error = CollectTodos(rt, selection.from, selection.to, &todos);
    if (!result.error.empty()) return result;
  }
  // The first output of the export: an error in either the appointments or the to-dos returns
  // earlier and leaves `out` untouched.
  out.Write(WriteIcalendar(events, todos, stamp));
  result.exported = events.size();
  result.todos = todos.size();
  return result;
}

AppointmentImportReport ImportAppointments(Runtime& rt, std::string_view text, const std::string& user, bool partial,
                                           ProgressLine& progress) {
  AppointmentImportReport report;
  IcalReadResult read = ReadIcalendar(text);
  if (!read.error.empty()) {
    report.error = read.error;
    // In a partial run the first error stays in the report, so the caller still learns that the
    // file was not taken whole.
    if (!partial) return report;
    // The events before the one with the fault, as a calendar of their own.
    std::string before = TextBeforeFaultyEvent(text, read.error);
    read = ReadIcalendar(before);
    if (!read.error.empty()) return report;
  }
  report.read = read.events.size();
  report.series_cut = read.series_cut;
  // Every appointment is made before the first is written: an event
  // without a user, or with one that does not fit, makes the file an
  // error.
  std::vector<Appointment> appointments;
  // One entry per event, in event order. The loop below either adds an appointment for an event or
  // stops, so the two lists keep the same indexes.
  std::vector<TableTextLosses> losses(read.events.size());
  for (size_t i = 0; i < read.events.size(); ++i) {
    const CalendarEvent& e = read.events[i];
    Appointment a;
    // A user given by the caller overrides the one named in the event; either is stored in upper
    // case.
    a.user = AsciiUpper(user.empty() ? std::string(TrimBlanks(e.user)) : user);
    // An id that the conversion to the table's characters would alter is refused, since the
    // appointment would otherwise land under a different user.
    if (a.user.empty() || a.user.size() > calendar::kUserWidth || Utf8ToField(a.user, &losses[i]) != a.user) {
      report.error = "line " + std::to_string(e.line) +
                     (a.user.empty() ? ": the event names no user (give --user ID)"
                                     : ": the user id " + a.user + " is not 1 to 8 letters or digits");
      if (!partial) return report;
      // A partial run keeps the appointments made before this event and goes on to write them.
      break;
    }
    a.date = e.date;
    bool exact = true;
    // Without a start both times stay empty, and an end given alone is dropped.
    if (e.start_minute) {
      a.time = AppointmentTimeOfMinute(*e.start_minute, &exact);
      // A start at 20:00 is minute 1200 and becomes "08:00", which reads back as 480, so it is
      // counted. Start and end count separately, so one event can add two.
      if (!exact) ++report.times_changed;
      a.end_time = a.time;  // the calendar stores an empty end time so
      if (e.end_minute) {
        a.end_time = AppointmentTimeOfMinute(*e.end_minute, &exact);
        if (!exact) ++report.times_changed;
      }
    }
    std::string summary(TrimBlanks(e.summary));
    a.brief = Utf8ToField(summary, &losses[i]);
    std::string notes = e.description;
    // The width is checked after conversion, in the table's characters. The whole summary goes
    // below the description before the brief is cut, so the text survives in the notes: an event
    // with the description "Bring slides" gets that line first, then its full summary.
    if (a.brief.size() > calendar::kBriefWidth) {
      ++losses[i].fields_cut;
      notes += (notes.empty() ? "" : "\n") + summary;
      a.brief.resize(calendar::kBriefWidth);
    }
    if (!notes.empty()) a.notes = Utf8ToMemo(notes, &losses[i]);
    appointments.push_back(std::move(a));
  }

  // A file that holds only to-dos does not open the appointment table.
  if (!appointments.empty()) AddAppointments(rt, appointments, losses, progress, &report);
  // To-dos are imported only while no error is recorded, so a partial run that met a fault adds
  // none.
  if (report.error.empty()) {
    const TodoImportCounts todos = ImportTodos(rt, read.todos);
    report.todos_added = todos.added;
    report.todo_duplicates = todos.duplicates;
    report.fields_with_lost_characters += todos.losses.fields_with_lost_characters;
    report.fields_cut += todos.losses.fields_cut;
    report.error = todos.error;
  }
  return report;
}

std::string DescribeAppointmentImport(const AppointmentImportReport& report) {
  std::string line = "Imported " + Plural(report.added, "appointment", "appointments");
  std::vector<std::string> notes;
  // Duplicates alone are enough for this note, which then reads "0 to-do items added"; the skipped
  // ones are counted in the next note.
  if (report.todos_added > 0 || report.todo_duplicates > 0)
    notes.push_back(Plural(report.todos_added, "to-do item", "to-do items") + " added");
  // Appointments and to-dos share one figure: 2 and 1 give "3 duplicates skipped".
  if (report.duplicates + report.todo_duplicates > 0)
    notes.push_back(Plural(report.duplicates + report.todo_duplicates, "duplicate", "duplicates") + " skipped");
  if (!report.conflicts.empty())
    notes.push_back(Plural(report.conflicts.size(), "conflicting appointment", "conflicting appointments") +
                    " skipped");
  if (report.series_cut > 0)
    notes.push_back(Plural(static_cast<uint64_t>(report.series_cut), "recurring event", "recurring events") +
                    " taken for two years or 1,000 times only");
  if (report.times_changed > 0)
    notes.push_back(Plural(static_cast<uint64_t>(report.times_changed), "time", "times") +
                    " outside 07:00-18:59 kept on the 12-hour clock (read back differently)");
  if (report.fields_with_lost_characters > 0)
    notes.push_back(Plural(static_cast<uint64_t>(report.fields_with_lost_characters), "field", "fields") +
                    " lost characters code page 437 lacks (replaced by ?)");
  if (report.fields_cut > 0)
    notes.push_back(Plural(static_cast<uint64_t>(report.fields_cut), "text was", "texts were") +
                    " longer than its field (cut; a brief kept whole in the notes)");
  // The notes follow in brackets, as in "Imported 3 appointments (1 duplicate skipped; 1
  // conflicting appointment skipped)." The report's error is not part of this line, so a caller
  // has to look at it separately.
  if (!notes.empty()) {
    line += " (";
    for (size_t i = 0; i < notes.size(); ++i) line += (i > 0 ? "; " : "") + notes[i];
    line += ")";
  }
  return line + ".";
}

std::string WriteAgenda(Runtime& rt, int32_t today, int days, const std::string& user, OutputTarget& out) {
  const calendar::AppointmentFiles files = Files();
  if (FindFileAnyCase(files.table()).empty()) return "";
  AppointmentStore store(rt, files);
  if (std::string error = OpenStore(store); !error.empty()) return error;
  std::string error;
  try {
    // The last day is today + days - 1, so 1 covers today alone and 0 writes nothing.
    for (int32_t date = today; date < today + days; ++date) {
      bool heading = false;
      // SeekDay finds the day's first appointment and OnDay ends the walk, which relies on the
      // store's order keeping the appointments of a day together.
      for (bool found = store.SeekDay(date); found && store.OnDay(date); store.area().Skip()) {
        if (store.area().cursor().deleted()) continue;
        const Appointment a = store.Current();
        if (!user.empty() && !EqualsNoCase(a.user, user)) continue;
        // The heading waits for the first appointment that passes the filters, so a day with
        // nothing to show leaves no line.
        if (!heading) {
          out.Write(std::string(WeekdayName(date)) + " " + DateToText(date) + "\n");
          heading = true;
        }
        // Five blanks stand in for "09:00" and six for "-10:00", which keeps the user and brief
        // columns aligned.
        std::string times = calendar::IsEmptyTime(a.time) ? "     " : a.time;
        times += EndMinute(a) ? "-" + a.end_time : "      ";
        std::string who = FieldToUtf8(a.user);
        who.resize(calendar::kUserWidth, ' ');
        out.Write("  " + times + "  " + who + "  " + FieldToUtf8(a.brief) + "\n");
      }
    }
  } catch (const std::exception& fault) {
    // Days written before the fault stay in `out`; the caller gets the error besides.
    error = "APPT.DBF: " + DescribeFault(fault);
  }
  store.Close();
  return error;
}

}  // namespace hal
