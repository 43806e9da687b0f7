/*
 * Prints a Monday-to-Friday grid with one block of rows per employee. PrintWeekGrid copies the
 * week's matching appointments to a temporary table, sorts them there and gathers them into one
 * list per employee, then lays out each list through WeekCells and prints it. Working on a copy
 * lets it pack and index without touching the calendar's own table. The employee entry travels in
 * the memory variable MUSERID, which the copy condition reads.
 */
#include "calendar/week_grid_print.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "calendar/appointment_store.h"
#include "calendar/calendar_read.h"
#include "calendar/printed_page.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/file_names.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/output/random_name.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/windows/shadow_box.h"
#include "ui/windows/wait_notice.h"

namespace hal::calendar {

namespace {

constexpr int kFirstDataRow = 7;
// An employee's block may fill rows up to 56, which leaves row 57 for the bottom line. Another
// employee starts on the same page only if the row after the last block is at most 52.
constexpr int kLastRowBeforeBreak = 56;
constexpr int kLastRowForAnother = 52;
// The label column takes columns 0 to 9. Each day is 13 wide and followed by one border column: 10
// to 22, border at 23, next day from 24. The last day starts at 66 and meets the right edge at 79.
constexpr int kDayColumns[] = {10, 24, 38, 52, 66};
constexpr int kBorderColumns[] = {23, 37, 51, 65};

// A grid line: its ends, the joint after the label column, the joints
// between the days.
std::string GridLine(char left, char label_joint, char day_joint, char right) {
  std::string line(1, left);
  line += std::string(8, '\xCD');
  line += label_joint;
  // The widths add up to 80 columns: 1 + 8 + 1, four times 14, then 13 + 1.
  for (int k = 0; k < 4; ++k) line += std::string(13, '\xCD') + day_joint;
  return line + std::string(13, '\xCD') + right;
}
const std::string kTopLine = GridLine('\xC9', '\xCB', '\xD1', '\xBB');
const std::string kSeparator = GridLine('\xCC', '\xCE', '\xD8', '\xB9');
const std::string kBottomLine = GridLine('\xC8', '\xCA', '\xCF', '\xBC');

std::string Span(const Appointment& a) { return " " + a.time + "-" + a.end_time; }

// The temporary copy and its files, removed when the object goes.
class TemporaryCopy {
 public:
  TemporaryCopy(Runtime& rt, std::string base) : rt_(rt), base_(std::move(base)) {}
  ~TemporaryCopy() {
    // The area is closed before its files are removed. Area 0 means the table was never opened,
    // though a file may already exist and is still removed. No exception may leave a destructor,
    // hence the catch and the error code.
    if (area_ != 0) {
      try {
        rt_.work_areas().area(area_).Close();
      } catch (...) {
        // Removed below in any case.
      }
    }
    for (const char* ext : {".dbf", ".dbt", ".ntx"}) {
      const std::string file = FindFileAnyCase(base_ + ext);
      std::error_code ignored;
      if (!file.empty()) std::filesystem::remove(file, ignored);
    }
  }
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;

  const std::string& base() const { return base_; }
  void set_area(int area) { area_ = area; }

 private:
  Runtime& rt_;
  std::string base_;
  int area_ = 0;
};

// The Employee ID, "ALL" to start with; empty on Esc.
std::string AskEmployee(Runtime& rt, const CalendarContext& c) {
  Console& console = rt.console();
  MemvarStore& vars = rt.memvars();
  const std::string color = console.SetColor("+GR/N");
  const std::string box = ui::OpenShadowBox(rt, 12, 27, 14, 52, 2);
  console.Say(13, 29, "Employee ID:");
  // Padded to eight characters, which gives the entry its width. MUSERID has to be declared
  // private by the caller beforehand.
  vars.Assign("MUSERID", Value::Chars("ALL     "));
  DeclareGet(rt, 13, 42, "MUSERID", "@!", "!EMPTY(muserid)");
  const bool read = ReadWithCalendarCursor(rt, c);
  ui::CloseShadowBox(rt, box);
  console.SetColor(color);
  const Value* entry = vars.Find("MUSERID");
  if (!read || entry == nullptr || !entry->is_text()) return "";
  return entry->text();
}

}  // namespace

// Expects one employee's appointments sorted by date, then time. Each day's column starts with the
// first times; every appointment adds its description, and a following one adds a rule and its own
// times. Two appointments on a day thus take five rows: times, description, rule, times,
// description.
WeekCells::WeekCells(const std::vector<Appointment>& week) {
  cells_.fill(std::string(kWidth, ' '));
  for (size_t i = 0; i < week.size();) {
    const int32_t date = week[i].date;
    // Monday becomes 1 and Sunday 0, which the range check below skips.
    const int day = DayOfWeek(date) - 1;
    size_t end = i;
    while (end < week.size() && week[end].date == date) ++end;
    if (day < 1 || day > kDays) {
      i = end;
      continue;
    }
    int row = 1;
    Set(row, day, Span(week[i]));
    bool full = false;
    for (size_t k = i; k < end && !full; ++k) {
      // The description, and for a following appointment a line and its times.
      std::vector<std::string> next = {week[k].brief.substr(0, kWidth)};
      if (k + 1 < end) {
        next.push_back(std::string(kWidth, '\xC4'));
        next.push_back(Span(week[k + 1]));
      }
      for (const std::string& text : next) {
        if (row == kRows) {
          // No row is left, so the last one is overwritten to show that the day goes on.
          Set(row, day, "(more)");
          full = true;
          break;
        }
        Set(++row, day, text);
      }
    }
    // The block becomes as tall as its fullest day; shorter days keep the blanks filled in at the
    // start.
    rows_ = std::max(rows_, row);
    i = end;
  }
}

void WeekCells::Set(int row, int day, const std::string& text) {
  std::string cell = text.substr(0, kWidth);
  cell.resize(kWidth, ' ');
  // Cells lie row by row, with row and day counted from 1: row 2, day 3 has index kDays + 2.
  // Arguments out of range would index outside the array.
  cells_[static_cast<size_t>((row - 1) * kDays + day - 1)] = cell;
}

// Sunday is weekday 1, so Wednesday (4) goes back two days and Saturday (7) five, while Sunday
// moves one day forward and belongs to the week that follows.
int32_t WeekMonday(int32_t date) { return date - (DayOfWeek(date) - 2); }

bool MeansEveryone(const std::string& entry) { return TrimBlanks(entry) == "ALL"; }

void PrintWeekGrid(Runtime& rt, CalendarContext& c) {
  AppointmentStore& store = *c.store;
  WorkAreas& areas = rt.work_areas();
  const int32_t monday = WeekMonday(c.tdate);
  const int32_t friday = monday + 4;

  MemvarStore::Frame frame(rt.memvars(), "APPTPRINTW");
  // Declared before AskEmployee assigns it, and kept alive by the frame until CopyTo has evaluated
  // the condition that names it.
  rt.memvars().DeclarePrivate("MUSERID");
  const std::string entry = AskEmployee(rt, c);
  if (TrimBlanks(entry).empty()) return;

  ui::WaitNotice wait(rt);
  wait.On();
  const int calendar_area = store.area_number();
  {
    TemporaryCopy copy(rt, FreeTableName(rt, store.files().prefix() + "APPT"));
    // DTOS gives year, month and day in that order, so comparing the texts compares the dates.
    std::string condition =
        "DTOS(Date)>=\"" + DateToSortable(monday) + "\".AND.DTOS(Date)<=\"" + DateToSortable(friday) + "\"";
    if (!MeansEveryone(entry)) condition += ".AND.Userid==m->muserid";
    store.area().table_commands().CopyTo(copy.base(), condition);

    const int free = areas.FreeArea();
    WorkArea& week = areas.area(free);
    WorkArea::UseOptions exclusive;
    exclusive.exclusive = true;
    exclusive.alias = "APPTWEEK";
    week.Use(copy.base(), exclusive);
    // Set only after the table has opened, so the destructor does not close an area that was never
    // used.
    copy.set_area(free);
    std::vector<std::vector<Appointment>> employees;
    {
      WorkAreas::ScopedSelect select(areas, free);
      // Drops records copied along with their deletion mark, so they are neither counted nor
      // printed.
      week.table_commands().Pack();
      if (week.LastRec() > 0) {
        const bool unique = rt.switches().unique;
        // A unique index on the user id holds one entry per employee, so its count is the number
        // of lists to reserve. The switch must be off for the second index, or appointments with
        // the same user, date and time would collapse into one.
        rt.switches().unique = true;
        week.indexes().IndexOn("Userid", copy.base());
        employees.reserve(week.cursor().Count());
        rt.switches().unique = false;
        week.indexes().IndexOn("userid+dtos(Date)+Time", copy.base());
        rt.switches().unique = unique;
        std::string user;
        for (week.GoTop(); !week.eof(); week.Skip()) {
          Appointment a;
          a.user = week.GetField("USERID").text();
          a.date = week.GetField("DATE").day();
          a.time = week.GetField("TIME").text();
          a.end_time = week.GetField("ENDTIME").text();
          a.brief = week.GetField("BRIEF").text();
          // The sort brings each employee's records together, so a change of user id starts a new
          // list. The empty() test makes sure there is a list before back() is used.
          if (employees.empty() || a.user != user) employees.emplace_back();
          user = a.user;
          employees.back().push_back(a);
        }
      }
    }
    if (employees.empty()) {
      ui::ShowMessage(rt, {"No records found!"});
    } else {
      RunPrint(rt, PrintTarget{}, [&](PrintJob& job) {
        PrintedPage page(job);
        int pages = 0;
        int row = kFirstDataRow;
        // APPT_HEADW
        auto heading = [&] {
          // On later pages the open grid is closed at the current row first. The closure leaves
          // row unchanged, so callers must set it to kFirstDataRow afterwards.
          if (pages > 0) {
            page.Say(row, 0, kBottomLine);
            page.Eject();
          }
          ++pages;
          const std::string title = "Appointments for " + DateToText(monday) + " through " + DateToText(friday);
          page.Say(1, 1, DateToText(rt.clock().Today()));
          page.Say(1, CenteredColumn(title), title);
          page.Say(1, 73, "Page " + std::to_string(pages));
          page.Say(4, 0, kTopLine);
          page.Say(5, 0, "\xBA EMP ID \xBA");
          for (int n = 1; n <= 5; ++n) {
            const int32_t day = monday + n - 1;
            const CivilDate d = FromDayNumber(day);
            // For Monday "Mon-" starts at column 11 and the day with its month at column 16, both
            // within the column that begins at 10.
            page.Say(5, 14 * n - 3, std::string(WeekdayName(day).substr(0, 3)) + "-");
            page.Say(5, 14 * n + 2,
                     std::string(d.day < 10 ? "0" : "")
                         .append(std::to_string(d.day))
                         .append(" ")
                         .append(MonthName(d.month).substr(0, 3)));
          }
          for (int col : kBorderColumns) page.Say(5, col, "\xB3");
          page.Say(5, 79, "\xBA");
          return page.Say(6, 0, kSeparator);
        };
        auto cells_row = [&](const WeekCells& cells, int r) {
          for (int d = 1; d <= WeekCells::kDays; ++d) page.Say(row, kDayColumns[d - 1], cells.at(r, d));
          for (int col : kBorderColumns) page.Say(row, col, "\xB3");
        };
        if (!heading()) return;
        for (size_t e = 0; e < employees.size(); ++e) {
          if (job.EscapePressed()) return;
          const WeekCells cells(employees[e]);
          const std::string label = "\xBA" + employees[e].front().user + "\xBA";
          page.Say(row, 0, label);
          cells_row(cells, 1);
          for (int r = 2; r <= cells.rows(); ++r) {
            // The right edge of the finished row must be written before row moves on, because
            // going back to a higher row would eject the page. The edge of the block's last row
            // follows after the loop.
            page.Say(row, 79, "\xBA");
            ++row;
            if (row > kLastRowBeforeBreak) {
              if (!heading()) return;
              row = kFirstDataRow;
              // The employee's label is repeated at the top of the new page; other continuation
              // rows get an empty label.
              page.Say(row, 0, label);
            } else {
              page.Say(row, 0, "\xBA        \xBA");
            }
            cells_row(cells, r);
          }
          page.Say(row, 79, "\xBA");
          ++row;
          if (e + 1 < employees.size()) {
            if (row > kLastRowForAnother) {
              if (!heading()) return;
              row = kFirstDataRow;
            } else {
              page.Say(row, 0, kSeparator);
              ++row;
            }
          }
        }
        page.Say(row, 0, kBottomLine);
        page.Eject();
      });
    }
  }
  // Selected again only after the block has ended and the temporary table has been closed and
  // removed.
  areas.Select(calendar_area);
  wait.Off();
}

}  // namespace hal::calendar
