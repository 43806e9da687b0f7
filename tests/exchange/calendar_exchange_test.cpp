// Appointments through iCalendar and back, the agenda, and the commands as
// a script runs them, with calcurse as the peer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "calendar/appointment.h"
#include "calendar/appointment_store.h"
#include "exchange/appointment_clock.h"
#include "exchange/appointment_exchange.h"
#include "exchange/output_target.h"
#include "exchange/progress_line.h"
#include "runtime/core/clock.h"
#include "runtime/core/cp437.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_cwd.h"
#include "todo/todo_table.h"

namespace hal {
namespace {

using calendar::Appointment;
using testing::ProgramRun;
using testing::RunProgram;

// Converts the brief from UTF-8 to CP437 but passes the notes on unchanged, so the notes given in
// these tests keep to ASCII.
Appointment Make(const char* user, int32_t date, const char* time, const char* end, const std::string& brief,
                 const std::string& notes = "") {
  Appointment a;
  a.user = user;
  a.date = date;
  a.time = time;
  a.end_time = end;
  a.brief = Utf8ToCp437(brief);
  a.notes = notes;
  return a;
}

// Fixes the directory, the day and the time zone. File names here are relative, so once a test
// creates a second TempCwd, Export, Import and All work on new tables there, while dir_.path()
// still names the first directory.
class CalendarExchangeTest : public ::testing::Test {
 protected:
  // Timed events are exported in UTC, so without a fixed zone the expected DTSTART values would
  // change with the machine. tzset is what makes the C library read TZ again.
  CalendarExchangeTest() {
    setenv("TZ", "America/New_York", 1);
    tzset();
    rt_.set_clock(std::make_unique<FixedClock>(kToday, 36000));
  }
  ~CalendarExchangeTest() override {
    unsetenv("TZ");
    tzset();
  }

  // ASSERT_ macros return from the function they stand in, which must return void: a failure ends
  // Add but not the test that called it. Helpers that return a value use EXPECT_ for that reason.
  void Add(const std::vector<Appointment>& appointments) {
    calendar::AppointmentStore store(rt_, calendar::AppointmentFiles());
    ASSERT_EQ(store.Open(), calendar::StoreOpening::kOpen);
    for (const Appointment& a : appointments) ASSERT_TRUE(store.Add(a));
    store.Close();
  }

  // Every appointment, in date order, with its brief and notes trimmed.
  std::vector<Appointment> All() {
    calendar::AppointmentStore store(rt_, calendar::AppointmentFiles());
    EXPECT_EQ(store.Open(), calendar::StoreOpening::kOpen);
    std::vector<Appointment> out;
    for (store.area().GoTop(); !store.area().eof(); store.area().Skip()) out.push_back(store.Current());
    store.Close();
    return out;
  }

  // A default selection takes in all users, all days and the to-do items. Finish comes before
  // ReadFile so that the text is complete, and its result is checked because a write can fail that
  // late.
  std::string Export(const AppointmentSelection& selection = {}) {
    std::string error;
    std::unique_ptr<OutputTarget> out = OutputTarget::Open("out.ics", &error);
    ProgressLine quiet(stderr, false, "");
    AppointmentExportResult result = ExportAppointments(rt_, selection, 1700000000, *out, quiet);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(out->Finish(), "");
    return testing::TempCwd::ReadFile("out.ics");
  }

  // user becomes the owner of events that carry no X-HALDOR-USER; left empty, such an event is an
  // error. partial keeps the good events of a file that also has a bad one.
  AppointmentImportReport Import(const std::string& text, const std::string& user = "", bool partial = false) {
    ProgressLine quiet(stderr, false, "");
    return ImportAppointments(rt_, text, user, partial, quiet);
  }

  const int32_t kToday = DayNumber(2026, 12, 24);
  testing::TempCwd dir_;
  Runtime rt_;
};

// Stored times carry no am or pm, so the hour decides: the cases put 1 to 6 in the afternoon, 7 to
// 12 where they stand, and 00 just after midnight. So 06:59 is minute 1139 but 07:00 is minute
// 420. A blank digit counts as zero.
TEST(AppointmentClockTest, TwelveHourTimesReadAsOfficeHours) {
  const std::pair<const char*, int> reads[] = {
      {"07:00", 7 * 60},       {"11:59", 11 * 60 + 59}, {"12:00", 12 * 60},    {"01:30", 13 * 60 + 30},
      {"06:59", 18 * 60 + 59}, {"00:15", 15},           {" 9: 5", 9 * 60 + 5},
  };
  for (const auto& [text, minute] : reads) EXPECT_EQ(MinuteOfAppointmentTime(text), minute) << text;
  EXPECT_FALSE(MinuteOfAppointmentTime("  :  "));
  struct Write {
    int minute;
    const char* text;
    bool exact;
  };
  // exact tells whether the text reads back as the same minute. 14:30 is written 02:30, which
  // reads as 14:30 again; 20:00 is written 08:00, which reads as morning, and 05:00 would read as
  // 17:00, so both are inexact.
  const Write writes[] = {{9 * 60, "09:00", true},   {14 * 60 + 30, "02:30", true}, {12 * 60 + 5, "12:05", true},
                          {20 * 60, "08:00", false}, {5 * 60, "05:00", false},      {10, "00:10", true}};
  for (const Write& w : writes) {
    bool exact = false;
    EXPECT_EQ(AppointmentTimeOfMinute(w.minute, &exact), w.text) << w.minute;
    EXPECT_EQ(exact, w.exact) << w.minute;
  }
}

// Export, then import into an empty directory: the same appointments.
TEST_F(CalendarExchangeTest, EveryFieldSurvivesARoundTrip) {
  const std::vector<Appointment> original = {
      Make("ANN", DayNumber(2024, 7, 1), "09:30", "10:45", "Review, with \"quotes\"; and Ümlauts",
           "Line one\r\nLine two, with; marks"),
      Make("BOB", DayNumber(2024, 7, 1), "02:00", "02:00", "Empty end time"),  // stored as the start time
      Make("ANN", DayNumber(2024, 2, 29), "  :  ", "  :  ", "Whole day"),
  };
  Add(original);
  const std::string file = Export();
  // Hour 2 means 14:00, and New York is four hours behind UTC in July, which gives 18:00Z.
  EXPECT_NE(file.find("DTSTART:20240701T180000Z"), std::string::npos) << "02:00 is two in the afternoon\n" << file;
  // An end equal to the start stands for no end. Import fills it in again from the start, so
  // back[2] still equals original[1].
  EXPECT_EQ(file.find("DTEND:20240701T180000Z"), std::string::npos) << "an empty end time gives no DTEND";
  // A whole day is written as a date without a time, so no zone can shift it to the day before or
  // after.
  EXPECT_NE(file.find("DTSTART;VALUE=DATE:20240229"), std::string::npos);
  // Without this change of directory the import would meet the originals and count three
  // duplicates instead of adding anything.
  testing::TempCwd empty;
  AppointmentImportReport report = Import(file);
  EXPECT_EQ(report.error, "");
  EXPECT_EQ(report.added, 3u);
  EXPECT_EQ(report.times_changed, 0);
  std::vector<Appointment> back = All();
  ASSERT_EQ(back.size(), 3u);
  // In date order: the whole day first, then 1 July by user.
  EXPECT_EQ(back[0], original[2]);
  EXPECT_EQ(back[1], original[0]);
  EXPECT_EQ(back[2], original[1]);
}

TEST_F(CalendarExchangeTest, SelectionByDaysAndUser) {
  Add({Make("ANN", DayNumber(2024, 1, 1), "09:00", "10:00", "first"),
       Make("BOB", DayNumber(2024, 1, 2), "09:00", "10:00", "second"),
       Make("ANN", DayNumber(2024, 1, 3), "09:00", "10:00", "third")});
  // Each condition removes one record: first is Ann's but a day too early, second falls on the
  // opening day but is Bob's. A to of 0 sets no last day, and the user matches in either letter
  // case.
  const std::string file = Export({.from = DayNumber(2024, 1, 2), .to = 0, .user = "ann"});
  EXPECT_EQ(file.find("first"), std::string::npos);
  EXPECT_EQ(file.find("second"), std::string::npos);
  EXPECT_NE(file.find("third"), std::string::npos);
}

TEST_F(CalendarExchangeTest, DuplicatesAndConflictsAreSkippedAndReported) {
  Add({Make("ANN", DayNumber(2024, 3, 4), "09:00", "10:00", "Dentist")});
  // Times without a Z are local and are compared as they stand. Dentist equals the stored record
  // and is a duplicate; Call, 09:30 to 09:45, lies inside 09:00 to 10:00 and conflicts. Next
  // begins at the minute Dentist ends, which is no overlap.
  const std::string calendar =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
      "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20240304T090000\r\nDTEND:20240304T100000\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20240304T093000\r\nDTEND:20240304T094500\r\nSUMMARY:Call\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:3\r\nDTSTART:20240304T100000\r\nDTEND:20240304T110000\r\nSUMMARY:Next\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:4\r\nDTSTART:20240304T200000\r\nSUMMARY:Late\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  AppointmentImportReport report = Import(calendar, "ann");
  EXPECT_EQ(report.error, "");
  EXPECT_EQ(report.added, 2u);  // Next touches the dentist only; Late
  EXPECT_EQ(report.duplicates, 1u);
  ASSERT_EQ(report.conflicts.size(), 1u);
  EXPECT_EQ(report.conflicts[0], "03/04/24 09:30 ANN Call");
  EXPECT_EQ(report.times_changed, 1);  // 20:00 is kept as 08:00
  const std::string line = DescribeAppointmentImport(report);
  EXPECT_NE(line.find("1 conflicting appointment skipped"), std::string::npos) << line;
  EXPECT_EQ(All().size(), 3u);
}

TEST_F(CalendarExchangeTest, MalformedFilesImportNothingUnlessPartial) {
  const std::string good =
      "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20240304T090000\r\nSUMMARY:Good\r\nX-HALDOR-USER:ANN\r\nEND:VEVENT\r\n";
  const std::string bad_date = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + good +
                               "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20240230T090000\r\nSUMMARY:Bad\r\n"
                               "X-HALDOR-USER:ANN\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  const std::pair<std::string, const char*> cases[] = {
      {bad_date, "line 11: bad date 20240230T090000 in DTSTART"},
      {"BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + good, "line 1: BEGIN:VCALENDAR without its END"},
      {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART:20240304T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
       "line 2: the event names no user (give --user ID)"},
  };
  for (const auto& [text, error] : cases) {
    AppointmentImportReport report = Import(text);
    EXPECT_EQ(report.error, error) << text;
    EXPECT_EQ(report.added, 0u);
  }
  // The order of the two checks matters: All opens the store, and opening creates a missing table,
  // so it runs only when the file already has content.
  EXPECT_TRUE(testing::TempCwd::ReadFile("APPT.DBF").empty() || All().empty());
  AppointmentImportReport partial = Import(bad_date, "", true);
  EXPECT_EQ(partial.error, "line 11: bad date 20240230T090000 in DTSTART");
  EXPECT_EQ(partial.added, 1u);
  EXPECT_EQ(All().size(), 1u);
}

TEST_F(CalendarExchangeTest, AgendaListsTheDaysFromTodayOn) {
  // Seven days from today run to kToday + 6, so yesterday and kToday + 7 lie just outside on
  // either side.
  Add({Make("ANN", kToday - 1, "09:00", "10:00", "yesterday"), Make("BOB", kToday, "09:00", "09:00", "open end"),
       Make("ANN", kToday, "02:00", "03:00", "Ümlaut"), Make("ANN", kToday + 2, "  :  ", "  :  ", "whole day"),
       Make("ANN", kToday + 7, "09:00", "10:00", "too late")});
  std::string error;
  std::unique_ptr<OutputTarget> out = OutputTarget::Open("agenda.txt", &error);
  EXPECT_EQ(WriteAgenda(rt_, kToday, 7, "", *out), "");
  EXPECT_EQ(out->Finish(), "");
  // Headings are built with the program's own date functions, so the layout is pinned here and not
  // the date format. Days with nothing on them, such as kToday + 1, get no heading. An end equal
  // to the start is not shown, and a whole day leaves the time column blank.
  const std::string day0 = std::string(WeekdayName(kToday)) + " " + DateToText(kToday) + "\n";
  const std::string day2 = std::string(WeekdayName(kToday + 2)) + " " + DateToText(kToday + 2) + "\n";
  EXPECT_EQ(testing::TempCwd::ReadFile("agenda.txt"), day0 +
                                                          "  02:00-03:00  ANN       Ümlaut\n"
                                                          "  09:00        BOB       open end\n" +
                                                          day2 + "               ANN       whole day\n");
}

TEST_F(CalendarExchangeTest, CalcurseImportsOursAndWeImportItsExport) {
  if (!testing::ProgramInstalled("calcurse")) GTEST_SKIP() << "calcurse is not installed";
  Add({Make("ANN", DayNumber(2024, 7, 1), "09:30", "10:45", "Review", "Line one\r\nLine two"),
       Make("ANN", DayNumber(2024, 7, 2), "01:00", "01:00", "Open end"),
       Make("ANN", DayNumber(2024, 2, 29), "  :  ", "  :  ", "Whole day")});
  ProgramRun run = RunProgram({testing::HaldorProgram(), "-d", dir_.path(), "export", "calendar", "-o", "ours.ics"});
  ASSERT_EQ(run.status, 0) << run.err;
  // -D gives calcurse a data directory of its own, apart from that of whoever runs the tests. The
  // exported times are in UTC, so the local times looked for below need calcurse to work in the
  // fixture's zone.
  run = RunProgram({"calcurse", "-D", dir_.path() + "/cc", "-q", "-i", dir_.path() + "/ours.ics"});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string apts = testing::TempCwd::ReadFile("cc/apts");
  EXPECT_NE(apts.find("07/01/2024 @ 09:30 -> 07/01/2024 @ 10:45"), std::string::npos) << apts;
  // 01:00 is one in the afternoon. The event has no DTEND, and calcurse stores such an appointment
  // as ending when it starts.
  EXPECT_NE(apts.find("07/02/2024 @ 13:00 -> 07/02/2024 @ 13:00|Open end"), std::string::npos) << apts;
  EXPECT_NE(apts.find("02/29/2024 [1] Whole day"), std::string::npos) << apts;
  run = RunProgram({"calcurse", "-D", dir_.path() + "/cc", "-x"});
  ASSERT_EQ(run.status, 0) << run.err;
  testing::TempCwd other;
  testing::TempCwd::WriteFile("theirs.ics", run.out);
  ProgramRun imported =
      RunProgram({testing::HaldorProgram(), "-d", other.path(), "import", "calendar", "theirs.ics", "--user", "ann"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 3 appointments.\n");
  const std::vector<Appointment> back = All();
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0], Make("ANN", DayNumber(2024, 2, 29), "  :  ", "  :  ", "Whole day"));
  EXPECT_EQ(back[1], Make("ANN", DayNumber(2024, 7, 1), "09:30", "10:45", "Review", "Line one\r\nLine two"));
  EXPECT_EQ(back[2], Make("ANN", DayNumber(2024, 7, 2), "01:00", "01:00", "Open end"));
}

// The appointment table held open by this process, as the calendar screen
// holds it, while `haldor import calendar` runs in another.
TEST_F(CalendarExchangeTest, ImportRunsWhileAnotherProcessHoldsTheTable) {
  Add({Make("ANN", DayNumber(2024, 3, 4), "09:00", "10:00", "Dentist")});
  calendar::AppointmentStore held(rt_, calendar::AppointmentFiles());
  ASSERT_EQ(held.Open(), calendar::StoreOpening::kOpen);
  testing::TempCwd::WriteFile("new.ics",
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:n\r\n"
                              "DTSTART:20240305T090000\r\nSUMMARY:New\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  ProgramRun run = RunProgram(
      {testing::HaldorProgram(), "-d", dir_.path(), "import", "calendar", dir_.path() + "/new.ics", "--user", "bob"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 1 appointment.\n");
  // The store was opened when the table had one record, so finding 5 March through it shows that
  // it picks up what another process added since.
  ASSERT_TRUE(held.SeekDay(DayNumber(2024, 3, 5)));
  EXPECT_EQ(held.Current().user, "BOB");
  held.Close();
}

// To-do items: every field through VTODO and back, and calcurse reading
// them.
TEST_F(CalendarExchangeTest, TodoItemsTravelAsVtodos) {
  {
    rt_.work_areas().Select(0);
    WorkArea& area = rt_.work_areas().current();
    ASSERT_TRUE(OpenTodoTable(rt_, area));
    ASSERT_TRUE(
        AddTodoItem(area, {"WORK", Utf8ToCp437("Call Zoë, \"soon\"; really"), "7", DayNumber(2024, 5, 1), false}));
    // Acts on the area's current record, the item just added, so it has to come before the next
    // AddTodoItem.
    ASSERT_TRUE(StoreLongDescription(area, "Line one\r\nLine two"));
    ASSERT_TRUE(AddTodoItem(area, {"HOME", "Paint the fence", "0", 0, true}));
    area.Close();
  }
  // The to-do table's records, field by field.
  auto todo_rows = [&] {
    std::vector<std::vector<std::string>> rows;
    rt_.work_areas().Select(0);
    WorkArea& area = rt_.work_areas().current();
    EXPECT_TRUE(OpenTodoTable(rt_, area));
    // Order 0 is the order of the records in the file, so rows can be compared by position.
    area.indexes().SetOrder(0);
    for (area.GoTop(); !area.eof(); area.Skip()) {
      std::vector<std::string> row;
      for (const char* field : {"CATEGORY", "ITEM", "PRIORITY", "LONG_DESC"})
        row.push_back(area.GetField(field).text());
      row.push_back(DateToSortable(area.GetField("DOBY").day()));
      row.push_back(area.GetField("DONE").logical() ? "T" : "F");
      rows.push_back(row);
    }
    area.Close();
    return rows;
  };
  const auto first = todo_rows();
  const std::string file = Export();
  EXPECT_NE(file.find("BEGIN:VTODO"), std::string::npos) << file;
  EXPECT_NE(file.find("PRIORITY:3"), std::string::npos) << file;  // 7 of the list: fairly important
  EXPECT_NE(file.find("DUE;VALUE=DATE:20240501"), std::string::npos) << file;
  EXPECT_NE(file.find("STATUS:COMPLETED"), std::string::npos) << file;
  // To-do items belong to no user, so an export limited to one leaves them out. This call
  // overwrites out.ics; the checks below use the text already held in file.
  EXPECT_EQ(Export({.from = 0, .to = 0, .user = "ANN"}).find("VTODO"), std::string::npos) << "a user's calendar";
  if (testing::ProgramInstalled("calcurse")) {
    testing::TempCwd::WriteFile("ours.ics", file);
    ProgramRun run = RunProgram({"calcurse", "-D", dir_.path() + "/cc", "-q", "-i", dir_.path() + "/ours.ics"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string todo = testing::TempCwd::ReadFile("cc/todo");
    EXPECT_NE(todo.find("[3]"), std::string::npos) << todo;
    EXPECT_NE(todo.find("Call Zoë, \"soon\"; really"), std::string::npos) << todo;
  }
  testing::TempCwd empty;
  AppointmentImportReport report = Import(file);
  EXPECT_EQ(report.error, "");
  EXPECT_EQ(report.todos_added, 2u);
  EXPECT_EQ(report.added, 0u);
  EXPECT_FALSE(testing::TempCwd::Exists("APPT.DBF")) << "no appointments: no appointment table";
  EXPECT_EQ(todo_rows(), first);
  EXPECT_EQ(Import(file).todo_duplicates, 2u);
}

TEST_F(CalendarExchangeTest, CommandsAsAScriptRunsThem) {
  Add({Make("ANN", kToday, "09:00", "10:00", "Standup")});
  ProgramRun run = RunProgram({testing::HaldorProgram(), "-d", dir_.path(), "export", "calendar", "--from", "bogus"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "haldor: export calendar: bogus is not a date (YYYY-MM-DD)\n");
  testing::TempCwd::WriteFile("bad.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:2024\r\nEND:VEVENT\r\n");
  run = RunProgram({testing::HaldorProgram(), "-d", dir_.path(), "import", "calendar", dir_.path() + "/bad.ics"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("line 3: bad date 2024 in DTSTART; nothing imported"), std::string::npos) << run.err;
  EXPECT_EQ(All().size(), 1u);
}

}  // namespace
}  // namespace hal
