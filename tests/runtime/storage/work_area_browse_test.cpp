// The table browser over a real work area: index order, hidden records, a
// user function that moves the record pointer, and the reads of a shared
// table.
#include <gtest/gtest.h>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/table_browser_call.h"
#include "runtime/widgets/work_area_cursor.h"
#include "tests/support/counting_file_io.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::Contact;

Value Texts(std::initializer_list<const char*> texts) {
  Value array = Value::NewArray(texts.size());
  size_t i = 1;
  for (const char* t : texts) array.array().at(i++) = Value::Chars(t);
  return array;
}

class WorkAreaBrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateContactTable();
    ASSERT_TRUE(area().Use("name"));
    for (const Contact& c : std::vector<Contact>{{"Smith", "John", "A", "Acme", "A1", "MA"},
                                                 {"Adams", "Zoe", "D", "Zeta", "C3", "CA"},
                                                 {"Jones", "Mary", "C", "Acme", "A0", "MA"},
                                                 {"Baker", "Al", "", "Bits", "B2", "NY"}}) {
      testing::AddContact(area(), c);
    }
    testing::IndexContacts(area());  // last-name order controlling
  }
  WorkArea& area() { return rt_.work_areas().current(); }

  testing::TempCwd cwd_;
  Runtime rt_;
  ScreenHarness screen_{rt_};
};

TEST_F(WorkAreaBrowseTest, RowsFollowTheIndexAndSkipHiddenRecords) {
  area().Goto(4);  // Baker
  area().changes().Delete();
  rt_.switches().deleted = true;
  area().GoTop();
  WorkAreaCursor cursor(area());
  screen_.Keys({"Down", "Down", "Down", "Esc"});
  ASSERT_TRUE(screen_.Run([&] {
    DbEdit(rt_, cursor, 0, 0, 8, 40, Texts({"LAST", "RECNO()"}), {}, Value(), Texts({"Last", "Rec"}), Value(), Value());
  }));
  EXPECT_NE(screen_.Screen().find("Adams"), std::string::npos);
  EXPECT_EQ(screen_.Screen().find("Baker"), std::string::npos);
  // Three visible records: the third Down stays on Smith, the last one.
  EXPECT_EQ(area().recno(), 1u);
}

TEST_F(WorkAreaBrowseTest, UserFunctionThatMovesTheRecordAndAsksForARedraw) {
  area().GoTop();
  WorkAreaCursor cursor(area());
  screen_.Keys({"F2", "Esc"});
  ASSERT_TRUE(screen_.Run([&] {
    DbEdit(
        rt_, cursor, 0, 0, 8, 40, Texts({"LAST"}),
        [&](Runtime&, BrowseMode mode, int) {
          if (mode == BrowseMode::kException && rt_.console().keyboard().last_key() == -1) {
            area().cursor().Seek(Value::Chars("jon"));
            return 2;
          }
          return rt_.console().keyboard().last_key() == 27 ? 0 : 1;
        },
        Value(), Value(), Value(), Value());
  }));
  EXPECT_EQ(area().recno(), 3u);  // Jones stays current after the redraw
}

// Over a shared table each step of the browser (its first drawing, a key's
// moves) checks the table at most once (once when no lease holds from the
// step before) and reads each record once.
TEST_F(WorkAreaBrowseTest, EachStepChecksASharedTableOnce) {
  auto io = std::make_shared<testing::CountingFileIo>();
  WorkArea::UseOptions shared;
  shared.io = io;
  ASSERT_TRUE(area().Use("name", shared));
  area().indexes().SetIndex({"LNAME"});
  area().GoTop();
  WorkAreaCursor cursor(area());
  rt_.work_areas().read_leases().EndIdle(nullptr);
  io->reads = 0;
  screen_.Keys({"Esc"});
  ASSERT_TRUE(
      screen_.Run([&] { DbEdit(rt_, cursor, 0, 0, 8, 40, Texts({"LAST"}), {}, Value(), Value(), Value(), Value()); }));
  // One check, the three records below the first (read by GO TOP already).
  EXPECT_EQ(io->reads, 1 + 3);
  EXPECT_NE(screen_.Screen().find("Smith"), std::string::npos);
}

}  // namespace
}  // namespace hal
