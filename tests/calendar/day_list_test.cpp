/*
 * Checks the list of one day's appointments that Enter opens from the calendar: adding, editing,
 * deleting, moving and notes, and what happens when a second process locks or changes the same
 * records. In Press, text after an apostrophe is typed into a field, and the other strings are
 * single keys. Tests look at the screen for what the user sees and at Stored, or a second run
 * time, for what the table holds. Appointments a test needs beforehand are added before Start.
 */
#include "calendar/day_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/calendar/calendar_desk.h"
#include "tests/calendar/other_user.h"
#include "tests/support/file_size_limit.h"

namespace hal::calendar {
namespace {

using Rows = std::vector<std::string>;
using ::hal::testing::OtherUser;

// A row as Stored gives it: user, date, start and end, description. The date is the desk's today,
// 2 August 2026.
constexpr const char* kDentist = "ALICE 08/02/26 09:00-10:00 Dentist";

// The list grows upwards from row 19: ListLine(1, 1) reads row 19, while with two appointments the
// first is on row 18 and the second on row 19.
class DayListTest : public testing::CalendarDesk {
 protected:
  // The list's line for the n-th appointment of a day of `count` (from 1).
  std::string ListLine(int count, int n) { return harness.Text(19 - count + n, 3, 73); }
  bool ListOpen() { return Shows("Who      Start  End  Appointment Description"); }
  // Another user who holds the lock on record `recno` until released.
  static std::function<bool(Runtime&)> Holding(uint32_t recno) {
    // The record number is captured by value because the function returned here runs after Holding
    // has ended.
    return [recno](Runtime& rt) {
      WorkArea& area = rt.work_areas().area(1);
      if (!area.Use("APPT.DBF")) return false;
      area.Goto(recno);
      return area.changes().Lock();
    };
  }
};

TEST_F(DayListTest, EmptyDayOpensTheFormAtOnceAndEscLeavesItEmpty) {
  Start();
  Press({"Enter"});
  EXPECT_TRUE(ListOpen());
  EXPECT_TRUE(Shows("Ctrl-W save edits      Esc exit without saving"));
  // The form opens on row 19, the line that a day's only appointment takes in the list.
  EXPECT_EQ(rt.console().Row(), 19);  // the cursor in the user id field
  EXPECT_EQ(rt.console().Col(), 3);
  Press({"Esc"});
  EXPECT_FALSE(ListOpen());
  EXPECT_TRUE(Shows("CALENDAR OPTIONS"));
  EXPECT_FALSE(Shows("Appointments for"));
  EXPECT_EQ(Stored(), Rows{});
}

TEST_F(DayListTest, AddListsTheAppointmentAndRefusesAConflictForTheSameUserOnly) {
  Start();
  // The user id is stored in capitals. Enter is needed after it because five letters do not fill
  // the field, whereas a complete time moves on alone.
  Press({"Enter", "'alice", "Enter", "' 900", "'1000", "'Dentist", "Ctrl-W"});  // " 9:00" stored as "09:00"
  EXPECT_EQ(Stored(), Rows{kDentist});
  EXPECT_EQ(ListLine(1, 1).substr(0, 28), "ALICE    09:00 10:00 Dentist");
  EXPECT_TRUE(Shows("A add   E edit   D delete   M move   R recurring appt   N notes   Esc exit"));

  // 09:30 to 09:45 lies inside ALICE's 09:00 to 10:00.
  Press({"A", "'ALICE", "Enter", "'0930", "'0945", "'Filling", "Ctrl-W"});
  EXPECT_TRUE(Shows("This appointment creates a conflict and thus cannot be added"));
  Press({"Enter"});
  EXPECT_EQ(Stored(), Rows{kDentist});

  Press({"A", "'BOB", "Enter", "'0930", "'0945", "'Filling", "Ctrl-W"});
  EXPECT_EQ(Stored(), (Rows{kDentist, "BOB 08/02/26 09:30-09:45 Filling"}));
  EXPECT_EQ(ListLine(2, 1).substr(0, 28), "ALICE    09:00 10:00 Dentist");
  EXPECT_EQ(ListLine(2, 2).substr(0, 28), "BOB      09:30 09:45 Filling");

  Press({"Esc"});  // back on the calendar, whose preview shows both
  EXPECT_TRUE(Shows("ALICE    09:00 - 10:00 Dentist"));
  EXPECT_TRUE(Shows("BOB      09:30 - 09:45 Filling"));
}

TEST_F(DayListTest, FormIsCheckedAgainWhenAccepted) {
  Start();
  // Up always leaves the end time: a bad one must still not be stored.
  Press({"Enter", "'ALICE", "Enter", "'0900", "'9999", "Up", "Ctrl-W"});
  EXPECT_TRUE(Shows("The end time must be empty or lie between 00:00 and 12:59"));
  Press({"Enter"});
  EXPECT_TRUE(Shows("Ctrl-W save edits"));  // back in the form
  // The form comes back with its entries kept and the cursor on the user id. Two Downs lead by way
  // of the start to the end time, where Ctrl-Y clears 9999 before the new value is typed.
  Press({"Down", "Down", "Ctrl-Y", "'1000", "'Dentist", "Ctrl-W"});
  EXPECT_EQ(Stored(), Rows{kDentist});
}

TEST_F(DayListTest, EndTimeLeftEmptyIsStoredAsTheStart) {
  Start();
  Press({"Enter", "'BOB", "Enter", "'0800", "Enter", "'Standup", "Ctrl-W"});
  EXPECT_EQ(Stored(), Rows{"BOB 08/02/26 08:00-08:00 Standup"});
}

TEST_F(DayListTest, NoStartAndNoDescriptionSavesNothing) {
  Start();
  Press({"Enter", "'BOB", "Ctrl-W"});
  EXPECT_FALSE(ListOpen());  // the day stayed empty, so the list closed
  EXPECT_EQ(Stored(), Rows{});
}

TEST_F(DayListTest, DeletingTheOnlyAppointmentClosesTheListAndUnmarksTheDay) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  Start();
  EXPECT_EQ(harness.Attr(6, 8), 0xF0);
  Press({"Enter", "D"});
  EXPECT_TRUE(Shows("This appointment will be deleted"));
  Press({"Y"});
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(Stored(), Rows{});
  // The mask keeps the background bits. A marked day would give 0xF0 & 0x70 = 0x70, so 0x40 shows
  // that the mark is gone.
  EXPECT_EQ(harness.Attr(6, 8) & 0x70, 0x40);  // blinking in the main colour again
  EXPECT_FALSE(Shows("Appointments for"));
}

TEST_F(DayListTest, DeletingOneOfTwoShrinksTheList) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  Add("BOB", Today(), "11:00", "12:00", "Lunch");
  Start();
  Press({"Enter", "Down", "D", "Y"});
  EXPECT_TRUE(ListOpen());
  EXPECT_EQ(ListLine(1, 1).substr(0, 28), "ALICE    09:00 10:00 Dentist");
  EXPECT_EQ(Stored(), Rows{kDentist});
}

TEST_F(DayListTest, DownOnTheLastAndUpOnTheFirstStayInTheDay) {
  // The days on both sides have appointments too, so that a step too far in either direction would
  // show.
  Add("ALICE", Today() - 1, "09:00", "10:00", "Yesterday");
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  Add("BOB", Today(), "11:00", "12:00", "Lunch");
  Add("ALICE", Today() + 1, "09:00", "10:00", "Tomorrow");
  Start();
  Press({"Enter", "Down", "Down"});
  EXPECT_FALSE(Shows("Tomorrow"));
  // The form puts the cursor on the selected line, which tells where the moves ended.
  Press({"E"});
  EXPECT_EQ(harness.Text(rt.console().Row(), 3, 8), "BOB     ");
  Press({"Esc", "Up", "Up", "Up"});
  EXPECT_FALSE(Shows("Yesterday"));
  Press({"E"});
  EXPECT_EQ(harness.Text(rt.console().Row(), 3, 8), "ALICE   ");
}

TEST_F(DayListTest, EditDoesNotConflictWithItself) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  Start();
  // Three Enters keep the user, start and end. The unchanged 09:00 to 10:00 overlaps the stored
  // record itself, which the conflict check has to leave out.
  Press({"Enter", "E", "Enter", "Enter", "Enter", "Ctrl-Y", "'Doctor", "Ctrl-W"});
  EXPECT_EQ(Stored(), Rows{"ALICE 08/02/26 09:00-10:00 Doctor"});
}

TEST_F(DayListTest, MoveRefusesAnEmptyDateAndAConflictAndMovesOtherwise) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  Add("ALICE", Today() + 1, "09:30", "09:45", "Call");
  Start();
  Press({"Enter", "M"});
  EXPECT_TRUE(Shows("Move appointment"));
  EXPECT_TRUE(Shows("Enter new date:"));
  Press({"Enter"});
  EXPECT_TRUE(Shows("No date entered: the appointment was not moved"));
  Press({"Enter"});
  // The list is still open on the same appointment after the message. On 3 August ALICE has 09:30
  // to 09:45, which lies inside the 09:00 to 10:00 being moved.
  Press({"M", "'080326"});
  EXPECT_TRUE(Shows("This appointment creates a conflict and thus cannot be added"));
  Press({"Enter"});
  EXPECT_EQ(Stored(), (Rows{kDentist, "ALICE 08/03/26 09:30-09:45 Call"}));
  Press({"M", "'080426"});
  EXPECT_FALSE(ListOpen());  // the day's only appointment went
  EXPECT_EQ(Stored(), (Rows{"ALICE 08/03/26 09:30-09:45 Call", "ALICE 08/04/26 09:00-10:00 Dentist"}));
  EXPECT_EQ(harness.Attr(6, 14), 0x70);  // the 4th is marked now
}

TEST_F(DayListTest, NotesAreSavedWithCtrlWAndNotWithEsc) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  Start();
  Press({"Enter", "N"});
  EXPECT_TRUE(Shows("Ctrl-W to save, Esc to exit"));
  Press({"'Bring the card", "Ctrl-W"});
  // The last of the 73 columns carries a mark when there are notes. The substring is left
  // open-ended because the mark takes several bytes in UTF-8.
  EXPECT_EQ(ListLine(1, 1).substr(72), "\u221A");
  const int tones = harness.bells();
  const double slept = harness.backend().slept();
  Press({"N", "'and the form", "Esc"});  // "NOTES NOT UPDATED!" for two seconds, with two tones
  EXPECT_EQ(harness.bells() - tones, 2);
  EXPECT_GE(harness.backend().slept() - slept, 2.0);
  EXPECT_TRUE(ListOpen());
  // A run time of its own reads what is in the files, not what the running calendar holds in
  // memory.
  Runtime other;
  AppointmentStore store(other, AppointmentFiles());
  ASSERT_EQ(store.Open(), StoreOpening::kOpen);
  EXPECT_EQ(store.Current().notes, "Bring the card");
}

TEST_F(DayListTest, NotesThatCannotBeWrittenAreAMessageAndTheOldNotesStay) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist", "Card");
  Start();
  Press({"Enter", "N"});
  ASSERT_TRUE(Shows("Ctrl-W to save, Esc to exit"));
  {
    ::hal::testing::FileSizeLimit full(4096);  // the memo cannot grow: a full disk
    // The 6000 characters alone exceed the 4096 bytes allowed, so writing the memo must fail.
    Press({"'" + std::string(6000, 'x'), "Ctrl-W"});
  }
  EXPECT_TRUE(Shows("Notes not saved: Cannot write APPT.DBT")) << harness.Screen();
  Press({"Enter"});
  EXPECT_TRUE(ListOpen());
  Press({"Esc", "Esc"});
  EXPECT_TRUE(harness.finished());
  Runtime other;
  AppointmentStore store(other, AppointmentFiles());
  ASSERT_EQ(store.Open(), StoreOpening::kOpen);
  EXPECT_EQ(store.Current().notes, "Card");
}

TEST_F(DayListTest, ChangesRefusedWhileAnotherUserHoldsTheRecordLoseNothing) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist", "Card");
  // ALICE's appointment is the only one in the table and so record 1, the one locked here.
  OtherUser other(Holding(1));
  ASSERT_TRUE(other.Ready());
  Start();
  Press({"Enter", "E", "Enter", "Enter", "Enter", "Ctrl-Y", "'Doctor", "Ctrl-W"});
  EXPECT_TRUE(Shows("Could not lock record, not saved at this time"));
  // The leading Enter, here and in the next two steps, answers the message before it. The list
  // stays open, so the next command can be tried.
  Press({"Enter", "D", "Y"});
  EXPECT_TRUE(Shows("Could not lock file at this time"));
  Press({"Enter", "M", "'080526"});
  EXPECT_TRUE(Shows("Could not lock file at this time"));
  Press({"Enter", "N", "'more", "Ctrl-W"});
  EXPECT_TRUE(Shows("Could not lock record, notes not saved"));
  Press({"Enter"});
  EXPECT_EQ(Stored(), Rows{kDentist});
  EXPECT_TRUE(other.Release());
  // Once the other user lets go, the same edit goes through.
  Press({"E", "Enter", "Enter", "Enter", "Ctrl-Y", "'Doctor", "Ctrl-W"});
  EXPECT_EQ(Stored(), Rows{"ALICE 08/02/26 09:00-10:00 Doctor"});
}

TEST_F(DayListTest, AnAppointmentChangedByAnotherUserMeanwhileIsNotOverwritten) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  Start();
  Press({"Enter", "E", "Enter", "Enter", "Enter", "Ctrl-Y", "'Mine"});
  OtherUser other([](Runtime& rt) {
    WorkArea& area = rt.work_areas().area(1);
    if (!area.Use("APPT.DBF")) return false;
    area.Goto(1);
    return area.changes().Lock() && area.changes().Replace("BRIEF", Value::Chars("Theirs"));
  });
  // True means that the child both locked and replaced, and that it has ended. No lock is left by
  // now, so the refusal below comes from the changed record and not from a lock.
  ASSERT_TRUE(other.Release());
  Press({"Ctrl-W"});
  EXPECT_TRUE(Shows("Another user changed this appointment, not saved"));
  Press({"Enter"});
  EXPECT_EQ(Stored(), Rows{"ALICE 08/02/26 09:00-10:00 Theirs"});
}

// What another copy of the program does in the tests below: deletes
// record 1 of APPT.DBF under its lock.
bool DeleteFirstAppointment(Runtime& rt) {
  WorkArea& area = rt.work_areas().area(1);
  if (!area.Use("APPT.DBF")) return false;
  area.Goto(1);
  if (!area.changes().Lock()) return false;
  area.changes().Delete();
  return true;
}

// Another copy of the program deletes a range of dates holding the
// appointment being edited here: the edit is refused, and the appointment
// stays deleted as the other user left it.
TEST_F(DayListTest, AnEditOfAnAppointmentDeletedMeanwhileIsRefused) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  Start();
  Press({"Enter", "E", "Enter", "Enter", "Enter", "Ctrl-Y", "'Mine"});
  OtherUser other(DeleteFirstAppointment);
  ASSERT_TRUE(other.Release());
  Press({"Ctrl-W"});
  EXPECT_TRUE(Shows("Another user changed this appointment, not saved"));
  Press({"Enter"});
  EXPECT_EQ(Stored(), Rows{});
  // Stored leaves deleted records out, so record 1 is read directly by its number.
  Runtime reader;
  WorkArea& area = reader.work_areas().area(1);
  ASSERT_TRUE(area.Use("APPT.DBF"));
  area.Goto(1);
  EXPECT_TRUE(area.cursor().deleted());
  // "Dentist" and not "Mine": the refused edit wrote nothing. The field is padded with blanks,
  // hence the trim.
  EXPECT_EQ(std::string(TrimTrailingBlanks(area.GetField("BRIEF").text())), "Dentist");
}

TEST_F(DayListTest, DayEmptiedByAnotherUserIsNotReachedThroughTheNextDay) {
  Add("ALICE", Today(), "09:00", "10:00", "Dentist");
  // This appointment is next in date order, where a list that merely stepped on from the deleted
  // one would land.
  Add("BOB", Today() + 1, "11:00", "12:00", "Lunch");
  Start();
  Press({"Enter"});
  OtherUser other(DeleteFirstAppointment);
  ASSERT_TRUE(other.Release());
  Press({"D"});  // nothing of the day is left to act on: the list closes
  EXPECT_FALSE(Shows("This appointment will be deleted"));
  EXPECT_FALSE(Shows("Lunch"));
  EXPECT_FALSE(ListOpen());
  EXPECT_TRUE(Shows("CALENDAR OPTIONS"));
  EXPECT_FALSE(harness.finished());  // only the list closed, not the calendar
  EXPECT_EQ(Stored(), Rows{"BOB 08/03/26 11:00-12:00 Lunch"});
}

TEST_F(DayListTest, MoreThanSeventeenShowSeventeenLinesAndScrollWithinTheDay) {
  for (int i = 1; i <= 18; ++i) {
    // Adding 100 keeps the user ids the same length, so that sorting them as text gives U101 to
    // U118 in the order of i.
    const std::string user = std::string("U").append(std::to_string(100 + i));
    const std::string brief = "Item " + std::to_string(i);
    Add(user.c_str(), Today(), "09:00", "09:00", brief.c_str());
  }
  Add("ZED", Today() + 1, "09:00", "10:00", "Tomorrow");
  Start();
  Press({"Enter"});
  EXPECT_EQ(harness.Text(1, 3, 3), "Who");
  EXPECT_EQ(harness.Text(3, 3, 8), "U101    ");
  EXPECT_EQ(harness.Text(19, 3, 8), "U117    ");
  // Twenty Downs are more than the 17 from U101 to U118, so the surplus would run into ZED's day
  // if the list did not stop.
  for (int i = 0; i < 20; ++i) harness.Key("Down");
  Press({});
  EXPECT_EQ(harness.Text(19, 3, 8), "U118    ");
  EXPECT_FALSE(Shows("Tomorrow"));
}

}  // namespace
}  // namespace hal::calendar
