// X_VIEWIT: stepping through a query's matches on the contact record screen
// and, for any other table, as "field: value" lines; the stack of 100 prior
// records, the end of the matches, Esc during the search, a faulting query,
// and the memo view.
#include "find/match_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/record_screen.h"
#include "app/work_area_contacts.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/contact_desk.h"
#include "ui/records/build_table.h"

namespace hal {
namespace {

using testing::ContactDesk;

// Four contacts added as records 1 to 4. Adams, Clark and Davis are in Boston, so a Boston query
// matches records 1, 3 and 4 and has to step over Brown at 2. Clark is flagged as deleted.
class ContactViewerTest : public ::testing::Test {
 protected:
  // contacts is built from a reference into desk, so desk has to stay declared before it. Order 0
  // walks the table in record order, and GoTop puts the search on record 1.
  ContactViewerTest() : contacts(desk.contacts()) {
    desk.Add({{"LAST", "Adams"}, {"BCITY", "Boston"}});
    desk.Add({{"LAST", "Brown"}, {"BCITY", "Austin"}});
    desk.Add({{"LAST", "Clark"}, {"BCITY", "Boston"}}, /*deleted=*/true);
    desk.Add({{"LAST", "Davis"}, {"BCITY", "Boston"}});
    desk.contacts().indexes().SetOrder(0);
    desk.contacts().GoTop();
  }

  // The query is copied into the lambda because the viewer is still running, waiting for a key,
  // after Start has returned and the caller's view may be gone. The callback loads the edit buffer
  // before it shows the values, so the screen follows the record the viewer has just moved to.
  void Start(std::string_view query) {
    desk.harness.Start([this, query = std::string(query)] {
      ViewMatches(desk.rt, query, [this](Runtime& rt) {
        DrawRecordScreenFrame(rt);
        ShowCounterAndLoadBuffer(rt, contacts);
        ShowEditBufferValues(rt, contacts);
        ShowDeletionBanner(rt, contacts.HasCurrentRecord() && contacts.IsDeleted());
      });
    });
  }
  // Queues one key and lets the viewer run until it waits again, so the screen can be checked
  // after each step.
  void Press(std::string_view key) {
    desk.harness.Type(key);
    desk.harness.Continue();
  }
  // Five columns are enough because the last names in this fixture are five letters long.
  std::string LastName() { return desk.harness.Text(3, 55, 5); }
  bool Shows(std::string_view text) { return desk.harness.Shows(text); }

  ContactDesk desk;
  WorkAreaContacts contacts;
};

// The keys walk records 1, 1, 3, 4, 3, 4 and then off the end. Both cases of N and P are used, as
// the viewer takes either.
TEST_F(ContactViewerTest, NextPriorAndTheEndOfTheMatches) {
  Start("(BCITY=\"Boston\")");
  ASSERT_FALSE(desk.harness.finished());
  EXPECT_EQ(LastName(), "Adams");
  EXPECT_EQ(desk.harness.Text(23, 12, static_cast<int>(kContactViewerLegend.size())), kContactViewerLegend);
  Press("P");  // nothing to go back to: the same record again
  EXPECT_EQ(LastName(), "Adams");
  Press("n");
  EXPECT_EQ(LastName(), "Clark");
  // A deleted record still counts as a match; the banner is what tells it apart.
  EXPECT_TRUE(Shows("*** Record Flagged for Deletion ***"));
  Press("N");
  EXPECT_EQ(LastName(), "Davis");
  Press("p");
  EXPECT_EQ(LastName(), "Clark");
  // The first N returns from Clark to Davis, the second finds no match after record 4.
  Press("N");
  Press("N");
  EXPECT_TRUE(Shows("No more matches")) << desk.harness.Screen();
  desk.harness.Key("Esc");
  desk.harness.Continue();
  EXPECT_TRUE(desk.harness.finished());
}

TEST_F(ContactViewerTest, NoMatchesAbortedSearchAndFaultingQuery) {
  struct Case {
    const char* query;
    bool esc;
    const char* message;
  } cases[] = {
      {"(BCITY=\"Paris\")", false, "No matches"},
      {"(BCITY=\"Paris\")", true, "User aborted process"},
      {"TAKEOUT(LAST,\",\",1)", false, "The query cannot be evaluated:"},
  };
  for (const Case& c : cases) {
    // A search moves the record pointer, so each case goes back to the first record.
    desk.contacts().GoTop();
    // Esc has to be queued before Start: the search then finds it waiting and stops, which gives a
    // different message from the same query run to its end.
    if (c.esc) desk.harness.Key("Esc");
    Start(c.query);
    EXPECT_TRUE(Shows(c.message)) << c.query << "\n" << desk.harness.Screen();
    desk.harness.Key("Esc");
    desk.harness.Continue();
    EXPECT_TRUE(desk.harness.finished()) << c.query;
  }
}

TEST_F(ContactViewerTest, ViewMemoShowsTheCommentsReadOnly) {
  desk.contacts().Goto(1);
  ASSERT_TRUE(desk.contacts().changes().Lock());
  ASSERT_TRUE(desk.contacts().changes().Replace("COMMENTS", Value::Memo("Met at the fair")));
  desk.contacts().changes().Unlock();
  // Record 1 is also the first Boston match, so the viewer opens on the record whose memo was just
  // filled.
  desk.contacts().GoTop();
  Start("(BCITY=\"Boston\")");
  Press("V");
  EXPECT_TRUE(Shows("[VIEWING MEMO FIELD: COMMENTS -- Press ESCAPE when done]")) << desk.harness.Screen();
  EXPECT_TRUE(Shows("Met at the fair"));
  // The letters would end up in the memo if the view took edits; the field is read back afterwards
  // to show that it did not change.
  desk.harness.Type("xyz").Key("Esc");
  desk.harness.Continue();
  EXPECT_EQ(desk.contacts().GetField("COMMENTS").text(), "Met at the fair");
  Press("Q");
  EXPECT_TRUE(desk.harness.finished());
}

// A table of `count` records that are not contacts, open in area 3.
class FieldViewerTest : public ::testing::Test {
 protected:
  // The structure must have the fields ITEM and N, which are filled here. N equals the record
  // number, so a query on N tells which record number the header must show.
  void Open(const char* structure, int count) {
    WorkAreas& areas = desk.rt.work_areas();
    // Area 3 is selected first because Use opens the table in the current area; the contact table
    // stays open in its own.
    areas.Select(3);
    ASSERT_TRUE(ui::CreateTableFromFieldList(desk.rt, "THINGS.DBF", Value::Chars(structure)));
    ASSERT_TRUE(areas.current().Use("THINGS.DBF"));
    for (int i = 1; i <= count; ++i) {
      ASSERT_TRUE(areas.current().changes().AppendRecordWith(
          {{"ITEM", Value::Chars("thing " + std::to_string(i))}, {"N", Value::Number(i)}}));
    }
    areas.current().GoTop();
  }
  // No drawing callback is given: for this table the viewer writes the field lines itself.
  void Start(std::string_view query) {
    desk.harness.Start([this, query = std::string(query)] { ViewMatches(desk.rt, query, {}); });
  }
  void Press(std::string_view key) {
    desk.harness.Type(key);
    desk.harness.Continue();
  }
  std::string Header() { return desk.harness.TrimmedLine(1); }
  bool Shows(std::string_view text) { return desk.harness.Shows(text); }

  ContactDesk desk;
};

TEST_F(FieldViewerTest, ShowsTheRecordAsFieldLines) {
  Open("ITEM,C,20:N,N,5,0:DUE,D:DONE,L", 3);
  Start("(N>=2)");
  ASSERT_FALSE(desk.harness.finished());
  EXPECT_EQ(Header(), "  [Record # 2]");
  EXPECT_TRUE(Shows("ITEM: thing 2")) << desk.harness.Screen();
  // The number keeps its field width of 5: one space after the colon, then four blanks and the 2.
  EXPECT_TRUE(Shows("N:     2"));
  EXPECT_TRUE(Shows("DONE: .F."));
  EXPECT_TRUE(Shows(kFieldViewerLegend));
  EXPECT_FALSE(Shows("View Memo"));
  Press("V");  // no memo: nothing
  EXPECT_EQ(Header(), "  [Record # 2]");
  Press("N");
  EXPECT_TRUE(Shows("ITEM: thing 3"));
  Press("Q");
  EXPECT_TRUE(desk.harness.finished());
}

// Going from record 1 to 102 takes 101 steps and would stack records 1 to 101. With room for 100
// the oldest, record 1, falls out, so 100 steps back end on record 2.
TEST_F(FieldViewerTest, APriorStackOfAHundred) {
  Open("ITEM,C,20:N,N,5,0:NOTES,M", 103);
  Start("(N>0)");
  ASSERT_EQ(Header(), "  [Record # 1]");
  EXPECT_TRUE(Shows(kContactViewerLegend));  // the table has a memo to view
  // One key at a time: a search takes a key typed ahead (Esc would stop it).
  for (int i = 0; i < 101; ++i) Press("N");
  ASSERT_EQ(Header(), "  [Record # 102]");
  for (int i = 0; i < 100; ++i) Press("P");
  EXPECT_EQ(Header(), "  [Record # 2]");
  Press("P");  // record 1 was dropped from the stack
  EXPECT_EQ(Header(), "  [Record # 2]");
  Press("Q");
}

}  // namespace
}  // namespace hal
