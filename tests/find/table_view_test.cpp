#include "find/table_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/navigation_help.h"
#include "find/record_search.h"
#include "find/search_memory.h"
#include "find/table_view_keys.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/screen_buffer.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::TempCwd;

TEST(RecordHeaderTest, NumberIsRightAlignedInThirteenWithSeparators) {
  struct Case {
    long recno;
    bool deleted;
    std::string header;
  };
  const Case cases[] = {
      {1, false, "[Record #             1]           "},
      {1234, true, "[Record #         1,234]  [Deleted]"},
      {1234567, false, "[Record #     1,234,567]           "},
      {4000000000L, false, "[Record # 4,000,000,000]           "},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordHeader(c.recno, c.deleted), c.header) << c.recno;
}

Value Texts(std::initializer_list<const char*> items) {
  Value array = Value::NewArray(items.size());
  size_t k = 0;
  for (const char* item : items) array.array().at(++k) = Value::Chars(item);
  return array;
}

class TableViewTest : public ::testing::Test {
 protected:
  TableViewTest() {
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
    testing::CreateContactTable();
    EXPECT_TRUE(area().Use("name"));
    testing::AddContact(area(), {"Smith", "John", "A", "Acme Corp", "A100", "MA"});
    testing::AddContact(area(), {"Jones", "Mary", "C", "Zeta", "B200", "NY"});
    testing::AddContact(area(), {"Brown", "Ann", "B", "Beta", "C300", "CA"});
    testing::IndexContacts(area());
    area().GoTop();
    con.Clear();
    before = con.screen().Save(0, 0, 24, 79);
    args.add_ok = true;
    args.count = Value::Number(3);
    args.fields = Texts({"LAST", "FIRST", "COMPANY"});
    args.headings = Texts({"Last Name", "First", "Company"});
  }

  WorkArea& area() { return rt.work_areas().current(); }
  std::string Field(const char* name) {
    std::string text = area().GetField(name).text();
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  bool Shows(std::string_view text) { return harness.Shows(text); }
  void Start() {
    harness.Start([this] { RunTableView(rt, args, hooks); });
  }
  // Quits the grid with Esc and YES.
  void Quit() {
    harness.Key("Esc").Key("Enter");
    harness.Continue();
    ASSERT_TRUE(harness.finished());
  }

  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  Console& con = rt.console();
  std::string before;
  TableViewArgs args;
  TableViewHooks hooks;
};

TEST_F(TableViewTest, GridShowsLegendHeaderAndRecordsInIndexOrder) {
  args.no_ask = true;
  Start();
  EXPECT_EQ(harness.Text(0, 5, 15), "[Browse Window]");
  EXPECT_EQ(harness.Text(1, 5, 70), "[Record #             3]                      (F1 for Navigation keys)");
  EXPECT_EQ(harness.Text(23, 2, 76), "(Q)uit     (G)oto    (L)ocate   (V)ertical View   (E)dit   (A)dd    (D)elete");
  EXPECT_NE(harness.Line(4).find("Last Name"), std::string::npos);
  EXPECT_NE(harness.Line(6).find("Brown"), std::string::npos);
  EXPECT_NE(harness.Line(7).find("Jones"), std::string::npos);
  EXPECT_NE(harness.Line(8).find("Smith"), std::string::npos);
  Quit();
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

TEST_F(TableViewTest, WithoutAddOkTheEditingKeysDoNothing) {
  args.no_ask = true;
  args.add_ok = false;
  Start();
  EXPECT_EQ(harness.Text(23, 50, 28), std::string(28, ' '));
  harness.Type("D").Key("Enter").Type("E");
  harness.Continue();
  EXPECT_FALSE(area().cursor().deleted());
  EXPECT_EQ(Field("LAST"), "Brown");
  Quit();
}

TEST_F(TableViewTest, ColumnsAppearInTheOrderTheyWereMarked) {
  Start();
  // "Select certain fields", then Company, then Last Name, then F10.
  harness.Key("Down").Key("Enter");
  harness.Continue();
  EXPECT_EQ(harness.Text(5, 28, 15), "ENTER to select");
  EXPECT_EQ(harness.Text(18, 28, 13), "F10 when done");
  harness.Key("Down").Key("Down").Key("Enter");
  harness.Continue();
  EXPECT_EQ(harness.Text(8, 28, 9), "\u221A Company");
  harness.Key("Up").Key("Up").Key("Enter").Key("F10");
  harness.Continue();
  const std::string headings = harness.Line(4);
  ASSERT_NE(headings.find("Company"), std::string::npos);
  ASSERT_NE(headings.find("Last Name"), std::string::npos);
  EXPECT_LT(headings.find("Company"), headings.find("Last Name"));
  EXPECT_EQ(headings.find("First"), std::string::npos);
  Quit();
}

TEST_F(TableViewTest, UnselectingEveryColumnLeavesWithoutTheGrid) {
  Start();
  harness.Key("Down").Key("Enter");
  harness.Continue();
  harness.Key("Enter").Key("Enter").Key("F10");
  harness.Continue();
  EXPECT_TRUE(harness.finished());
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

TEST_F(TableViewTest, EditingTheLastNameInPlaceMovesTheRecordAndRedraws) {
  args.no_ask = true;
  Start();
  // Brown becomes Young: it moves to the end of the last-name order.
  harness.Key("Enter");
  harness.Continue();
  EXPECT_TRUE(Shows("Enter to Save - Escape to Cancel"));
  harness.Type("Young").Key("Enter");
  harness.Continue();
  EXPECT_FALSE(Shows("Enter to Save - Escape to Cancel"));
  // The grid was read again at the record's new place, the last row of a
  // window that still shows every record: Smith is now the one before it.
  EXPECT_NE(harness.Line(6).find("Jones"), std::string::npos);
  EXPECT_NE(harness.Line(7).find("Smith"), std::string::npos);
  EXPECT_NE(harness.Line(8).find("Young"), std::string::npos);
  EXPECT_EQ(harness.Line(9).find_first_not_of("│ "), std::string::npos);
  EXPECT_EQ(harness.Text(1, 5, 24), "[Record #             3]");
  harness.Key("Up");
  harness.Continue();
  EXPECT_EQ(harness.Text(1, 5, 24), "[Record #             1]");
  Quit();
  area().Goto(3);
  EXPECT_EQ(Field("LAST"), "Young");
  EXPECT_EQ(testing::CheckIndexes(rt, area()), "");
}

TEST_F(TableViewTest, EscapeAbandonsTheInCellEdit) {
  args.no_ask = true;
  Start();
  harness.Key("Enter").Type("Young").Key("Esc");
  harness.Continue();
  Quit();
  area().Goto(3);
  EXPECT_EQ(Field("LAST"), "Brown");
}

TEST_F(TableViewTest, GotoMovesToANumberInRangeAndIgnoresOthers) {
  args.no_ask = true;
  Start();
  harness.Type("G").Key("Ctrl-Y").Type("1").Key("Enter");
  harness.Continue();
  EXPECT_EQ(harness.Text(1, 5, 24), "[Record #             1]");
  harness.Type("g").Key("Ctrl-Y").Type("99").Key("Enter");
  harness.Continue();
  EXPECT_EQ(harness.Text(1, 5, 24), "[Record #             1]");
  Quit();
  EXPECT_EQ(area().recno(), 1u);
}

// A jump to a record the window does not show redraws the window so that it
// is full: the records before the one jumped to fill the rows above it,
// none scroll off with empty rows below.
TEST_F(TableViewTest, GotoKeepsTheWindowFull) {
  args.no_ask = true;
  Start();
  // Record 1 is Smith, the last in name order; the grid starts on Brown.
  harness.Type("G").Key("Ctrl-Y").Type("1").Key("Enter");
  harness.Continue();
  EXPECT_EQ(harness.Text(1, 5, 24), "[Record #             1]");
  EXPECT_NE(harness.Line(6).find("Brown"), std::string::npos) << harness.Screen();
  EXPECT_NE(harness.Line(7).find("Jones"), std::string::npos);
  EXPECT_NE(harness.Line(8).find("Smith"), std::string::npos);
  EXPECT_EQ(harness.Attr(8, 1), con.colors().enhanced());  // the highlight moved with it
  Quit();
}

// The legend's frame reaches the last screen row, where menus show their
// messages: the dialogs of Delete, Locate and F1 leave it standing.
TEST_F(TableViewTest, TheLegendFrameStaysAfterTheDialogs) {
  args.no_ask = true;
  con.SetMessageRow(24, true);  // as the program sets it
  SearchMemory memory;
  hooks.locate = [&memory](Runtime& r) { SearchForRecord(r, memory); };
  Start();
  const std::string frame = harness.Line(24);
  ASSERT_EQ(harness.Text(24, 0, 3), "└──");
  // Each dialog, and the key that closes it (the help closes by itself
  // when no key comes).
  const std::vector<std::vector<std::string_view>> dialogs = {{"D", "Esc"}, {"L", "Esc"}, {"F1"}};
  for (const auto& keys : dialogs) {
    SCOPED_TRACE(keys[0]);
    harness.Press(keys);
    EXPECT_EQ(harness.Line(24), frame) << harness.Screen();
  }
  Quit();
}

// With no record to measure, the columns are as wide as their fields, as
// they are over records.
TEST_F(TableViewTest, AnEmptyTableHasTheColumnsOfItsFields) {
  args.no_ask = true;
  Start();
  const std::string headings = harness.Line(4);
  Quit();
  area().Close();
  testing::CreateContactTable();
  ASSERT_TRUE(area().Use("name"));
  Start();
  EXPECT_EQ(harness.Line(4), headings);
  Quit();
}

TEST_F(TableViewTest, DeleteMarksTheRecordAndTheLegendOffersUnDelete) {
  args.no_ask = true;
  Start();
  harness.Type("D").Key("Enter");
  harness.Continue();
  EXPECT_EQ(harness.Text(1, 5, 35), "[Record #             3]  [Deleted]");
  EXPECT_EQ(harness.Text(23, 68, 10), "Un(D)elete");
  Quit();
  EXPECT_TRUE(area().cursor().deleted());
}

TEST_F(TableViewTest, VerticalViewListsTheRecordAndMovesTheGridToTheChosenColumn) {
  args.no_ask = true;
  Start();
  harness.Key("Right").Key("Right").Type("V");
  harness.Continue();
  EXPECT_EQ(harness.Text(22, 24, 31), "Press ESC to Quit Vertical View");
  EXPECT_TRUE(Shows("Last Name      Brown"));
  EXPECT_TRUE(Shows("Company        Beta"));
  // The first line, two columns to the left: the in-cell edit then shows
  // the last name.
  harness.Key("Ctrl-PgUp").Key("Enter");
  harness.Continue();
  EXPECT_FALSE(Shows("Press ESC to Quit Vertical View"));
  harness.Key("Enter").Type("Adams").Key("Enter");
  harness.Continue();
  Quit();
  EXPECT_EQ(Field("LAST"), "Adams");
}

TEST_F(TableViewTest, AddUsesTheRecordEditorForAMarkedTable) {
  args.no_ask = true;
  args.marker = "APPT";
  Start();
  harness.Type("A");
  harness.Continue();
  EXPECT_TRUE(Shows("ADDING RECORD"));
  harness.Key("Esc").Key("Enter");
  harness.Continue();
  Quit();
  EXPECT_EQ(area().LastRec(), 3u);
}

// A record added with A as a blank record, read as such, whose fields are
// written after it (the grid, in shared use, has read the records around
// it) shows its values in its row as soon as the add returns.
TEST_F(TableViewTest, ARecordAddedBlankThenFilledShowsItsValuesAtOnce) {
  args.no_ask = true;
  hooks.add_contact = [this](Runtime&) {
    ASSERT_TRUE(area().changes().AppendBlank());
    area().Goto(area().recno());
    area().changes().ReplaceFields({{"LAST", Value::Chars("Carter")}, {"FIRST", Value::Chars("Cy")}});
  };
  Start();
  harness.Key("Down").Key("Up").Type("A");
  harness.Continue();
  EXPECT_EQ(harness.Text(1, 5, 24), "[Record #             4]") << harness.Screen();
  EXPECT_EQ(harness.Text(7, 1, 24), "Carter          │ Cy    ") << harness.Screen();
  Quit();
}

// Photographs the screen at every timed wait (the help screen waits 30
// seconds for a key).
class TimedWaitCamera : public HeadlessBackend {
 public:
  explicit TimedWaitCamera(Runtime& rt) : HeadlessBackend(rt) {}
  int ReadKey(const ScreenBuffer& screen, double timeout) override {
    if (timeout > 0) {
      shots.push_back(screen.RowText(20));
      waits.push_back(timeout);
    }
    return HeadlessBackend::ReadKey(screen, timeout);
  }
  std::vector<std::string> shots;
  std::vector<double> waits;
};

TEST(NavigationHelpTest, ShowsTheKeysForThirtySecondsAndRemovesItself) {
  Runtime rt;
  auto camera = std::make_unique<TimedWaitCamera>(rt);
  TimedWaitCamera* shots = camera.get();
  rt.console().set_backend(std::move(camera));
  const std::string before = rt.console().screen().Save(0, 0, 24, 79);
  ShowNavigationHelp(rt);
  ASSERT_EQ(shots->waits, std::vector<double>{30});
  EXPECT_EQ(shots->shots[0].substr(5, 52), "           Press ESC or ENTER to return to TableView");
  EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), before);
}

// A view unwound in the middle of its grid (here by the harness, as by a
// fault) leaves the caller's screen, colour, cursor and F10 as they were.
TEST_F(TableViewTest, AViewUnwoundInTheGridPutsBackWhatTheCallerHad) {
  args.no_ask = true;
  int f10_runs = 0;
  con.keyboard().SetHotKey(key::kF10, [&f10_runs](Runtime&, const HotKeyContext&) { ++f10_runs; });
  con.SetPosition(12, 34);
  con.SetCursorOn(false);
  const uint8_t standard = con.colors().standard();
  const uint8_t enhanced = con.colors().enhanced();
  Start();
  ASSERT_EQ(harness.Text(0, 5, 15), "[Browse Window]");
  harness.Stop();
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
  EXPECT_EQ(con.colors().standard(), standard);
  EXPECT_EQ(con.colors().enhanced(), enhanced);
  EXPECT_EQ(con.Row(), 12);
  EXPECT_EQ(con.Col(), 34);
  EXPECT_TRUE(con.screen().cursor_on());  // the view always ends with the cursor on
  ASSERT_TRUE(con.keyboard().HasHotKey(key::kF10));
  con.keyboard().HotKey(key::kF10)(rt, HotKeyContext{});
  EXPECT_EQ(f10_runs, 1);
}

TEST_F(TableViewTest, NoTableNoView) {
  rt.work_areas().Select(2);
  EXPECT_TRUE(harness.Run([&] { RunTableView(rt, args); }));
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
}

}  // namespace
}  // namespace hal
