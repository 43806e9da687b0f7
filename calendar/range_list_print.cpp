/*
 * Prints the appointments of a date range as a running list. The table is positioned on the start
 * date and read in date order, and each appointment is placed relative to the row the page has
 * reached. The heading closure serves the first page and every page break, and a false result from
 * the page ends the run early.
 */
#include "calendar/range_list_print.h"

#include <string>

#include "calendar/appointment_store.h"
#include "calendar/appointment_times.h"
#include "calendar/printed_page.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/yes_no.h"
#include "ui/windows/wait_notice.h"

namespace hal::calendar {

namespace {

constexpr int kLastRow = 59;
constexpr int kNotesWidth = 50;

}  // namespace

void PrintRangeList(Runtime& rt, CalendarContext& c) {
  const bool notes = ui::AskYesNo(rt, "Do you want to include comments");
  ui::WaitNotice wait(rt);
  wait.On();
  WorkArea& table = c.store->area();
  RunPrint(rt, PrintTarget{}, [&](PrintJob& job) {
    PrintedPage page(job);
    int number = 1;
    // APPT_HEADD
    auto heading = [&] {
      const std::string title = "Appointments for " + DateToText(c.start) + " through " + DateToText(c.endx);
      // Row 0 lies above the current row on every page but the first, so this line is also what
      // ejects the full page.
      page.Say(0, 1, DateToText(rt.clock().Today()));
      page.Say(0, CenteredColumn(title), title);
      page.Say(0, 71, "Page " + std::to_string(number++));
      page.Say(2, 1, "Who");
      page.Say(2, 5, "  Date  ");
      page.Say(2, 15, "Start");
      page.Say(2, 23, "End");
      page.Say(2, 42, "Appointment Description");
      page.Say(3, 1, "---");
      page.Say(3, 5, std::string(8, '-'));
      page.Say(3, 15, "-----  -----");
      // Once the run has stopped Say keeps returning false, so the last result answers for the
      // whole heading.
      return page.Say(3, 29, std::string(50, '-'));
    };
    if (!heading()) return;
    const bool softseek = rt.switches().softseek;
    const bool exact = rt.switches().exact;
    rt.switches().softseek = true;
    rt.switches().exact = false;
    // Finds the first appointment on or after the start date; softseek covers a start date that
    // has none.
    table.cursor().Seek(Value::Chars(DateToSortable(c.start)));
    rt.switches().softseek = softseek;
    rt.switches().exact = exact;
    for (; !table.eof(); table.Skip()) {
      const int32_t date = table.GetField("DATE").day();
      if (date < c.start || date > c.endx) break;
      if (job.EscapePressed()) return;
      if (page.row() > kLastRow && !heading()) return;
      const std::string time = table.GetField("TIME").text();
      const std::string brief = table.GetField("BRIEF").text();
      if (IsEmptyTime(time) && TrimBlanks(brief).empty()) continue;
      // The heading ends on row 3, so the first appointment stands on row 5. Without notes the
      // next one follows on row 7.
      const int row = page.row() + 2;
      page.Say(row, 1, table.GetField("USERID").text().substr(0, 3));
      page.Say(row, 5, DateToText(date));
      page.Say(row, 15, time);
      page.Say(row, 22, table.GetField("ENDTIME").text());
      if (!page.Say(row, 29, brief)) return;
      if (!notes) continue;
      const std::string text = table.GetField("COMMENTS").text();
      const int lines = CountMemoLines(text, kNotesWidth);
      for (int k = 1; k <= lines; ++k) {
        // Checked for each line, so long notes can run over several pages.
        if (page.row() > kLastRow && !heading()) return;
        if (!page.Say(page.row() + 1, 25, TrimTrailingBlanks(MemoLine(text, kNotesWidth, k)))) return;
      }
    }
    // Sends the last row, which the page still holds, and ejects the sheet. The early returns
    // above leave this out.
    page.Eject();
  });
  wait.Off();
}

}  // namespace hal::calendar
