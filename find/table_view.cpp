/*
 * Shows the current table as a grid. The columns on offer come from the caller's arrays or the
 * table itself, may be narrowed by the user, and then feed both the browser and its key handler in
 * the same order. The frame and legends are drawn before the browser takes over the area inside
 * the box and runs until the user quits. Guards set up at the start restore the screen, colour and
 * F10 on every later way out, so early returns need no clean-up of their own.
 */
#include "find/table_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "find/table_view_keys.h"
#include "runtime/core/scope_guard.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/screen_state_guard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/browse_columns.h"
#include "runtime/widgets/pick_list.h"
#include "runtime/widgets/table_browser.h"
#include "runtime/widgets/work_area_cursor.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/video/framed_box.h"
#include "ui/windows/please_wait.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// The check mark and blank in front of a chosen column's line.
const std::string kCheck = "\xFB ";

// The columns the call offers: `count` field names and headings from the two
// arrays, or every field of the table under its name.
std::vector<TableViewColumn> OfferedColumns(const WorkArea& area, const TableViewArgs& args) {
  std::vector<TableViewColumn> columns;
  if (args.count.is_number() && args.fields.is_array() && args.headings.is_array()) {
    const ArrayValue& fields = args.fields.array();
    const ArrayValue& headings = args.headings.array();
    // Limits the count to what the array holds: with five fields, 8 becomes 5 and -1 becomes 0.
    const size_t n = std::min({static_cast<size_t>(std::max(0.0, args.count.number())), fields.size()});
    for (size_t k = 1; k <= n; ++k) {
      // The first element that is not text ends the list; later ones are not looked at.
      if (!fields.at(k).is_text()) break;
      // A missing heading, or one that is not text, leaves the column in place with an empty
      // heading.
      const Value* heading = k <= headings.size() ? &headings.at(k) : nullptr;
      columns.push_back({fields.at(k).text(), heading != nullptr && heading->is_text() ? heading->text() : ""});
    }
    return columns;
  }
  // FieldName counts from 1, while the field numbers of a search condition count from 0.
  for (int k = 1; k <= area.record().FieldCount(); ++k)
    columns.push_back({area.record().FieldName(k), area.record().FieldName(k)});
  return columns;
}

// The column selection: a pick list of the headings in a box, Enter marking
// and unmarking, Esc or F10 ending. Returns the chosen columns in the order
// they were marked.
std::vector<TableViewColumn> SelectColumns(Runtime& rt, const std::vector<TableViewColumn>& offered) {
  Console& console = rt.console();
  // A working copy of the headings: marking changes these lines, while `offered` keeps the
  // originals for the result.
  std::vector<std::string> list;
  for (const TableViewColumn& c : offered) list.push_back(c.heading);
  // Holds 0-based positions in the order of marking. Marking the third and first columns gives 2,
  // 0; unmarking the third and marking it again gives 0, 2, so it moves to the end.
  std::vector<size_t> chosen;
  const std::string box = ui::OpenPopup(rt, 5, 27, 18, 52, kTableViewBoxColor);
  ui::SayOnScreen(console, 5, 28, "ENTER to select");
  ui::SayOnScreen(console, 18, 28, "F10 when done");
  // Makes F10 arrive as Esc, so one test in the loop ends the selection for both keys.
  ui::BindKeyToEsc(rt, key::kF10);
  int last = 1;
  for (;;) {
    // Built anew on each pass because the last answer changed a line's text; set_initial puts the
    // bar back on that line.
    PickList pick(rt, 6, 28, 17, 51, list);
    pick.set_initial(last, 0);
    const int answer = pick.Run();
    if (answer <= 0 || console.keyboard().last_key() == key::kEsc) break;
    last = answer;
    const size_t item = static_cast<size_t>(answer - 1);
    std::string& line = list[item];
    // The check mark on the line also serves as the flag for "chosen", so the line and `chosen`
    // have to change together in both branches.
    if (line.compare(0, kCheck.size(), kCheck) == 0) {
      chosen.erase(std::find(chosen.begin(), chosen.end(), item));
      line.erase(0, kCheck.size());
    } else {
      chosen.push_back(item);
      line.insert(0, kCheck);
    }
  }
  console.keyboard().RemoveHotKey(key::kF10);
  ui::ClosePopup(rt, box);
  std::vector<TableViewColumn> columns;
  if (chosen.empty()) return columns;
  ui::PleaseWait wait(rt);
  wait.On("Sorting...");
  for (size_t item : chosen) columns.push_back(offered[item]);
  wait.Off();
  return columns;
}

// The frame, the legends and the header of the view, in the colour current.
void DrawFrame(Runtime& rt, bool add_ok) {
  Console& console = rt.console();
  console.ClearRegion(0, 0, 2, 79);
  // The attribute is read from the console's current colour, so the caller must set the colour
  // before calling.
  const uint8_t attr = console.colors().standard();
  ui::DrawFramedBox(console.screen(), 0, 0, 2, 79, attr, 0, 0, "");
  ui::DrawFramedBox(console.screen(), 22, 0, 24, 79, attr, 0, 0, "");
  ui::SayOnScreen(console, 23, 2, "(Q)uit     (G)oto    (L)ocate   (V)ertical View ");
  if (add_ok) ui::SayOnScreen(console, 23, 50, "  (E)dit   (A)dd    (D)elete");
  ui::SayOnScreen(console, 1, 50, " (F1 for Navigation keys)");
  ui::SayOnScreen(console, 0, 5, "[Browse Window]");
}

}  // namespace

void RunTableView(Runtime& rt, const TableViewArgs& args, const TableViewHooks& hooks) {
  WorkArea& area = rt.work_areas().current();
  // Leaves before any guard exists, so with no table open neither the screen nor the cursor is
  // touched.
  if (!area.used()) return;
  Console& console = rt.console();
  // The cursor shows when the view ends, whatever it was before.
  ScopeGuard cursor_on([&console] { console.SetCursorOn(true); });
  // Declared after cursor_on and therefore destroyed before it: the saved screen comes back first,
  // then the cursor is switched on. F10 is listed because both the column selection and the view
  // rebind it.
  ScreenStateGuard restore(rt, kScreenImage | kScreenColor | kCursorPosition, {key::kF10});
  ui::StartToolkit(rt);
  std::vector<TableViewColumn> columns;
  {
    ui::PleaseWait wait(rt);
    wait.On();
    columns = OfferedColumns(area, args);
    wait.Off();
  }
  if (!args.no_ask) {
    const std::string options[] = {"Browse all fields       ", "Select certain fields to browse    "};
    // Only the second entry leads to the selection; any other answer, a cancelled menu included,
    // keeps all offered columns.
    if (ui::VerticalMenu(rt, "", options) == 2) {
      columns = SelectColumns(rt, columns);
      if (columns.empty()) return;
    }
  }

  // Has to follow the column selection, which removes the F10 hot key when it ends and would take
  // this binding with it.
  ui::BindKeyToCtrlW(rt, key::kF10);
  // The popup colour serves the top and bottom bars; the normal colour set after DrawFrame serves
  // the grid's box and the browser.
  console.SetColor(ui::ToolkitColor(rt, ui::kPopupColor).value_or(""));
  DrawFrame(rt, args.add_ok);
  console.SetColor(ui::ToolkitColor(rt, ui::kNormalColor).value_or(""));
  ui::DrawFramedBox(console.screen(), 3, 0, 21, 79, console.colors().standard(), 0, 0, "");
  area.GoTop();

  std::vector<std::string> fields;
  std::vector<std::string> headings;
  for (const TableViewColumn& c : columns) {
    fields.push_back(c.field);
    headings.push_back(c.heading);
  }
  // The browser's callback holds a reference to `keys`, and the browser works through `cursor`, so
  // both are declared before it and outlive it.
  TableViewKeyHandler keys(rt, args, hooks, columns);
  WorkAreaCursor cursor(area);
  // Rows 4 to 20 and columns 1 to 78 are the inside of the box drawn from (3, 0) to (21, 79); move
  // the two together.
  TableBrowser browser(rt, cursor, 4, 1, 20, 78, CompileBrowseColumns(rt, fields, {}, headings));
  browser.set_user_function([&keys](Runtime&, BrowseMode mode, int column) { return keys(mode, column); });
  browser.Run();
}

}  // namespace hal
