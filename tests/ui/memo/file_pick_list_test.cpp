/*
 * Checks the file pick list over a small directory: its window size and title, the order of the
 * names, and the path or empty string PickFile returns. Where Run returns false, the list is still
 * waiting for a key and its window can be inspected; where it returns true, the screen can be
 * compared with the saved image. result starts as "unset", which tells a call that has not
 * returned from one that gave an empty name.
 */
#include "ui/memo/file_pick_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"

namespace hal::ui {
namespace {

using testing::TempCwd;

class PickFileTest : public ::testing::Test {
 protected:
  PickFileTest() {
    ::mkdir("lists", 0755);
    // The names are written out of order so that a sorted list cannot come from creation order,
    // and other.txt must be filtered out.
    for (const char* name : {"e.prn", "b.prn", "d.prn", "a.prn", "c.prn", "other.txt"}) {
      TempCwd::WriteFile(std::string("lists/") + name, "x");
    }
    con.Clear();
    before = con.screen().Save(0, 0, 24, 79);
  }

  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  Console& con = rt.console();
  std::string before;
  std::string result = "unset";
};

TEST_F(PickFileTest, FiveFilesOpenRowsNineToSixteenSorted) {
  EXPECT_FALSE(harness.Run([&] { result = PickFile(rt, "lists/*.prn", "Report files to choose from"); }));
  // Five files take 5 + 3 rows: borders on 9 and 16, names on 10 to 14 and an empty row 15. The
  // title is cut to its first 16 characters.
  EXPECT_EQ(harness.Char(9, 30), 0xDA);
  EXPECT_EQ(harness.Char(16, 50), 0xD9);
  EXPECT_EQ(harness.Text(9, 31, 18), "[Report files to ]");
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(harness.Text(10 + k, 31, 5), std::string(1, static_cast<char>('a' + k)) + ".prn");
  EXPECT_EQ(harness.Text(15, 31, 5), "     ");
}

TEST_F(PickFileTest, ChoiceComesBackWithTheWildcardsDirectory) {
  harness.Keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(harness.Run([&] { result = PickFile(rt, "lists/*.prn"); }));
  EXPECT_EQ(result, "lists/c.prn");
  EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before);
  EXPECT_TRUE(con.screen().cursor_on());
}

TEST_F(PickFileTest, NothingToChooseGivesAnEmptyName) {
  struct Case {
    const char* wildcard;
    const char* keys;
  };
  // The first three cases must return with no key pressed; the last one needs Esc.
  const Case cases[] = {{"", ""}, {"lists/*.dbf", ""}, {"nowhere/*.*", ""}, {"lists/*.prn", "Esc"}};
  for (const Case& c : cases) {
    if (*c.keys != '\0') harness.Key(c.keys);
    result = "unset";
    ASSERT_TRUE(harness.Run([&] { result = PickFile(rt, c.wildcard); })) << c.wildcard;
    EXPECT_EQ(result, "") << c.wildcard;
    EXPECT_EQ(con.screen().Save(0, 0, 24, 79), before) << c.wildcard;
  }
}

TEST_F(PickFileTest, DefaultTitleAndALongList) {
  for (int k = 0; k < 40; ++k) TempCwd::WriteFile("many" + std::to_string(100 + k) + ".txt", "");
  EXPECT_FALSE(harness.Run([&] { result = PickFile(rt, "*.txt"); }));
  // k = 20: the window is held to rows 2-22.
  EXPECT_EQ(harness.Char(2, 30), 0xDA);
  EXPECT_EQ(harness.Char(22, 50), 0xD9);
  EXPECT_EQ(harness.Text(2, 31, 10), "[Select: ]");
}

}  // namespace
}  // namespace hal::ui
