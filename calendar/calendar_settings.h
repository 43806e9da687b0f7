// The calendar's optional settings: its colour, where its month grid sits
// and the directory of the appointment files. They come from the
// environment (HALDOR_GFAPPTCOL, HALDOR_GFAPPTTOP, HALDOR_GFAPPTLEFT,
// HALDOR_APPTDIR) and are normally absent; each default stands in for a
// missing or unusable value.
#ifndef HALDOR_CALENDAR_CALENDAR_SETTINGS_H_
#define HALDOR_CALENDAR_CALENDAR_SETTINGS_H_

#include <functional>
#include <string>

namespace hal::calendar {

struct CalendarSettings {
  // The grid box is 13 rows by 22 columns; these keep it on the screen.
  static constexpr int kMaxTop = 12;
  static constexpr int kMaxLeft = 58;

  std::string main_color = "W+/R";  // GFAPPTCOL
  int top = 0;                      // GFAPPTTOP: top row of the month grid box
  int left = 7;                     // GFAPPTLEFT: its left column
  std::string appt_dir;             // APPTDIR: "" for the current directory
};

// Reads an environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The settings from `lookup` (the process environment when empty). A
// colour that is blank, and a position that is not a whole number, keep
// the default; a position outside the screen is clamped so the grid stays
// on it.
CalendarSettings ReadCalendarSettings(const EnvironmentLookup& lookup = {});

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_CALENDAR_SETTINGS_H_
