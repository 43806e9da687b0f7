// DELREC: the box, its prompts, what each answer does to the mark and what
// it returns.
#include "ui/records/record_deletion.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal::ui {
namespace {

// Stands in for a table's current record. It counts every SetDeleted call, even one that leaves
// the mark as it was, so a needless write is noticed.
class OneRecord : public CurrentRecordMark {
 public:
  OneRecord(bool present, bool deleted) : present_(present), deleted_(deleted) {}
  bool HasCurrentRecord() const override { return present_; }
  bool IsDeleted() const override { return deleted_; }
  bool SetDeleted(bool deleted) override {
    deleted_ = deleted;
    ++changes;
    return true;
  }
  int changes = 0;

 private:
  bool present_;
  bool deleted_;
};

// One run of the question: the mark before, the keys pressed, the value returned and the mark
// afterwards. The name becomes part of the test's name.
struct Case {
  const char* name;
  bool deleted;
  std::vector<int> keys;
  DeletionResult result;
  bool deleted_after;
};

class AskDeleteOrRecallTest : public ::testing::TestWithParam<Case> {
 protected:
  testing::TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
};

TEST_P(AskDeleteOrRecallTest, AnswersAndResults) {
  const Case& c = GetParam();
  OneRecord record(true, c.deleted);
  // The keys are queued before the call, so Run can go through to the end and return true.
  for (int k : c.keys) harness.Code(k);
  DeletionResult result = DeletionResult::kNothing;
  // An image holds two bytes for each cell, so its first 2 * 24 * 80 = 3,840 bytes are rows 0 to
  // 23, the part compared below.
  const std::string before = rt.console().screen().Save(0, 0, 24, 79);
  ASSERT_TRUE(harness.Run([&] { result = AskDeleteOrRecall(rt, record); }));
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(record.IsDeleted(), c.deleted_after);
  // An answer that deletes or recalls sets the mark exactly once; No Action and Esc must not touch
  // it.
  EXPECT_EQ(record.changes, c.result == DeletionResult::kNothing ? 0 : 1);
  // The box is gone again (row 24 aside, where the menu shows messages).
  EXPECT_EQ(rt.console().screen().Save(0, 0, 23, 79), before.substr(0, 2 * 24 * 80));
  EXPECT_TRUE(rt.console().screen().cursor_on());
}

// Enter takes the first prompt, which deletes an unmarked record and recalls a marked one. Right
// moves to No Action first, and letters work in either case.
INSTANTIATE_TEST_SUITE_P(
    Answers, AskDeleteOrRecallTest,
    ::testing::Values(Case{"DeleteByEnter", false, {key::kEnter}, DeletionResult::kDeleted, true},
                      Case{"DeleteByLetter", false, {'d'}, DeletionResult::kDeleted, true},
                      Case{"UnDeleteByLetter", true, {'U'}, DeletionResult::kRecalled, false},
                      Case{"UnDeleteByEnter", true, {key::kEnter}, DeletionResult::kRecalled, false},
                      Case{"NoAction", false, {key::kRight, key::kEnter}, DeletionResult::kNothing, false},
                      Case{"NoActionOnMarked", true, {'N'}, DeletionResult::kNothing, true},
                      Case{"Esc", true, {key::kEsc}, DeletionResult::kNothing, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(AskDeleteOrRecallTest, BoxAndPromptsWhileWaiting) {
  OneRecord record(true, false);
  // No key is queued, so Run returns false with the box still open, and the screen can be looked
  // at while it waits.
  ASSERT_FALSE(harness.Run([&] { AskDeleteOrRecall(rt, record); }));
  EXPECT_EQ(harness.Text(13, 27, 13), "Delete Record");
  EXPECT_EQ(harness.Text(13, 45, 9), "No Action");
  EXPECT_EQ(harness.Attr(13, 27), 0x70);  // the highlight: N/W
  EXPECT_EQ(harness.Attr(13, 45), 0x4F);  // W+/R
  EXPECT_EQ(harness.Attr(12, 25), 0x4F);  // the frame in the box's colour
  EXPECT_EQ(harness.Attr(14, 55), 0x4F);
  EXPECT_FALSE(rt.console().screen().cursor_on());
}

TEST_F(AskDeleteOrRecallTest, WithoutACurrentRecordNothingIsShownOrDone) {
  OneRecord nothing(false, false);
  const std::string before = rt.console().screen().Save(0, 0, 24, 79);
  // Starts as kDeleted so that kNothing can only come from the call. No key is queued either: a
  // box that opened would leave Run waiting and returning false.
  DeletionResult result = DeletionResult::kDeleted;
  ASSERT_TRUE(harness.Run([&] { result = AskDeleteOrRecall(rt, nothing); }));
  EXPECT_EQ(result, DeletionResult::kNothing);
  EXPECT_EQ(nothing.changes, 0);
  EXPECT_EQ(rt.console().screen().Save(0, 0, 24, 79), before);
}

}  // namespace
}  // namespace hal::ui
