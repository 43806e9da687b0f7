/*
 * Drives the record-tagging browser and the purge built on it through a scripted screen, checking
 * the tag array, the screen cells and the table left behind. A test fills a contact table, starts
 * the dialog in the harness, queues keys and then continues so that the dialog consumes them. The
 * tag array is shared between the test and the running dialog, so it can be inspected while the
 * browse is still waiting for a key.
 */
#include "ui/records/record_tagging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/lang/array_measures.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"
#include "ui/records/record_purge.h"

namespace hal::ui {
namespace {

using testing::TempCwd;

class RecordTaggingTest : public ::testing::Test {
 protected:
  // Record k gets the last name "Last" plus k, so a name identifies the original record even after
  // packing renumbers the table. The pointer goes back to the top because adding leaves it
  // elsewhere and the key counts in the tests assume a start on record 1.
  void Fill(int records) {
    rt.switches().bell = false;
    testing::CreateContactTable();
    ASSERT_TRUE(area().Use("name"));
    for (int k = 1; k <= records; ++k) testing::AddContact(area(), {"Last" + std::to_string(k), "F", "", "", "", ""});
    area().GoTop();
  }
  WorkArea& area() { return rt.work_areas().current(); }
  bool Shows(std::string_view text) { return harness.Screen().find(text) != std::string::npos; }
  void Start(size_t capacity = 100) {
    tags = Value::NewArray(capacity);
    // The dialog may outlive this call, so the lambda works on fixture members, not on locals. The
    // result is assigned when TagRecords returns, so it means nothing before the harness reports
    // finished.
    harness.Start([this] { result = TagRecords(rt, tags, Value(), Value(), Value::Chars("Pick")); });
  }

  // Declared first and so destroyed last: the runtime with its open table goes away before the
  // working directory does.
  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  Value tags;
  bool result = false;
};

TEST_F(RecordTaggingTest, SpaceTagsNewestFirstAndUntagsMovingDownEachTime) {
  Fill(3);
  Start();
  EXPECT_TRUE(Shows("[Pick]"));
  EXPECT_TRUE(Shows("SPACE = tag  C = clear  S = search  ESC = done"));
  EXPECT_EQ(harness.Text(6, 50, 12), "[NOT TAGGED]");
  harness.Code(' ').Code(' ');
  harness.Continue();
  // Records 1 and 2 tagged, the highlight on record 3.
  EXPECT_EQ(area().recno(), 3u);
  EXPECT_EQ(tags.array().at(1).number(), 2);
  EXPECT_EQ(tags.array().at(2).number(), 1);
  EXPECT_EQ(harness.Char(9, 6), 0xFB);  // the check mark on record 1's row
  // Up moves from record 3 to record 2, and the space takes its tag off. Record 1 then moves from
  // element 2 to element 1, leaving no gap.
  harness.Key("Up").Code(' ');
  harness.Continue();
  EXPECT_EQ(FilledCount(tags), 1u);
  EXPECT_EQ(tags.array().at(1).number(), 1);
  harness.Key("Esc");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_TRUE(result);
}

TEST_F(RecordTaggingTest, TheTagBeyondTheCapacityIsRefused) {
  Fill(101);
  Start();
  // The first 100 spaces fill the array with records 1 to 100; the last one meets record 101 with
  // no element free.
  for (int k = 0; k < 101; ++k) harness.Code(' ');
  harness.Continue();
  EXPECT_TRUE(Shows("Maximum records tagged"));
  // Enter dismisses the message, and Esc then ends the browse.
  harness.Key("Enter").Key("Esc");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(FilledCount(tags), 100u);
  EXPECT_FALSE(IsTagged(tags, 101));
  EXPECT_TRUE(IsTagged(tags, 100));
}

TEST_F(RecordTaggingTest, ClearTakesOffEveryTagMadeInTheCall) {
  Fill(3);
  Start();
  harness.Code(' ').Code(' ').Type("C");
  harness.Continue();
  EXPECT_EQ(FilledCount(tags), 0u);
  EXPECT_NE(harness.Char(9, 6), 0xFB);
  harness.Key("Esc");
  harness.Continue();
}

TEST_F(RecordTaggingTest, IsTaggedIsCallableFromAnExpressionText) {
  Fill(2);
  RegisterTaggingFunctions(rt.functions());
  Value list = Value::NewArray(100);
  list.array().at(1) = Value::Number(2);
  // The expression passes just a record number, so the function finds its list through this public
  // variable.
  rt.memvars().DeclarePublic("TAGGED") = list;
  EXPECT_TRUE(Expression::Compile(rt, "IS_IT_TAG(2)")->Evaluate(rt).logical());
  EXPECT_FALSE(Expression::Compile(rt, "IS_IT_TAG(1)")->Evaluate(rt).logical());
}

TEST_F(RecordTaggingTest, NoArrayNoBrowse) {
  Fill(1);
  EXPECT_TRUE(harness.Run([&] { result = TagRecords(rt, Value::Chars("x")); }));
  EXPECT_FALSE(result);
}

TEST_F(RecordTaggingTest, PurgeWithNothingTaggedSaysSoAndDoesNotAskToPack) {
  Fill(2);
  PurgeOptions options;
  options.pack = true;
  harness.Start([this, options] { PurgeTaggedRecords(rt, options); });
  harness.Key("Esc");
  harness.Continue();
  EXPECT_TRUE(Shows("No records tagged for deletion"));
  // A single Enter acknowledges the message and ends the call. A pack question would still be
  // waiting here and leave the harness unfinished.
  harness.Key("Enter");
  harness.Continue();
  EXPECT_TRUE(harness.finished());
  EXPECT_EQ(area().LastRec(), 2u);
}

TEST_F(RecordTaggingTest, PurgeDeletesTaggedRecordsPacksThemAndCompactsTheMemo) {
  Fill(3);
  testing::IndexContacts(area());
  area().Goto(2);
  ASSERT_TRUE(area().changes().Lock());
  // A long memo is overwritten by a short one before the purge, so the compaction works on a memo
  // file with a history and must still deliver "kept".
  ASSERT_TRUE(area().changes().Replace("COMMENTS", Value::Memo(std::string(2000, 'x'))));
  ASSERT_TRUE(area().changes().Replace("COMMENTS", Value::Memo("kept")));
  area().GoTop();
  PurgeOptions options;
  options.pack = true;
  options.pack_memo = true;
  harness.Start([this, options] { PurgeTaggedRecords(rt, options); });
  // Tag the first record (Last1), done, delete yes, pack yes, memo yes.
  harness.Code(' ').Key("Esc").Key("Enter").Key("Enter").Key("Enter");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(area().LastRec(), 2u);
  EXPECT_EQ(testing::CheckIndexes(rt, area()), "");
  area().indexes().SetOrder(0);
  // With Last1 packed away, old record 2 is now record 1, and its memo must have travelled with
  // it.
  area().Goto(1);
  EXPECT_EQ(area().GetField("COMMENTS").text(), "kept");
  EXPECT_TRUE(area().GetField("LAST").text().starts_with("Last2"));
  EXPECT_FALSE(std::filesystem::exists("_ZERVO_.DBF"));
}

}  // namespace
}  // namespace hal::ui
