/*
 * Shows one day's appointments in a browse window and acts on its letter keys. Run opens a window
 * sized to the day and lets the browser call HandleKey after keys; when the browser ends on
 * anything but Esc, the window is opened again at the current boxtop_. The browser walks the whole
 * table in date order, so HandleKey steers the pointer back to the day and the column prints
 * blanks for other records. When other users empty the day, an Esc is queued to close the list.
 */
#include "calendar/day_list.h"

#include <algorithm>
#include <string>

#include "calendar/appointment_notes.h"
#include "calendar/appointment_store.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/scope_guard.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/widgets/work_area_cursor.h"
#include "ui/dialogs/yes_no.h"
#include "ui/windows/shadow_box.h"

namespace hal::calendar {

namespace {

constexpr int kLineWidth = 73;  // columns 3 to 75
constexpr char kCheckMark = '\xFB';

void Legend(Console& console, const std::string& color) {
  struct Text {
    int col;
    const char* text;
  };
  const Text words[] = {{5, "add"},    {13, "edit"}, {22, "delete"}, {33, "move"}, {42, "recurring appt"},
                        {61, "notes"}, {73, "exit"}};
  const Text keys[] = {{3, "A"}, {11, "E"}, {20, "D"}, {31, "M"}, {40, "R"}, {59, "N"}, {69, "Esc"}};
  console.SetColor(color);
  console.ClearRegion(22, 0, 24, 79);
  for (const Text& t : words) console.Say(24, t.col, t.text);
  console.SetColor("I");
  for (const Text& t : keys) console.Say(24, t.col, t.text);
  console.SetColor(color);
}

}  // namespace

// The spacing follows DayListLine: Start stands at offset 9 and the description at offset 21, so a
// change to either function needs the other adjusted.
std::string DayListHeading() {
  return "Who" + std::string(6, ' ') + "Start  End  Appointment Description" + std::string(20, ' ') + kCheckMark +
         " = Notes";
}

std::string DayListLine(AppointmentStore& store) {
  WorkArea& table = store.area();
  const bool notes = TrimTrailingBlanks(table.GetField("COMMENTS").text()).size() > 2;
  return table.GetField("USERID").text() + " " + table.GetField("TIME").text() + " " +
         table.GetField("ENDTIME").text() + " " + table.GetField("BRIEF").text() + " " + (notes ? kCheckMark : ' ');
}

DayList::DayList(Runtime& rt, CalendarContext& context) : rt_(rt), c_(context), store_(*context.store) {}

// The browser gets the rows from boxtop + 1 to 19, enough for heading, separator and one line for
// each appointment: 5 give top 12 and seven rows. An empty day gets the room of one, and from 17
// on the window starts at row 0 and scrolls.
int DayList::BoxTopFor(int count) { return count == 0 ? 16 : std::max(17 - count, 0); }

// The deletion mark is tested as well because another user may delete the record while the pointer
// rests on it.
bool DayList::OnShownDay() { return store_.OnDay(c_.tdate) && !store_.area().cursor().deleted(); }

void DayList::FitToDay() {
  // CountDayFromHere counts only from the current record on, so the pointer must first be at the
  // day's start.
  store_.SeekDay(c_.tdate);
  const int left = store_.CountDayFromHere(c_.tdate);
  // The flag keeps a second Esc from being queued; one left over would reach the calendar's key
  // loop and end the calendar too.
  if (left == 0 && !closing_) {
    rt_.console().keyboard().StuffKey(key::kEsc);
    closing_ = true;
    c_.found_one = false;
  }
  boxtop_ = BoxTopFor(left);
}

void DayList::CloseIfEmptied() {
  // A list opened on an empty day is expected to have nothing, so it stays open. Otherwise the
  // seek leaves the pointer on the day's first appointment when there is one.
  if (newday_ || closing_ || store_.SeekDay(c_.tdate)) return;
  FitToDay();
}

void DayList::Run() {
  Console& console = rt_.console();
  ScreenBuffer& screen = console.screen();
  // Removes the preview first, so that the bottom rows saved next do not contain parts of it.
  screen.Restore(15, 2, 24, 79, c_.preview_area);
  const std::string bottom_rows = screen.Save(22, 0, 24, 79);
  say_color_ = console.IsColor() ? "+W/R" : "+W/N";
  if (store_.SeekDay(c_.tdate)) {
    numappts_ = store_.CountDayFromHere(c_.tdate);
    boxtop_ = BoxTopFor(numappts_);
    newday_ = false;
  } else {
    numappts_ = 0;
    boxtop_ = 16;
    newday_ = true;
    // The queued key reaches HandleKey like a typed one and opens the entry form.
    console.keyboard().StuffKey('A');
  }
  Legend(console, c_.old_color);

  Keyboard& keyboard = console.keyboard();
  do {
    // Each pass starts from the day's first record, wherever the last change left the pointer.
    store_.SeekDay(c_.tdate);
    console.SetColor(say_color_);
    const std::string box = ui::OpenShadowBox(rt_, boxtop_, 2, 20, 76, 2);
    console.SetColor(say_color_ + ",I");
    WorkAreaCursor cursor(store_.area());
    BrowseColumn column{DayListHeading(), "", [this](Runtime&) {
                          return Value::Chars(OnShownDay() ? DayListLine(store_) : std::string(kLineWidth, ' '));
                        }};
    TableBrowser browser(rt_, cursor, boxtop_ + 1, 3, 19, 75, {column});
    browser.set_heading_separator("\xC4");
    browser.set_column_separator("\xB3");
    browser.set_user_function([this](Runtime&, BrowseMode mode, int) { return HandleKey(mode); });
    ScopeGuard close_box([this, &box] { ui::CloseShadowBox(rt_, box); });
    browser.Run();
  } while (keyboard.last_key() != key::kEsc);
  screen.Restore(22, 0, 24, 79, bottom_rows);
}

int DayList::HandleKey(BrowseMode mode) {
  Console& console = rt_.console();
  cur_row_ = console.Row();
  ret_val_ = kBrowseContinue;
  WorkArea& table = store_.area();
  const int last = console.keyboard().last_key();
  if (mode != BrowseMode::kException) {
    if (last == key::kPgDn || last == key::kPgUp) {
      store_.SeekDay(c_.tdate);
      ret_val_ = kBrowseRefresh;
    } else if (!store_.OnDay(c_.tdate)) {
      // The cursor ran past the day's last or first appointment.
      table.Skip(-1);
      if (!store_.OnDay(c_.tdate)) table.Skip(table.cursor().bof() ? 1 : 2);
      // Other users' changes may have left nothing of the day here.
      if (!store_.OnDay(c_.tdate)) CloseIfEmptied();
      ret_val_ = kBrowseRefresh;
    }
  } else {
    switch (last) {
      case key::kEsc: ret_val_ = kBrowseEnd; break;
      case 'D':
      case 'd': {
        // The bar may be on a blank line or on a record that has just been deleted, so this is
        // checked before asking.
        if (!OnShownDay()) {
          CloseIfEmptied();
          break;
        }
        Highlight();
        ui::AskYesNoOptions question;
        question.second_line = "Continue";
        if (ui::AskYesNo(rt_, "This appointment will be deleted", question)) ChangeUnderLock(true);
        break;
      }
      case 'A':
      case 'a': ret_val_ = EditAppointment(Mode::kAdd, false); break;
      case 'R':
      case 'r': ret_val_ = EditAppointment(Mode::kAdd, true); break;
      case 'E':
      case 'e':
        if (OnShownDay()) {
          ret_val_ = EditAppointment(Mode::kEdit, false);
        } else {
          CloseIfEmptied();
        }
        break;
      case 'M':
      case 'm':
        if (OnShownDay()) {
          MoveAppointment();
        } else {
          CloseIfEmptied();
        }
        break;
      case 'N':
      case 'n':
        if (!OnShownDay()) {
          CloseIfEmptied();
          break;
        }
        Highlight();
        EditAppointmentNotes(rt_, store_, cur_row_);
        break;
      default: break;
    }
  }
  // Dialogs and forms may have changed the colour; the browser goes on with the list's own pair.
  console.SetColor(say_color_ + ",I");
  return ret_val_;
}

// Relies on the screen cursor being at the start of the list line and the record pointer on the
// same appointment.
void DayList::Highlight() {
  Console& console = rt_.console();
  const std::string color = console.SetColor("I");
  console.Say(console.Row(), console.Col(), DayListLine(store_));
  console.SetColor(color);
}

void ShowDayList(Runtime& rt, CalendarContext& context) { DayList(rt, context).Run(); }

}  // namespace hal::calendar
