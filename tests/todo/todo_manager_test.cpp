// TODOLIST on a fresh data directory, driven by keys: creating the table and
// its indexes, adding and editing tasks through the form, priorities as
// stored and ordered, deleting and packing on leaving (and a pack another
// user prevents), filters, orders, the F2 lookup and the long description.
#include "todo/todo_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/value_text.h"
#include "runtime/output/file_ops.h"
#include "runtime/screen/console.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/contact_desk.h"
#include "tests/support/failing_file_io.h"
#include "todo/todo_table.h"

namespace hal {
namespace {

using testing::ContactDesk;

constexpr int kItemRow = 16;  // the item field of the detail panel

// Priorities are kept as text two places wide. The blank in front makes text order agree with
// number order: " 7" sorts below "10", where "7" would sort above it. Text without a number counts
// as zero.
TEST(StoredPriority, RightAlignedNumbers) {
  EXPECT_EQ(StoredPriority("7"), " 7");
  EXPECT_EQ(StoredPriority("7 "), " 7");
  EXPECT_EQ(StoredPriority("10"), "10");
  EXPECT_EQ(StoredPriority(" 3"), " 3");
  EXPECT_EQ(StoredPriority("ab"), " 0");
  EXPECT_EQ(StoredPriority(""), " 0");
}

class TodoManagerTest : public ::testing::Test {
 protected:
  ScreenHarness& keys() { return desk.harness; }
  void Start() {
    keys().Start([&] { RunTodoList(desk.rt, hooks); });
  }
  void Go() { keys().Continue(); }
  bool Shows(std::string_view text) { return keys().Shows(text); }
  // The browser's data rows (from row 3), trimmed, until the first blank one.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int r = 3; r <= 14; ++r) {
      const std::string item(TrimTrailingBlanks(keys().Text(r, 1, 30)));
      if (item.empty()) break;
      rows.push_back(item);
    }
    return rows;
  }
  // Adds a task with the form: item, category, priority (the due date and
  // done left as they start).
  void AddTask(std::string_view item, std::string_view category, std::string_view priority) {
    keys().Type("A").Type(item).Key("Enter").Type(category);
    if (category.size() < 10) keys().Key("Enter");
    keys().Type(priority).Key("PgDn");
  }
  // The tasks in TODO.DBF in record order, "ITEM|PRIORITY" with "*" for a
  // marked one.
  std::vector<std::string> Stored() {
    WorkAreas& areas = desk.rt.work_areas();
    const int home = areas.current_number();
    areas.Select(9);
    std::vector<std::string> out;
    WorkArea& area = areas.current();
    WorkArea::UseOptions options;
    options.alias = "TODOCHECK";  // the manager may have it open as TODO
    if (area.Use("TODO.DBF", options)) {
      for (area.GoTop(); !area.eof(); area.Skip(1)) {
        out.push_back(std::string(TrimTrailingBlanks(area.GetField("ITEM").text())) + "|" +
                      area.GetField("PRIORITY").text() + (area.cursor().deleted() ? "*" : ""));
      }
      area.Close();
    }
    areas.Select(home);
    return out;
  }

  ContactDesk desk;
  // Start hands this over by reference, so a test sets its hooks before the manager needs them.
  TodoHooks hooks;
};

// Checks that a start makes whatever files are missing, and that leaving gives back area 1 and
// keeps the F10 binding.
TEST_F(TodoManagerTest, FirstStartCreatesTheTableAndItsIndexes) {
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  for (const char* file : {"TODO.DBF", "TODO.NTX", "TODOP.NTX", "TODOD.NTX"}) EXPECT_TRUE(FileExists(file)) << file;
  EXPECT_EQ(desk.rt.work_areas().current_number(), 1);
  EXPECT_TRUE(desk.rt.console().keyboard().HasHotKey(-9));  // F10 stays bound

  // Now the table exists and a single index is gone, so the second start has to rebuild that index
  // alone.
  ASSERT_EQ(std::remove("TODOP.NTX"), 0);
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished());
  EXPECT_TRUE(FileExists("TODOP.NTX"));
}

// The tasks are added lowest priority first, so the browser's order (10 before 7) differs from the
// record order that Stored() shows.
TEST_F(TodoManagerTest, AddTasksHigherPriorityFirstThenDeleteAndPackOnLeaving) {
  AddTask("Call Bob", "", "7");
  AddTask("Plan", "", "10");
  Start();
  ASSERT_FALSE(keys().finished());
  EXPECT_TRUE(Shows(" Todo Manager ")) << keys().Screen();
  EXPECT_TRUE(Shows(kTodoLegend));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Plan", "Call Bob"})) << keys().Screen();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Call Bob| 7", "Plan|10"}));

  keys().Type("D").Key("Enter");  // "Delete Record"
  Go();
  // A deletion only marks the task: it stays in the browser with its "*" until the pack on leaving
  // removes it.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"*Plan", "Call Bob"})) << keys().Screen();
  keys().Type("Q");  // packs, shows "PACKING...." for up to three seconds
  Go();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Call Bob| 7"}));
}

// Right moves from "Delete Record" to "No Action", so the task is not marked and must still be
// there, unmarked, after leaving.
TEST_F(TodoManagerTest, LeavingWithoutADeletionDoesNotPack) {
  AddTask("Plan", "", "1");
  keys().Type("D").Key("Right").Key("Enter");  // "No Action"
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Plan| 1"}));
}

// The pack needs the table to itself. The first run has to finish before `other` opens the file,
// because it creates the table; the second then marks the task and finds the table in use on
// leaving.
TEST_F(TodoManagerTest, ThePackWaitsWhenAnotherUserHasTheTable) {
  AddTask("Plan", "", "1");
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished());
  Runtime other;  // another user, the table open shared
  ASSERT_TRUE(other.work_areas().current().Use("TODO.DBF"));

  keys().Type("D").Key("Enter").Type("Q");
  Start();
  EXPECT_TRUE(Shows("Another user has TODO.DBF open: it was not packed.")) << keys().Screen();
  // The message waits for a key, so the manager ends only after this Esc.
  keys().Key("Esc");
  Go();
  ASSERT_TRUE(keys().finished());
  other.work_areas().current().Close();
  // The task is still there with its mark, so nothing was lost by not packing.
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Plan| 1*"}));
}

// A full disk refuses the new task: the message, then the form again with
// what was typed, saved once there is room.
TEST_F(TodoManagerTest, AFullDiskKeepsTheTypedTaskInTheForm) {
  keys().Type("Q");
  Start();  // TODO.DBF made, empty
  ASSERT_TRUE(keys().finished());
  auto disk = std::make_shared<testing::FailingFileIo>(0, testing::FailingFileIo::Mode::kGrowth);
  desk.rt.work_areas().set_file_io(disk);
  AddTask("Call Bob", "", "7");
  Start();
  ASSERT_FALSE(keys().finished());
  EXPECT_TRUE(Shows("What you typed is kept")) << keys().Screen();
  keys().Key("Enter");
  Go();
  EXPECT_EQ(keys().Text(kItemRow, 13, 8), "Call Bob") << keys().Screen();
  disk->Reset(-1);
  keys().Key("PgDn").Type("Q");
  Go();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Call Bob| 7"}));
}

// Esc at the first prompt of every key leaves the task as it was and the
// manager still running; Q then leaves without packing.
TEST_F(TodoManagerTest, EscAtEveryFirstPromptChangesNothing) {
  AddTask("Plan", "work", "5");
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished());
  for (const char* letter : {"O", "F", "P", "D", "A", "E", "M"}) {
    SCOPED_TRACE(letter);
    keys().Type(letter).Key("Esc");
    Start();
    ASSERT_FALSE(keys().finished()) << keys().Screen();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Plan"})) << keys().Screen();
    keys().Type("Q");
    Go();
    ASSERT_TRUE(keys().finished()) << keys().Screen();
    EXPECT_EQ(Stored(), (std::vector<std::string>{"Plan| 5"}));
  }
}

// A write of the long description that fails (the record may then be
// written in part, so the table is open for reading only): the message,
// the editor again with the text, Esc gives it up, the manager goes on.
TEST_F(TodoManagerTest, AFailedWriteKeepsTheTypedDescriptionInTheEditor) {
  AddTask("Plan", "work", "5");
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished());
  desk.rt.work_areas().set_file_io(std::make_shared<testing::FailingFileIo>(0));
  keys().Type("M").Type("Book the room").Key("F10");
  Start();
  ASSERT_FALSE(keys().finished());
  EXPECT_TRUE(Shows("What you typed is kept")) << keys().Screen();
  keys().Key("Enter");
  Go();
  EXPECT_EQ(keys().Text(17, 1, 13), "Book the room") << keys().Screen();
  keys().Key("Esc");
  Go();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Plan"})) << keys().Screen();
  keys().Type("Q");
  Go();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
}

// "E" on an empty table opens the form for a new task, as the stored record shows. The letters
// "ab" in the priority become " 0", the same rule as in the StoredPriority test.
TEST_F(TodoManagerTest, AnyEntryKeyOnAnEmptyTableAddsAndLettersStoreZero) {
  keys().Type("E").Type("First").Key("Enter").Type("home").Key("Enter").Type("ab").Key("PgDn").Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"First| 0"}));
}

TEST_F(TodoManagerTest, EditInTheDoByColumnStartsInTheDueDate) {
  AddTask("Plan", "work", "5");
  keys().Key("Right").Key("Right").Key("Right");  // the Do by column
  keys().Type("E").Type("123126").Key("PgDn");
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  WorkArea& area = desk.rt.work_areas().area(9);
  ASSERT_TRUE(area.Use("TODO.DBF"));
  EXPECT_EQ(TrimTrailingBlanks(area.GetField("ITEM").text()), "Plan");
  EXPECT_EQ(area.GetField("PRIORITY").text(), " 5");
  EXPECT_EQ(ValueToText(area.GetField("DOBY")), "12/31/26");
  area.Close();
}

// Shop and Plan share priority 5 and differ in category, while Plan and Mail share the category
// "work", so each filter and order gives a list that can be told apart.
TEST_F(TodoManagerTest, FilterOnTheCategoryAndBack) {
  AddTask("Plan", "work", "5");
  AddTask("Shop", "home", "5");
  AddTask("Mail", "work", "1");
  keys().Key("Ctrl-PgUp");
  Start();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Shop", "Plan", "Mail"})) << keys().Screen();
  // Down goes from Shop to Plan, whose category is the one the filter then takes; on Shop it would
  // have been "home".
  keys().Key("Down").Type("F").Key("Enter");  // Category to: work
  Go();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Plan", "Mail"})) << keys().Screen();
  keys().Type("F").Type("N");  // No Filter
  Go();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Shop", "Plan", "Mail"})) << keys().Screen();
  keys().Type("O").Type("P");  // priority order
  Go();
  // Shop and Plan tie in priority, so their order between themselves is left open and only the
  // lowest, Mail, is pinned to the end.
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Rows().back(), "Mail") << keys().Screen();
  keys().Type("Q");
  Go();
  EXPECT_TRUE(keys().finished());
}

// Enter leaves the item for the category, where F2 is pressed. The pick also leaves the category:
// the "3" that follows goes to the priority without another Enter.
TEST_F(TodoManagerTest, F2TypesAValueChosenFromTheTable) {
  AddTask("Plan", "work", "5");
  keys().Type("A").Type("Mail").Key("Enter");
  keys().Key("F2").Key("Enter");  // the lookup of categories: "work"
  keys().Type("3").Key("PgDn");
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  WorkArea& area = desk.rt.work_areas().area(9);
  ASSERT_TRUE(area.Use("TODO.DBF"));
  // Record 2 is the second task added, Mail.
  area.Goto(2);
  EXPECT_EQ(TrimTrailingBlanks(area.GetField("CATEGORY").text()), "work");
  EXPECT_EQ(area.GetField("PRIORITY").text(), " 3");
  area.Close();
}

// F10 ends the editor with the text kept, and the manager goes on waiting, so the description can
// be seen on the screen before "Q" leaves and the stored field is read.
TEST_F(TodoManagerTest, TheLongDescriptionIsSavedWithF10) {
  AddTask("Plan", "work", "5");
  keys().Type("M").Type("Book the room").Key("F10");
  Start();
  EXPECT_TRUE(Shows("Book the room")) << keys().Screen();
  keys().Type("Q");
  Go();
  ASSERT_TRUE(keys().finished());
  WorkArea& area = desk.rt.work_areas().area(9);
  ASSERT_TRUE(area.Use("TODO.DBF"));
  EXPECT_EQ(TrimTrailingBlanks(area.GetField("LONG_DESC").text()), "Book the room");
  area.Close();
}

TEST_F(TodoManagerTest, PrintRunsTheListWithTheContactQueryHidden) {
  desk.rt.memvars().Assign("QUERY_EXP", Value::Chars("(LAST=\"Smith\")"));
  std::string seen = "not called";
  hooks.print_list = [&](Runtime& rt) {
    seen = rt.memvars().Find("QUERY_EXP")->text() + "|" + std::to_string(rt.work_areas().current().indexes().order());
  };
  AddTask("Plan", "work", "5");
  keys().Type("P").Type("D");  // by date
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished());
  EXPECT_EQ(seen, "|3");
  EXPECT_EQ(desk.rt.memvars().Find("QUERY_EXP")->text(), "(LAST=\"Smith\")");
}

}  // namespace
}  // namespace hal
