// What the calendar screen, its month grid, the day list and the functions
// behind the calendar's letter keys share while the calendar runs: the
// highlighted date, where the grid and its cells are, and the flags that
// ask for a redraw. One object, passed to each of them.
#ifndef HALDOR_CALENDAR_CALENDAR_CONTEXT_H_
#define HALDOR_CALENDAR_CALENDAR_CONTEXT_H_

#include <cstdint>
#include <string>

namespace hal::calendar {

class AppointmentStore;

// A screen cell: the row and the first of the two columns of a day number.
struct GridCell {
  int row = 0;
  int col = 0;
};

struct CalendarContext {
  AppointmentStore* store = nullptr;  // the open appointment table

  int32_t mdate = 0;  // MDATE: the highlighted date
  int32_t tdate = 0;  // TDATE: the date before the key being handled; the day worked on

  std::string main_color = "W+/R";  // MAINCOLOR
  int top = 0;                      // MTOP: top row of the month grid box
  int left = 7;                     // MLEFT: its left column

  GridCell current;  // MROW, MCOL: the cell of mdate
  GridCell target;   // TROW, TCOL: the cell a cursor key computed for the new date
  GridCell first;    // FROW, FCOL: the first day of the month
  GridCell last;     // LROW, LCOL: the last day of the month
  int last_day = 0;  // LASTDAY: its day number
  GridCell today;    // CROW, CCOL: today's cell, when today is drawn

  bool found_one = false;    // FOUNDONE: mdate has an appointment
  bool redraw = false;       // REDRAW: the whole grid must be drawn again
  bool first_loop = true;    // FIRSTLOOP: the grid frame is still to be drawn
  std::string grid_frame;    // CALENDSCRN: the empty grid frame as saved
  std::string old_color;     // OLDCOLOR: the colour when the calendar started
  std::string preview_area;  // OLDSCRN2: rows 15-24, columns 2-79 as prepared
  int cursor_bottom = 7;     // CURSBOTTOM: bottom scan line of a visible cursor

  int32_t start = 0;  // START: first date of a range to print or delete
  int32_t endx = 0;   // ENDX: its last date
};

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_CALENDAR_CONTEXT_H_
