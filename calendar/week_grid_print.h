// APPTPRINTW and APPT_HEADW: the printed week grid. Monday to Friday of
// one week, one block per employee, each day a column of 13-character
// cells: the day's span of times, then each appointment's description
// with a line and its times between appointments.
#ifndef HALDOR_CALENDAR_WEEK_GRID_PRINT_H_
#define HALDOR_CALENDAR_WEEK_GRID_PRINT_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/appointment.h"
#include "calendar/calendar_context.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::calendar {

// One employee's week (ADATA): 30 rows of 5 cells of 13 characters; cell
// of row r and weekday c (Monday 1) is number (r - 1) x 5 + c.
class WeekCells {
 public:
  static constexpr int kRows = 30;
  static constexpr int kDays = 5;
  static constexpr int kWidth = 13;

  // Fills the cells from one employee's appointments of the week, sorted
  // by date and start time. A day with more than the rows hold gets
  // "(more)" in its last cell; nothing is written outside the 150 cells.
  explicit WeekCells(const std::vector<Appointment>& week);

  const std::string& at(int row, int day) const { return cells_[static_cast<size_t>((row - 1) * kDays + day - 1)]; }
  // The rows used by the fullest day.
  int rows() const { return rows_; }

 private:
  void Set(int row, int day, const std::string& text);

  std::array<std::string, kRows * kDays> cells_;
  int rows_ = 0;
};

// The Monday of the week `date` belongs to; a Sunday belongs to the week
// that follows it.
int32_t WeekMonday(int32_t date);

// Whether the Employee ID entry asks for everybody: exactly "ALL" once
// trimmed (so an employee named ALLEN gets only his own week).
bool MeansEveryone(const std::string& entry);

// APPTPRINTW: asks for the Employee ID ("ALL" for everybody) and prints
// the week of context.tdate to the port in _SUPERPRN. The week is copied
// to a temporary table beside the appointment table, which is removed
// afterwards whatever happens.
void PrintWeekGrid(Runtime& rt, CalendarContext& context);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_WEEK_GRID_PRINT_H_
