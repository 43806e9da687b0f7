// The calendar's P key, printed to a file through LPT1 and compared with
// the golden pages in tests/calendar/golden/ (CP437 bytes, CR LF lines,
// form feeds as the printer gets them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/week_grid_print.h"
#include "runtime/core/date.h"
#include "tests/calendar/calendar_desk.h"
#include "tests/support/printer_env.h"

namespace hal::calendar {
namespace {

// Binary mode keeps the CR LF pairs and form feeds as they are. A file that cannot be opened gives
// an empty string, so the comparison fails against any printed text.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(HALDOR_SOURCE_DIR) + "/tests/calendar/golden/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Whatever the calendar sends to LPT1 ends up in lpt1.prn in the temporary directory, where
// Printed reads it back. The port mapping is a member of this class, so it is built after the
// runtime whose printer it is given and destroyed before it.
class AppointmentPrintingTest : public testing::CalendarDesk {
 protected:
  AppointmentPrintingTest() { ports.Map("LPT1", "file:" + cwd.path() + "/lpt1.prn"); }
  std::string Printed() { return ::hal::testing::TempCwd::ReadFile("lpt1.prn"); }
  // Compares with a golden file; HALDOR_UPDATE_GOLDEN=1 writes it instead.
  void ExpectGolden(const std::string& name) {
    if (std::getenv("HALDOR_UPDATE_GOLDEN") != nullptr) {
      // The stream is a temporary that closes at the end of this statement, so the new golden file
      // is complete before the comparison below reads it.
      std::ofstream(std::string(HALDOR_SOURCE_DIR) + "/tests/calendar/golden/" + name, std::ios::binary) << Printed();
    }
    EXPECT_EQ(Printed(), Golden(name)) << Printed();
  }
  // Files of the directory other than the appointment files and the print file.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(cwd.path())) {
      const std::string name = e.path().filename().string();
      if (!name.starts_with("APPT") && name != "lpt1.prn") names.push_back(name);
    }
    return names;
  }

  ::hal::testing::PrinterEnv ports{rt.printer()};
};

// The weekend is split: Saturday 8 August still belongs to Monday the 3rd, while Sunday the 2nd
// already counts to the Monday after it. The everyone check looks at the whole padded name, so
// neither ALLEN nor AL passes for ALL.
TEST(WeekGridTest, MondayOfTheWeekAndEveryone) {
  EXPECT_EQ(WeekMonday(DayNumber(2026, 8, 5)), DayNumber(2026, 8, 3));
  EXPECT_EQ(WeekMonday(DayNumber(2026, 8, 3)), DayNumber(2026, 8, 3));
  EXPECT_EQ(WeekMonday(DayNumber(2026, 8, 2)), DayNumber(2026, 8, 3));  // a Sunday: the week after
  EXPECT_EQ(WeekMonday(DayNumber(2026, 8, 8)), DayNumber(2026, 8, 3));
  EXPECT_TRUE(MeansEveryone("ALL     "));
  EXPECT_FALSE(MeansEveryone("ALLEN   "));
  EXPECT_FALSE(MeansEveryone("AL      "));
}

// Rows and columns count from 1, and an appointment takes three rows: its times, the first 13
// characters of its text and a dividing line. The second therefore starts at row 4 and the tenth
// at row 28. With twelve on the day, the divider under the tenth, in row 30, gives way to the mark
// that more follow.
TEST(WeekGridTest, CellsOfADayAndTheirLimit) {
  std::vector<Appointment> day;
  for (int i = 0; i < 12; ++i) {
    Appointment a;
    a.date = DayNumber(2026, 8, 4);  // Tuesday: column 2
    a.time = "0" + std::to_string(i % 10) + ":00";
    a.end_time = a.time;
    a.brief = "Appointment number " + std::to_string(i + 1);
    day.push_back(a);
  }
  const WeekCells cells(day);
  EXPECT_EQ(cells.rows(), WeekCells::kRows);
  EXPECT_EQ(cells.at(1, 2), " 00:00-00:00 ");
  EXPECT_EQ(cells.at(2, 2), "Appointment n");
  EXPECT_EQ(cells.at(3, 2), std::string(13, '\xC4'));
  EXPECT_EQ(cells.at(4, 2), " 01:00-01:00 ");
  EXPECT_EQ(cells.at(29, 2), "Appointment n");
  EXPECT_EQ(cells.at(30, 2), "(more)       ");
  EXPECT_EQ(cells.at(1, 1), std::string(13, ' '));
}

TEST_F(AppointmentPrintingTest, RangeListWithNotes) {
  Add("ALICE", Today() + 1, "09:00", "10:00", "Dentist",
      "Bring the insurance card and the letter from the doctor about the filling");
  Add("BOB", Today() + 1, "11:00", "12:00", "Lunch with the bank");
  Add("ALLENBY", Today() + 2, "  :  ", "  :  ", "");  // nothing to print
  Add("CAROL", Today() + 3, "08:00", "08:30", "Standup");
  Add("CAROL", Today() + 9, "08:00", "08:30", "Outside the range");
  Start();
  Press({"P"});
  EXPECT_TRUE(Shows("Print for week or selected dates"));
  // Six digits fill a date field and the cursor moves on by itself, so no Enter follows the dates.
  Press({"S", "'080326", "'080526"});
  EXPECT_TRUE(Shows("Do you want to include comments"));
  Press({"Y"});
  ExpectGolden("range_list.prn");
  EXPECT_FALSE(rt.switches().softseek);
}

// The thirty appointments share user, day and time, so the test counts on equal index keys keeping
// the order in which they were added: Call 29 has to come before the form feed and Call 30 after
// it.
TEST_F(AppointmentPrintingTest, RangeListStartsANewPageOnceBeyondRowFiftyNine) {
  for (int i = 1; i <= 30; ++i) {
    const std::string brief = "Call " + std::to_string(i);
    Add("BOB", Today() + 1, "09:00", "09:00", brief.c_str());
  }
  Start();
  Press({"P", "S", "'080326", "'080326", "N"});
  const std::string printed = Printed();
  const size_t feed = printed.find('\f');
  ASSERT_NE(feed, std::string::npos);
  const std::string first = printed.substr(0, feed);
  size_t rows = 0;
  for (char ch : first) rows += ch == '\n' ? 1 : 0;
  EXPECT_EQ(rows, 61u);  // the 29th appointment, printed from row 59, lands on row 61
  EXPECT_NE(first.find("Call 29"), std::string::npos);
  EXPECT_EQ(first.find("Call 30"), std::string::npos);
  EXPECT_NE(printed.find("Page 2", feed), std::string::npos);
  EXPECT_NE(printed.find("Call 30", feed), std::string::npos);
}

TEST_F(AppointmentPrintingTest, WeekGridForEveryoneFromASunday) {
  Add("BOB", Today() + 1, "09:00", "10:00", "Standup");  // Monday 3 August
  Add("BOB", Today() + 1, "11:00", "12:00", "Lunch with the bank");
  Add("ALICE", Today() + 3, "02:00", "03:00", "Dentist");
  Add("ALICE", Today() + 5, "04:00", "04:30", "Call");
  Add("ALICE", Today() + 6, "04:00", "04:30", "Saturday");  // not in the grid
  Start();                                                  // Sunday 2 August: the grid of the following week
  Press({"P", "W"});
  EXPECT_TRUE(Shows("Employee ID:"));
  // Enter accepts the Employee ID already in the field, which prints everyone. The ALLEN test has
  // to clear it with Ctrl-Y before it types a name.
  Press({"Enter"});
  ExpectGolden("week_all.prn");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

TEST_F(AppointmentPrintingTest, WeekGridOfAnEmployeeWithMoreThanTenOnADay) {
  for (int i = 1; i <= 11; ++i) {
    // Gives 01:00 to 09:00, then 10:00 and 11:00: for i = 11 the leading 1 is followed by 11 % 10
    // = 1. Eleven is one more than a day's column holds.
    const std::string time = std::string(i < 10 ? "0" : "1").append(std::to_string(i % 10)).append(":00");
    Add("ALLEN", Today() + 2, time.c_str(), time.c_str(), ("Meeting " + std::to_string(i)).c_str());
  }
  Add("ALL", Today() + 2, "09:00", "09:30", "Everybody's");
  Start();
  Press({"P", "W", "Ctrl-Y", "'ALLEN", "Enter"});
  ExpectGolden("week_allen.prn");
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// Ten appointments of three rows make 30 rows for each user, so ANN fits on page 1 and BOB's block
// has to be split.
TEST_F(AppointmentPrintingTest, WeekGridBreaksThePageBelowRowFiftySix) {
  for (const char* user : {"ANN", "BOB"}) {
    for (int i = 1; i <= 10; ++i) {
      const std::string time = std::string(i < 10 ? "0" : "1").append(std::to_string(i % 10)).append(":00");
      Add(user, Today() + 1, time.c_str(), time.c_str(), "Meeting");
    }
  }
  Start();
  Press({"P", "W", "Enter"});
  const std::string printed = Printed();
  const size_t feed = printed.find('\f');
  ASSERT_NE(feed, std::string::npos);
  // The start of the frame's bottom line: a corner, eight strokes for the width of the user name,
  // and a junction. It has to begin right after the last line break before the form feed, which
  // makes it the last line of page 1.
  const std::string bottom = "\xC8" + std::string(8, '\xCD') + "\xCA";
  // Page 1 closes with the bottom line, page 2 goes on with BOB's label under a new heading.
  EXPECT_EQ(printed.rfind(bottom, feed), printed.rfind("\r\n", feed) + 2);
  EXPECT_NE(printed.find("Page 2", feed), std::string::npos);
  // The literal is split because a hex escape swallows every hex digit behind it, and the B of BOB
  // is one; so is the A of ANN below.
  const size_t second_label = printed.find(
      "\xBA"
      "BOB     \xBA",
      feed);
  EXPECT_NE(second_label, std::string::npos);
  EXPECT_EQ(printed.find("\xBA"
                         "ANN     \xBA",
                         feed),
            std::string::npos);
}

TEST_F(AppointmentPrintingTest, PrinterNotReadyLeavesNoCopyAndPrintsNothing) {
  ports.Map("LPT1", "none");
  Add("BOB", Today() + 1, "09:00", "10:00", "Standup");
  Start();
  Press({"P", "W", "Enter"});
  EXPECT_TRUE(Shows("apparently not ready"));
  Press({"Esc"});  // abort
  EXPECT_TRUE(Shows("CALENDAR OPTIONS"));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  EXPECT_FALSE(::hal::testing::TempCwd::Exists("lpt1.prn"));
}

// 22 August lies outside the week of 3 August, so the first print finds nothing; the second is
// dropped with Esc at the Employee ID.
TEST_F(AppointmentPrintingTest, NothingInTheWeekAndEscLeaveNoCopy) {
  Add("BOB", Today() + 20, "09:00", "10:00", "Later");
  Start();
  Press({"P", "W", "Enter"});
  EXPECT_TRUE(Shows("No records found!"));
  Press({"Enter", "P", "W", "Esc"});
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  EXPECT_EQ(Printed(), "");
}

}  // namespace
}  // namespace hal::calendar
