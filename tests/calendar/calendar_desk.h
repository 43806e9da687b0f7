// The calendar on the headless screen for tests: a fresh current directory,
// a fixed "today", the toolkit started as the program starts it, windows
// opening without animation, and helpers to put appointments into the
// files and read them back.
#ifndef HALDOR_TESTS_CALENDAR_CALENDAR_DESK_H_
#define HALDOR_TESTS_CALENDAR_CALENDAR_DESK_H_

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/appointment_store.h"
#include "calendar/calendar_screen.h"
#include "calendar/calendar_settings.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal::calendar::testing {

class CalendarDesk : public ::testing::Test {
 protected:
  CalendarDesk() {
    SetToday(2026, 8, 2);
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
    ui::StartToolkit(rt);
    rt.memvars().Assign(ui::kExplodingWindows, Value::Logical(false));
  }

  void SetToday(int year, int month, int day) {
    rt.set_clock(std::make_unique<FixedClock>(DayNumber(year, month, day), 9 * 3600));
  }
  int32_t Today() const { return rt.clock().Today(); }

  // Adds an appointment straight into the files.
  void Add(const char* user, int32_t date, const char* time, const char* end, const char* brief,
           const char* notes = "") {
    Runtime other;
    AppointmentStore store(other, AppointmentFiles(settings.appt_dir));
    ASSERT_EQ(store.Open(), StoreOpening::kOpen);
    Appointment a;
    a.user = user;
    a.date = date;
    a.time = time;
    a.end_time = end;
    a.brief = brief;
    a.notes = notes;
    ASSERT_TRUE(store.Add(a));
  }

  // Every appointment not marked deleted, in date order, as "USER DATE TIME-END BRIEF".
  std::vector<std::string> Stored() {
    Runtime other;
    other.switches().deleted = true;
    AppointmentStore store(other, AppointmentFiles(settings.appt_dir));
    EXPECT_EQ(store.Open(), StoreOpening::kOpen);
    std::vector<std::string> rows;
    for (store.area().GoTop(); !store.area().eof(); store.area().Skip()) {
      const Appointment a = store.Current();
      rows.push_back(a.user + " " + DateToText(a.date) + " " + a.time + "-" + a.end_time + " " + a.brief);
    }
    return rows;
  }

  // Starts the calendar on its own thread; it stops at the first key it waits for.
  void Start() {
    harness.Start([this] { ShowCalendar(rt, settings); });
  }
  // Queues the keys and lets the calendar go on: names ("Enter", "Ctrl-W"),
  // single characters, and texts to type marked by a leading quote
  // ("'ALICE").
  void Press(std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) {
      if (k.size() > 1 && k.front() == '\'') {
        harness.Type(k.substr(1));
      } else if (k.size() == 1) {
        harness.Type(k);
      } else {
        harness.Key(k);
      }
    }
    harness.Continue();
  }
  bool Shows(std::string_view text) const { return harness.Screen().find(text) != std::string::npos; }

  ::hal::testing::TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  CalendarSettings settings;
};

}  // namespace hal::calendar::testing

#endif  // HALDOR_TESTS_CALENDAR_CALENDAR_DESK_H_
