/*
 * Turns one accepted appointment into a series: the user picks a rule and an ending date, agrees
 * if the series is long, and the dates are then added one by one. The same vector of steps is
 * first measured for the question and then walked for the adding, so the question speaks of the
 * dates that are tried. Leaving the list or declining the question returns before the store is
 * touched.
 */
#include "calendar/recurring_series.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/appointment_conflict.h"
#include "calendar/appointment_store.h"
#include "calendar/calendar_read.h"
#include "calendar/recurrence_rules.h"
#include "runtime/core/date.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/widgets/pick_list.h"
#include "ui/dialogs/error_box.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/yes_no.h"
#include "ui/windows/shadow_box.h"
#include "ui/windows/wait_notice.h"

namespace hal::calendar {

namespace {

constexpr const char* kNotAdded = "Could not lock file, record not added at this time";
constexpr const char* kAddingNotice = "Adding recurring appointments... please wait";

// The day two years after `date` (28 February for a 29th).
int32_t TwoYearsAfter(int32_t date) {
  const CivilDate d = FromDayNumber(date);
  return DayNumber(d.year + 2, d.month, std::min(d.day, DaysInMonth(d.year + 2, d.month)));
}

// ENDX, read with the VALID "endx>=tdate"; Esc keeps the day itself.
int32_t AskEndingDate(Runtime& rt, const CalendarContext& c) {
  Console& console = rt.console();
  MemvarStore& vars = rt.memvars();
  // The VALID text names both dates as variables, so they have to exist as privates while the form
  // is read.
  MemvarStore::Frame frame(vars, "APPT_RECUR");
  vars.DeclarePrivate("ENDX");
  vars.DeclarePrivate("TDATE");
  vars.Assign("ENDX", Value::Date(c.tdate));
  vars.Assign("TDATE", Value::Date(c.tdate));
  console.SetColor(c.main_color);
  // Lies inside the caller's list box (rows 18 to 20 of 16 to 22 or 23) and is not closed here;
  // the caller closes the outer box.
  ui::OpenShadowBox(rt, 18, 49, 20, 71, 2);
  console.SetColor("+" + c.main_color);
  console.Say(19, 50, "Ending date:");
  DeclareGet(rt, 19, 62, "ENDX", "@D", "endx>=tdate");
  const bool read = ReadWithCalendarCursor(rt, c);
  const Value* endx = vars.Find("ENDX");
  if (!read || endx == nullptr || !endx->is_date() || endx->day() < c.tdate) return c.tdate;
  return endx->day();
}

// Asks before a long series; false when the user does not want it.
bool LongSeriesAgreed(Runtime& rt, const std::vector<SeriesStep>& steps, int32_t first, int32_t last) {
  size_t dates = 0;
  for (const SeriesStep& s : steps) dates += s.date != 0 ? 1 : 0;
  // 366 dates within two years pass without a question; 367 dates, or a last day beyond the two
  // years, ask.
  if (dates <= kSeriesQuestionLength && last <= TwoYearsAfter(first)) return true;
  std::string question = "This series adds " + std::to_string(dates) + " appointments up to ";
  if (dates > kMaxSeriesLength) {
    question = "This series is cut to its first " + std::to_string(kMaxSeriesLength) + " appointments, up to ";
  }
  int32_t through = first;
  size_t counted = 0;
  // Finds the last date within the limit, so a cut series names its 3660th date and not the ending
  // date entered.
  for (const SeriesStep& s : steps) {
    if (s.date == 0) continue;
    if (++counted > kMaxSeriesLength) break;
    through = s.date;
  }
  question += DateToText(through);
  ui::AskYesNoOptions options;
  options.second_line = "Add them all";
  return ui::AskYesNo(rt, question, options);
}

}  // namespace

void AddRecurringSeries(Runtime& rt, CalendarContext& c, AppointmentStore& store, const Appointment& entered) {
  Console& console = rt.console();
  const std::string color_before = console.SetColor("");
  const std::vector<std::string> choices = RecurrenceChoices(c.tdate);
  const int entries = static_cast<int>(choices.size());
  console.SetColor("W/RB");
  const std::string box = ui::OpenShadowBox(rt, 16, 48, 17 + entries, 72, 2);
  console.SetColor("+W/RB");
  console.Say(16, 50, "Recurring Appointment");
  // The position in the list is cast to RecurrenceRule below, so the entries must keep the order
  // of the enum values; 0 means nothing was picked.
  const int choice = PickList(rt, 17, 49, 16 + entries, 71, choices).Run();
  auto finish = [&] {
    console.SetColor(color_before);
    ui::CloseShadowBox(rt, box);
  };
  if (choice == 0) {
    finish();
    return;
  }
  const int32_t last = AskEndingDate(rt, c);
  // One date more than allowed is requested: 3661 dates tell LongSeriesAgreed that the series is
  // cut.
  const std::vector<SeriesStep> steps =
      SeriesSteps(static_cast<RecurrenceRule>(choice), c.tdate, last, kMaxSeriesLength + 1);
  if (!LongSeriesAgreed(rt, steps, c.tdate, last)) {
    finish();
    return;
  }

  ui::WaitNotice notice(rt);
  ui::WaitOptions wait;
  wait.message = kAddingNotice;
  notice.On(wait);
  size_t added = 0;
  for (const SeriesStep& step : steps) {
    if (step.date == 0) {
      ui::ShowMessage(rt, {NoOccurrenceMessage(c.tdate, step.skipped_month)});
      continue;
    }
    // Counts dates tried, so one skipped for a conflict still uses up the limit, while a skipped
    // month does not.
    if (++added > kMaxSeriesLength) break;
    if (!NoConflict(rt, store, {true, step.date, entered.user, entered.time, entered.end_time, true})) continue;
    Appointment a = entered;
    a.date = step.date;
    a.notes.clear();
    // A failed add is reported and the loop goes on with the next date.
    if (!store.Add(a)) ui::ShowErrorBox(rt, kNotAdded);
  }
  c.redraw = true;
  notice.Off();
  finish();
}

}  // namespace hal::calendar
