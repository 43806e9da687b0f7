#include "calendar/period_view.h"

#include <initializer_list>

#include "calendar/appointment_store.h"
#include "find/table_view.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"

namespace hal::calendar {

namespace {

Value Texts(std::initializer_list<const char*> items) {
  Value array = Value::NewArray(items.size());
  size_t k = 0;
  for (const char* item : items) array.array().at(++k) = Value::Chars(item);
  return array;
}

}  // namespace

Period PeriodOf(int choice) {
  switch (choice) {
    case 1: return {"month(date)=month(date()).and.year(date)=year(date())", "No appointments for current month"};
    case 2: return {"date<=date().and.year(date)=year(date())", "No Year-to-Date appointments"};
    case 3: return {"date>=date()", "No Future appointments"};
    default: return {"year(date)=year(date())", "No appointments for this year"};
  }
}

bool BrowsePeriod(Runtime& rt, CalendarContext& c) {
  Console& console = rt.console();
  WorkArea& table = c.store->area();
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  ui::PickFromArrayOptions options;
  options.title = "Select a Period";
  const int choice = ui::PickFromArray(
      rt,
      Texts({"Current Month's Appointments", "Year-to-Date Appointments   ", "Future Appointments Only    ",
             "All Year's Appointments     ", "Never Mind                  "}),
      8, 20, 14, 60, options);
  if (choice < 1 || choice > 4) {
    console.screen().Restore(0, 0, 24, 79, screen);
    return false;
  }
  const uint32_t here = table.recno();
  const Period period = PeriodOf(choice);
  table.SetFilter(period.filter);
  table.GoTop();
  const bool any = !table.eof();
  bool viewed = false;
  if (!any) {
    ui::ShowMessage(rt, {period.none});
  } else {
    TableViewArgs args;
    args.add_ok = true;
    args.count = Value::Number(6);
    args.fields = Texts({"DATE", "TIME", "ENDTIME", "BRIEF", "COMMENTS", "USERID"});
    args.headings = Texts({"Date", "Start", "End", "Description", "Notes", "Who"});
    args.marker = "APPT";
    rt.switches().deleted = false;
    try {
      RunTableView(rt, args);
    } catch (...) {
      rt.switches().deleted = true;
      table.SetFilter("");
      throw;
    }
    rt.switches().deleted = true;
    viewed = true;
  }
  table.SetFilter("");
  table.Goto(here);
  console.screen().Restore(0, 0, 24, 79, screen);
  return viewed;
}

}  // namespace hal::calendar
