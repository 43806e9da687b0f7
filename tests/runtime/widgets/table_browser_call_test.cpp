/*
 * Runs DbEdit over a fake table of three names and checks the screen and record pointer it leaves.
 * Two functions registered with the runtime give the column texts something to call; they read the
 * same table that DbEdit moves, so each row shows its own record.
 */
#include "runtime/widgets/table_browser_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/fake_browse_table.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

// Elements count from 1 here, so texts[0] is stored in element 1.
Value Texts(const std::vector<std::string>& texts) {
  Value array = Value::NewArray(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) array.array().at(i + 1) = Value::Chars(texts[i]);
  return array;
}

class TableBrowserCallTest : public ::testing::Test {
 protected:
  TableBrowserCallTest() {
    // The current record's name, as a field would give it.
    rt.functions().Register({"FAKENAME", [this](Runtime&, std::span<Value>) {
                               std::string name = table.current_name();
                               // Padding to ten gives the first column its width: "ADAMS" takes
                               // five more blanks before the separator.
                               name.resize(10, ' ');
                               return Value::Chars(name);
                             }});
    rt.functions().Register({"FAKEREC", [this](Runtime&, std::span<Value>) {
                               return Value::Number(static_cast<double>(table.RecNo()), 10, 0);
                             }});
  }
  // Declared ahead of rt, and so destroyed after it, because the functions registered in rt read
  // this table.
  FakeBrowseTable table{std::vector<std::string>{"adams", "baker", "clark"}};
  Runtime rt;
  ScreenHarness screen{rt};
};

TEST_F(TableBrowserCallTest, ColumnTextsPicturesAndHeadings) {
  screen.Keys({"Down", "Esc"});
  ASSERT_TRUE(screen.Run([&] {
    // The picture and heading arrays are one element short, which leaves the third column to its
    // defaults. "999" narrows the ten-wide number to three: record 1 shows as "  1".
    DbEdit(rt, table, 0, 0, 6, 60, Texts({"upper(fakename())", "fakerec()", "[x]+fakename()"}), {},
           Texts({"@!", "999"}), Texts({"Name", "No"}), Value::Chars("\xC4"), Value::Chars("|"));
  }));
  EXPECT_EQ(table.RecNo(), 2);
  // The third column is headed by its text; the second shows its picture.
  EXPECT_EQ(screen.TrimmedLine(0), "Name      |No |[x]+fakename()");
  EXPECT_EQ(screen.Char(1, 0), 0xC4);
  EXPECT_EQ(screen.TrimmedLine(2), "ADAMS     |  1|xadams");
  EXPECT_EQ(screen.TrimmedLine(3), "BAKER     |  2|xbaker");
}

TEST_F(TableBrowserCallTest, ABadColumnTextFailsBeforeAnythingIsShown) {
  rt.console().Say(0, 0, "untouched");
  // The first text lacks its closing parenthesis. Row 0 lies inside the browse window, so
  // "untouched" would be overwritten if drawing came before the texts were checked.
  EXPECT_THROW(DbEdit(rt, table, 0, 0, 6, 60, Texts({"fakename(", "1"}), {}, Value(), Value(), Value(), Value()),
               RuntimeFault);
  EXPECT_EQ(screen.TrimmedLine(0), "untouched");
  // No columns at all: nothing to browse.
  ASSERT_TRUE(screen.Run(
      [&] { DbEdit(rt, table, 0, 0, 6, 60, Value::Chars("fakename()"), {}, Value(), Value(), Value(), Value()); }));
}

}  // namespace
}  // namespace hal
