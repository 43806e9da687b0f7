// APPT_MAINT: the day list's entry form, over the list line it adds or
// edits.
#include <string>
#include <string_view>

#include "calendar/appointment_conflict.h"
#include "calendar/appointment_store.h"
#include "calendar/appointment_times.h"
#include "calendar/calendar_read.h"
#include "calendar/day_list.h"
#include "calendar/recurring_series.h"
#include "runtime/core/ascii_text.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/error_box.h"
#include "ui/windows/shadow_box.h"

namespace hal::calendar {

namespace {

constexpr const char* kNotSaved = "Could not lock record, not saved at this time";
constexpr const char* kChangedMeanwhile = "Another user changed this appointment, not saved";

// The form's fields: variable, column, picture, VALID text.
struct FormField {
  const char* variable;
  int col;
  const char* picture;
  const char* valid;
};
// The VALID texts are expressions for the form reader; the one of MENDTIME compares with MSTART,
// which EditAppointment() sets to the empty time, so an end left blank passes.
constexpr FormField kFields[] = {
    {"MUSERID", 3, "@!", "!empty(muserid)"},
    {"MTIME", 12, "##:##", "VAL(SUBSTR(mtime,1,2))<=12.AND.VAL(SUBSTR(mtime,4))<60"},
    {"MENDTIME", 18, "##:##",
     "mendtime=mstart.OR.(VAL(SUBSTR(mendtime,1,2))<=12.AND.VAL(SUBSTR(mendtime,4))<60).OR.LASTKEY()=5"},
    {"MBRIEF", 24, "", ""},
};

// A variable that is missing or holds no text reads as "", so the callers need no check of their
// own.
std::string Text(Runtime& rt, const char* name) {
  const Value* value = rt.memvars().Find(name);
  return value != nullptr && value->is_text() ? value->text() : std::string();
}

// The field checks once more for the whole form, whichever field it was
// accepted from: "" when they hold, else what is wrong.
std::string FormProblem(Runtime& rt) {
  if (TrimBlanks(Text(rt, "MUSERID")).empty()) return "Enter whose appointment this is";
  if (!IsValidTime(Text(rt, "MTIME"))) return "The start time must lie between 00:00 and 12:59";
  const std::string end = Text(rt, "MENDTIME");
  if (!IsEmptyTime(end) && !IsValidTime(end)) return "The end time must be empty or lie between 00:00 and 12:59";
  return "";
}

// Skips everything but digits, so " 9:30" gives 9, "12:00" gives 12 and the empty time gives 0.
int StartHour(std::string_view time) {
  int hours = 0;
  for (char ch : time.substr(0, 2)) {
    if (ch >= '0' && ch <= '9') hours = hours * 10 + (ch - '0');
  }
  return hours;
}

}  // namespace

// Runs the form until it is abandoned or free of problems, then adds, edits or starts a series,
// and answers with ret_val_ for the list: kBrowseRefresh by default, kBrowseEnd once FitToDay()
// was called. When storing, `recurring` takes precedence over `mode`.
int DayList::EditAppointment(Mode mode, bool recurring) {
  Console& console = rt_.console();
  ScreenBuffer& screen = console.screen();
  MemvarStore& vars = rt_.memvars();
  WorkArea& table = store_.area();
  MemvarStore::Frame frame(vars, "APPT_MAINT");
  for (const char* name : {"MUSERID", "MTIME", "MENDTIME", "MBRIEF", "MSTART"}) vars.DeclarePrivate(name);

  // The entry box and the key hints are drawn within this region, which the Restore() at the end
  // puts back.
  const std::string saved = screen.Save(cur_row_ - 1, 0, 24, 79);
  Appointment before;
  if (mode == Mode::kAdd) {
    vars.Assign("MUSERID", Value::Chars(std::string(kUserWidth, ' ')));
    vars.Assign("MTIME", Value::Chars(kNoTime));
    vars.Assign("MENDTIME", Value::Chars(kNoTime));
    vars.Assign("MBRIEF", Value::Chars(std::string(kBriefWidth, ' ')));
  } else {
    before = store_.Current();
    // Taken from the field and not from `before`, whose user and brief have lost their trailing
    // blanks: the variables keep the full field width.
    vars.Assign("MUSERID", Value::Chars(table.GetField("USERID").text()));
    vars.Assign("MTIME", Value::Chars(before.time));
    vars.Assign("MENDTIME", Value::Chars(before.end_time));
    vars.Assign("MBRIEF", Value::Chars(table.GetField("BRIEF").text()));
  }
  vars.Assign("MSTART", Value::Chars(kNoTime));
  ret_val_ = kBrowseRefresh;

  console.SetColor(c_.old_color);
  console.ClearRegion(22, 0, 24, 79);
  console.Say(23, 24, "save edits          exit without saving");
  console.SetColor("I");
  console.Say(23, 17, "Ctrl-W");
  console.Say(23, 40, "Esc");
  console.SetColor("GR+/B,I");
  ui::OpenShadowBox(rt_, cur_row_ - 1, 1, cur_row_ + 1, 77, 4);

  bool accepted = false;
  for (;;) {
    for (const FormField& f : kFields) DeclareGet(rt_, cur_row_, f.col, f.variable, f.picture, f.valid);
    const bool read = ReadWithCalendarCursor(rt_, c_);
    // A form with neither a start hour above 0 nor a description counts as abandoned, even when
    // the user chose to save: "00:30" with a blank description is dropped without a message.
    accepted = read && (StartHour(Text(rt_, "MTIME")) > 0 || !TrimBlanks(Text(rt_, "MBRIEF")).empty());
    if (!accepted) break;
    // The variables outlast the read, so a refused form comes back with what was typed.
    const std::string problem = FormProblem(rt_);
    if (problem.empty()) break;
    ui::ShowErrorBox(rt_, problem);
    console.SetColor("GR+/B,I");
  }

  if (accepted) {
    // Both times are rewritten before the conflict test, so that the test and the record see the
    // same text.
    vars.Assign("MTIME", Value::Chars(ZeroFilledTime(Text(rt_, "MTIME"))));
    vars.Assign("MENDTIME", Value::Chars(ZeroFilledTime(Text(rt_, "MENDTIME"))));
    const std::string user = Text(rt_, "MUSERID");
    const std::string start = Text(rt_, "MTIME");
    const std::string end = Text(rt_, "MENDTIME");
    // A series tests each of its dates, this one too, and skips only those
    // that conflict.
    if (!recurring) accepted = NoConflict(rt_, store_, {mode == Mode::kAdd, c_.tdate, user, start, end, false});
  }

  if (accepted && recurring) {
    Appointment entered;
    entered.user = Text(rt_, "MUSERID");
    entered.time = Text(rt_, "MTIME");
    entered.end_time = Text(rt_, "MENDTIME");  // an empty end stays empty in a series
    entered.brief = Text(rt_, "MBRIEF");
    AddRecurringSeries(rt_, c_, store_, entered);
    FitToDay();
    ret_val_ = kBrowseEnd;
  } else if (accepted) {
    Appointment a;
    a.user = Text(rt_, "MUSERID");
    a.date = c_.tdate;
    a.time = Text(rt_, "MTIME");
    // An appointment entered without an end is stored as ending when it starts, "09:00" to
    // "09:00"; the conflict test above was still given the empty end.
    a.end_time = IsEmptyTime(Text(rt_, "MENDTIME")) ? a.time : Text(rt_, "MENDTIME");
    a.brief = Text(rt_, "MBRIEF");
    if (mode == Mode::kAdd) {
      if (store_.Add(a)) {
        // When newday_ is set the list is not refitted and ret_val_ stays kBrowseRefresh.
        if (!newday_) {
          FitToDay();
          ret_val_ = kBrowseEnd;
        }
      } else {
        ui::ShowErrorBox(rt_, kNotSaved);
      }
    } else if (const auto lock = store_.LockUnchanged(before); lock == AppointmentStore::LockResult::kRefused) {
      ui::ShowErrorBox(rt_, kNotSaved);
    } else if (lock == AppointmentStore::LockResult::kChanged) {
      ui::ShowErrorBox(rt_, kChangedMeanwhile);
    } else {
      // COMMENTS is not among the fields, so an edit leaves the notes alone. The lock taken by
      // LockUnchanged() is held until the Unlock() below.
      table.changes().ReplaceFields({{"DATE", Value::Date(a.date)},
                                     {"TIME", Value::Chars(a.time)},
                                     {"BRIEF", Value::Chars(a.brief)},
                                     {"ENDTIME", Value::Chars(a.end_time)},
                                     {"USERID", Value::Chars(a.user)}});
    }
    newday_ = false;
    store_.Unlock();
  } else if (newday_ || c_.redraw) {
    // Also reached when NoConflict() refused the times, since that clears `accepted`; the stuffed
    // Esc is there for whatever reads the next key.
    console.keyboard().StuffKey(key::kEsc);
  }
  screen.Restore(cur_row_ - 1, 0, 24, 79, saved);
  return ret_val_;
}

}  // namespace hal::calendar
