/*
 * Drives a TableBrowser with queued keystrokes over a fake table, then checks the record pointer,
 * the cursor and the characters and colours left on screen. A test queues its keys first and then
 * runs the browser, which reads them until it ends by itself or the queue is empty. That outcome
 * is the boolean tested after a run: true for ended, false for out of keys. Callbacks passed as
 * user functions record what the browser reports, or move, delete and rename records while it
 * runs, so that its redrawing can be compared with the table.
 */
#include "runtime/widgets/table_browser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/fake_browse_table.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

// Both blocks hold a reference to the table and read whatever record its pointer is on when they
// are called, so the table must outlive the browser that gets these columns.
std::vector<BrowseColumn> NameAndNumber(FakeBrowseTable& table) {
  return {
      // Padded as a character field of 12 is.
      {"Name", "",
       [&table](Runtime&) {
         std::string name = table.current_name();
         // Pads short names and cuts longer ones, so the column is 12 cells wide whichever record
         // is shown. The screen positions expected below depend on that: the separator starts at
         // column 12 and the second field at column 15.
         name.resize(12, ' ');
         return Value::Chars(name);
       }},
      {"Rec", "", [&table](Runtime&) { return Value::Number(static_cast<double>(table.RecNo()), 4, 0); }},
  };
}

class TableBrowserTest : public ::testing::Test {
 protected:
  // Runs a browser over rows 2-8 (heading, separator, five records) of
  // columns 0-39 until the keys queued run out or it ends.
  bool Browse(FakeBrowseTable& table, BrowseUserFunction fn = {}) {
    // The browser lives only for this call. Callers judge the run afterwards by what stays in the
    // table, the console and the screen.
    TableBrowser browser(rt, table, 2, 0, 8, 39, NameAndNumber(table));
    browser.set_user_function(std::move(fn));
    return screen.Run([&] { browser.Run(); });
  }
  std::string Cell(int row) { return screen.Text(row, 0, 8); }

  // Must stay declared before screen: members are constructed in declaration order, and the
  // harness is built from this runtime.
  Runtime rt;
  ScreenHarness screen{rt};
};

// With records on rows 4 to 8, paging moves by five and keeps the highlight's row where it can.
// Down then PgDn goes from record 2 on row 5 to record 7 on row 5, with record 6 on top. Four PgDn
// go 1, 6, 11, 16, and the last one, with no further page, lands on record 20 on row 8.
TEST_F(TableBrowserTest, NavigationKeys) {
  const struct {
    std::vector<std::string_view> keys;
    long record;      // where the pointer ends
    std::string top;  // the first record row
    int row;          // screen row of the highlight
  } cases[] = {
      {{}, 1, "Name1", 4},
      {{"Down", "Down", "Down"}, 4, "Name1", 7},
      {{"Down", "Down", "Down", "Down", "Down", "Down"}, 7, "Name3", 8},
      {{"Up"}, 1, "Name1", 4},
      {{"PgDn"}, 6, "Name6", 4},
      {{"Down", "PgDn"}, 7, "Name6", 5},
      {{"PgDn", "PgDn", "PgDn", "PgDn"}, 20, "Name16", 8},
      {{"Ctrl-PgDn"}, 20, "Name16", 8},
      {{"Ctrl-PgDn", "Up", "Up"}, 18, "Name16", 6},
      {{"Ctrl-PgDn", "PgUp"}, 15, "Name11", 8},
      {{"Ctrl-PgDn", "PgUp", "PgUp", "PgUp", "PgUp"}, 1, "Name1", 4},
      {{"Ctrl-PgDn", "Ctrl-PgUp"}, 1, "Name1", 4},
      {{"Ctrl-PgDn", "Down"}, 20, "Name16", 8},
  };
  for (const auto& c : cases) {
    // A new table for each case puts the pointer back on record 1; the runtime and screen are
    // shared by the whole loop.
    FakeBrowseTable table(20);
    for (std::string_view k : c.keys) screen.Key(k);
    EXPECT_FALSE(Browse(table));
    // Calling back() on an empty vector is undefined, so the case without keys needs its own
    // label.
    std::string label = c.keys.empty() ? "no keys" : std::string(c.keys.back()) + " x" + std::to_string(c.keys.size());
    EXPECT_EQ(table.RecNo(), c.record) << label;
    EXPECT_EQ(Cell(4).substr(0, c.top.size()), c.top) << label;
    EXPECT_EQ(rt.console().Row(), c.row) << label;
    EXPECT_EQ(screen.Attr(c.row, 0), rt.console().colors().enhanced()) << label;
  }
}

TEST_F(TableBrowserTest, EscOrEnterEndWithoutUserFunction) {
  for (std::string_view k : {"Esc", "Enter"}) {
    FakeBrowseTable table(3);
    // Down makes record 2 the current one, so the check below also shows that the unassigned key x
    // neither moved the pointer nor ended the browser.
    screen.Key("Down").Type("x").Key(k);
    EXPECT_TRUE(Browse(table)) << k;
    EXPECT_EQ(table.RecNo(), 2) << k;
  }
}

TEST_F(TableBrowserTest, NoRoomForARecordRowReturnsAtOnce) {
  FakeBrowseTable table(3);
  TableBrowser headings_only(rt, table, 2, 0, 3, 39, NameAndNumber(table));  // heading and separator
  // No keys are queued, so true can only mean that Run returned without waiting for one.
  EXPECT_TRUE(screen.Run([&] { headings_only.Run(); }));
  TableBrowser no_columns(rt, table, 2, 0, 8, 39, {});
  EXPECT_TRUE(screen.Run([&] { no_columns.Run(); }));
}

TEST_F(TableBrowserTest, HeadingsAndSeparators) {
  FakeBrowseTable table(2);
  EXPECT_FALSE(Browse(table));
  // The 19 cells are 12 for the name, 3 for the default separator (a bar with a space on either
  // side) and 4 for the number. Text gives the bar as UTF-8, while Char below gives the
  // single-byte screen code.
  EXPECT_EQ(screen.Text(2, 0, 19), "Name         \xE2\x94\x82 Rec ");
  EXPECT_EQ(screen.Char(3, 0), 0xCD);
  EXPECT_EQ(screen.Char(3, 39), 0xCD);
  EXPECT_EQ(screen.Text(4, 0, 19), "Name1        \xE2\x94\x82    1");
  // Two records fill rows 4 and 5, so row 6 has to be blank, without even a column separator.
  EXPECT_EQ(screen.Text(6, 0, 19), std::string(19, ' '));
  // The highlight covers the current field at its full padded width, columns 0 to 11, and stops
  // where the separator begins at column 12.
  EXPECT_EQ(screen.Attr(4, 0), rt.console().colors().enhanced());
  EXPECT_EQ(screen.Attr(4, 11), rt.console().colors().enhanced());
  EXPECT_EQ(screen.Attr(4, 12), rt.console().colors().standard());

  // The day list's separators: a single line under the heading, a bar
  // between columns, and no heading row at all when no column has one.
  TableBrowser browser(rt, table, 10, 3, 14, 40, NameAndNumber(table));
  browser.set_heading_separator("\xC4");
  browser.set_column_separator("\xB3");
  EXPECT_FALSE(screen.Run([&] { browser.Run(); }));
  EXPECT_EQ(screen.Char(11, 3), 0xC4);
  // With a separator of one cell the number field starts 13 cells after the left edge instead of
  // 15, which makes 12 + 1 + 4 = 17 cells.
  EXPECT_EQ(screen.Text(12, 3, 17), "Name1       \xE2\x94\x82   1");

  std::vector<BrowseColumn> bare = NameAndNumber(table);
  for (BrowseColumn& c : bare) c.heading.clear();
  TableBrowser headless(rt, table, 16, 0, 18, 39, std::move(bare));
  EXPECT_FALSE(screen.Run([&] { headless.Run(); }));
  // The line under the headings goes away together with them, so the first record is on the
  // window's top row, 16.
  EXPECT_EQ(screen.Text(16, 0, 5), "Name1");
}

// One call of the user function as the test saw it: the arguments plus the record pointer and last
// key at that moment. Equality lets whole call sequences be compared as vectors.
struct Call {
  BrowseMode mode;
  int column;
  long record;
  int key;
  bool operator==(const Call& o) const {
    return mode == o.mode && column == o.column && record == o.record && key == o.key;
  }
  // GoogleTest finds this by argument-dependent lookup and uses it to print readable fields when a
  // comparison fails.
  friend void PrintTo(const Call& c, std::ostream* os) {
    *os << "{mode " << static_cast<int>(c.mode) << ", column " << c.column << ", record " << c.record << ", key "
        << c.key << "}";
  }
};

TEST_F(TableBrowserTest, UserFunctionModes) {
  FakeBrowseTable table(8);
  std::vector<Call> calls;
  screen.Keys({"Up", "Right", "Ctrl-PgDn", "Down", "F2", "Esc"});
  EXPECT_TRUE(Browse(table, [&](Runtime& r, BrowseMode mode, int column) {
    int k = r.console().keyboard().last_key();
    calls.push_back({mode, column, table.RecNo(), k});
    // With a user function set, Esc arrives as an exception like F2 does, and the browser ends
    // because the function answers kBrowseEnd.
    return (mode == BrowseMode::kException && k == key::kEsc) ? kBrowseEnd : kBrowseContinue;
  }));
  // The first idle call comes before any key is read, hence key 0. Up on the first record and Down
  // on the last are reported as kTop and kBottom with no idle call after them, whereas F2,
  // answered with continue, is followed by one.
  const std::vector<Call> expected = {
      {BrowseMode::kIdle, 1, 1, 0},
      {BrowseMode::kTop, 1, 1, key::kUp},
      {BrowseMode::kIdle, 2, 1, key::kRight},
      {BrowseMode::kIdle, 2, 8, key::kCtrlPgDn},
      {BrowseMode::kBottom, 2, 8, key::kDown},
      {BrowseMode::kException, 2, 8, key::kF2},
      {BrowseMode::kIdle, 2, 8, key::kF2},
      {BrowseMode::kException, 2, 8, key::kEsc},
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(table.RecNo(), 8);
}

TEST_F(TableBrowserTest, UserFunctionMovesTheRecordPointer) {
  // "G" goes to a record and asks for a redraw; "L" finds one and only
  // continues; either way the highlight follows the pointer.
  FakeBrowseTable table(30);
  std::vector<long> idle_records;
  screen.Type("G").Key("Down").Type("L").Key("Esc");
  EXPECT_TRUE(Browse(table, [&](Runtime& r, BrowseMode mode, int) {
    if (mode == BrowseMode::kIdle) idle_records.push_back(table.RecNo());
    if (mode != BrowseMode::kException) return kBrowseContinue;
    switch (r.console().keyboard().last_key()) {
      case 'G': table.GoTo(15); return kBrowseRefresh;
      case 'L': table.GoTo(3); return kBrowseContinue;
      default: return kBrowseEnd;
    }
  }));
  // Record 1 at the start, 15 after G, 16 after Down, which shows that movement goes on from the
  // new position, and 3 after L even though no redraw was requested.
  EXPECT_EQ(idle_records, (std::vector<long>{1, 15, 16, 3}));
  EXPECT_EQ(table.RecNo(), 3);
}

TEST_F(TableBrowserTest, UserFunctionThatAlwaysRedrawsStillReadsKeys) {
  // A key handler that keeps the cursor inside a range answers every idle
  // call with a redraw; the browser consults it once per key.
  FakeBrowseTable table(10);
  int calls = 0;
  screen.Keys({"Down", "Down", "Down", "Esc"});
  EXPECT_TRUE(Browse(table, [&](Runtime& r, BrowseMode mode, int) {
    ++calls;
    if (mode == BrowseMode::kException) return kBrowseEnd;
    if (table.RecNo() > 2) table.GoTo(2);
    (void)r;
    return kBrowseRefresh;
  }));
  // One idle call at the start, one after each of the three Downs and the exception for Esc make
  // five. If a redraw answer led to another idle call, this function would keep the browser from
  // ever reading a key.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(TableBrowserTest, CursorStaysWhereTheUserFunctionPutIt) {
  // An incremental search keeps the cursor in its field below the grid.
  FakeBrowseTable table(5);
  screen.Key("Down");
  EXPECT_FALSE(Browse(table, [&](Runtime& r, BrowseMode mode, int) {
    if (mode == BrowseMode::kIdle) r.console().SetPosition(22, 30);
    return kBrowseContinue;
  }));
  // The browser waited for its last key after the idle call, so finding the cursor here shows that
  // it was not pulled back to the grid.
  EXPECT_EQ(rt.console().Row(), 22);
  EXPECT_EQ(rt.console().Col(), 30);
  // One that leaves it alone finds it on the current cell.
  FakeBrowseTable other(5);
  screen.Keys({"Down", "Right"});
  EXPECT_FALSE(Browse(other, [&](Runtime&, BrowseMode, int) { return kBrowseRefresh; }));
  // Down puts record 2 on row 5, and Right selects the second column, which starts at 12 + 3 = 15.
  EXPECT_EQ(rt.console().Row(), 5);
  EXPECT_EQ(rt.console().Col(), 15);
}

TEST_F(TableBrowserTest, EmptyTable) {
  FakeBrowseTable table(0);
  std::vector<BrowseMode> modes;
  screen.Key("Down").Type("A").Key("Esc");
  EXPECT_TRUE(Browse(table, [&](Runtime& r, BrowseMode mode, int) {
    modes.push_back(mode);
    if (mode != BrowseMode::kException) return kBrowseContinue;
    if (r.console().keyboard().last_key() == 'A') {
      // The new record must become current before the redraw is requested; the next call is then
      // kIdle instead of kEmpty.
      table.GoTo(table.Append("Added"));
      return kBrowseRefresh;
    }
    return kBrowseEnd;
  }));
  // The two kEmpty calls are the one at the start and the one after Down, which has nowhere to go
  // in an empty table.
  EXPECT_EQ(modes, (std::vector<BrowseMode>{BrowseMode::kEmpty, BrowseMode::kEmpty, BrowseMode::kException,
                                            BrowseMode::kIdle, BrowseMode::kException}));
  EXPECT_EQ(Cell(4).substr(0, 5), "Added");
  EXPECT_EQ(table.RecNo(), 1);

  FakeBrowseTable none(0);
  screen.Keys({"PgDn", "Esc"});
  // Without a user function an empty table still gets its headings, ignores PgDn and waits until
  // Esc ends it.
  EXPECT_TRUE(Browse(none));
  EXPECT_EQ(screen.Text(2, 0, 4), "Name");
  EXPECT_EQ(Cell(4), std::string(8, ' '));
}

TEST_F(TableBrowserTest, FilteredAndDeletedRecordsStayHidden) {
  FakeBrowseTable table(12);
  table.set_filter([](long record) { return record % 2 == 0; });
  table.set_hide_deleted(true);
  table.set_deleted(4, true);
  // Puts the pointer on a visible record after the filter is set. Records 2, 6, 8, 10 and 12
  // remain visible, so two Downs lead from 2 over 6 to 8.
  table.GoTop();
  screen.Keys({"Down", "Down"});
  EXPECT_FALSE(Browse(table));
  EXPECT_EQ(table.RecNo(), 8);
  EXPECT_EQ(Cell(4).substr(0, 5), "Name2");
  EXPECT_EQ(Cell(5).substr(0, 5), "Name6");

  // Deleting the highlighted record from the user function: the next
  // visible record takes its place; deleting the last one falls back.
  FakeBrowseTable again(6);
  again.set_hide_deleted(true);
  screen.Key("Down").Type("D").Key("Ctrl-PgDn").Type("D").Key("Esc");
  EXPECT_TRUE(Browse(again, [&](Runtime& r, BrowseMode mode, int) {
    if (mode != BrowseMode::kException) return kBrowseContinue;
    if (r.console().keyboard().last_key() != 'D') return kBrowseEnd;
    again.set_deleted(again.RecNo(), true);
    return kBrowseRefresh;
  }));
  // The first D deletes record 2 and record 3 takes over. Ctrl-PgDn then goes to 6, and deleting
  // that leaves 5 as the last visible record. Records 1, 3, 4 and 5 remain, so row 5 shows Name3.
  EXPECT_EQ(again.RecNo(), 5);
  EXPECT_EQ(Cell(5).substr(0, 5), "Name3");
}

TEST_F(TableBrowserTest, IndexChangeByTheUserFunction) {
  FakeBrowseTable table(std::vector<std::string>{"Adams", "Baker", "Clark", "Davis", "Evans"});
  table.OrderByName();
  table.GoTop();
  screen.Key("Down").Type("R").Key("Esc");
  EXPECT_TRUE(Browse(table, [&](Runtime& r, BrowseMode mode, int) {
    if (mode != BrowseMode::kException) return kBrowseContinue;
    if (r.console().keyboard().last_key() != 'R') return kBrowseEnd;
    table.set_name(table.RecNo(), "Zorn");  // Baker becomes Zorn and moves to the end
    table.OrderByName();
    return kBrowseRefresh;
  }));
  // The record number stays with the renamed record, while its place in the order changes from
  // second to fifth.
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(table.current_name(), "Zorn");
  // The record would keep its row, but no record follows it now: it moves
  // to the last row, and the records before it fill the window rather than
  // scroll off the top over empty rows.
  EXPECT_EQ(screen.Attr(8, 0), rt.console().colors().enhanced());
  const char* const shown[] = {"Adams", "Clark", "Davis", "Evans", "Zorn"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(Cell(4 + r).substr(0, std::strlen(shown[r])), shown[r]) << "row " << 4 + r;
}

TEST_F(TableBrowserTest, PanningOverManyColumns) {
  FakeBrowseTable table(3);
  std::vector<BrowseColumn> columns;
  for (int i = 1; i <= 9; ++i) {
    std::string heading = "Column" + std::to_string(i);
    columns.push_back({heading, "", [i](Runtime&) { return Value::Chars("value" + std::to_string(i) + "   "); }});
  }
  // Nine columns of 9 characters with separators of 3: three fit into 40 columns.
  const struct {
    std::vector<std::string_view> keys;
    int column;                 // the current column when the browser ends
    std::string first_heading;  // the leftmost column on screen
  } cases[] = {
      {{"Right", "Right"}, 3, "Column1"},
      {{"Right", "Right", "Right"}, 4, "Column2"},
      {{"Ctrl-End"}, 9, "Column7"},
      {{"Ctrl-End", "Home"}, 7, "Column7"},
      {{"Ctrl-End", "Ctrl-Home"}, 1, "Column1"},
      {{"End"}, 3, "Column1"},
      {{"Ctrl-Right"}, 2, "Column2"},
      {{"Ctrl-Right", "Ctrl-Right", "Ctrl-Left"}, 3, "Column2"},
      {{"Ctrl-End", "Left", "Left", "Left"}, 6, "Column6"},
      {{"Left"}, 1, "Column1"},
  };
  for (const auto& c : cases) {
    int column = 0;
    TableBrowser browser(rt, table, 0, 0, 5, 39, columns);
    browser.set_user_function([&](Runtime& r, BrowseMode mode, int col) {
      // Stored on each call, so the exception for the closing Esc leaves the final column here. It
      // has to agree with browser.column() after the run.
      column = col;
      return (mode == BrowseMode::kException && r.console().keyboard().last_key() == key::kEsc) ? kBrowseEnd
                                                                                                : kBrowseContinue;
    });
    for (std::string_view k : c.keys) screen.Key(k);
    screen.Key("Esc");
    EXPECT_TRUE(screen.Run([&] { browser.Run(); }));
    std::string label = std::string(c.keys.back()) + " x" + std::to_string(c.keys.size());
    EXPECT_EQ(column, c.column) << label;
    EXPECT_EQ(browser.column(), c.column) << label;
    EXPECT_EQ(screen.Text(0, 0, 7), c.first_heading) << label;
  }
}

TEST_F(TableBrowserTest, HighlightAlwaysShowsTheCurrentRecord) {
  // Random keys, with a user function that deletes, jumps and renames
  // records in name order: at every idle call the highlighted row shows the
  // record the pointer is on.
  const char* keys[] = {"Up", "Down", "PgUp", "PgDn", "Ctrl-PgUp", "Ctrl-PgDn", "Right", "Left", "Home", "End"};
  // The fixed seed and plain modulo make the run repeatable, since the standard defines the output
  // of mt19937 but not that of the distribution classes. The user function draws from the same
  // generator, so the browser's calls also influence later rounds.
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> names;
    for (int i = 0; i < 25; ++i)
      names.push_back(std::string("N").append(std::to_string(100 + static_cast<int>(random() % 900))));
    FakeBrowseTable table(names);
    table.set_hide_deleted(true);
    table.set_filter([](long record) { return record % 5 != 0; });
    table.OrderByName();
    table.GoTop();
    for (int i = 0; i < 40; ++i) {
      switch (random() % 8) {
        case 0: screen.Type("D"); break;
        case 1: screen.Type("G"); break;
        case 2: screen.Type("R"); break;
        default: screen.Key(keys[random() % std::size(keys)]); break;
      }
    }
    screen.Key("Esc");
    int checks = 0;
    EXPECT_TRUE(Browse(table, [&](Runtime& r, BrowseMode mode, int) {
      if (mode == BrowseMode::kIdle || mode == BrowseMode::kTop || mode == BrowseMode::kBottom) {
        int highlighted = -1;
        // Right and Left move the highlight between fields, so the whole row is searched. The name
        // can still be read from column 0, because both columns together need only 19 of the 40
        // cells.
        for (int row = 4; row <= 8; ++row) {
          for (int col = 0; col < 40; ++col) {
            if (screen.Attr(row, col) == r.console().colors().enhanced()) highlighted = row;
          }
        }
        ++checks;
        EXPECT_NE(highlighted, -1) << "round " << round;
        if (highlighted >= 0) {
          EXPECT_EQ(screen.Text(highlighted, 0, 4), table.current_name().substr(0, 4)) << "round " << round;
        }
      }
      if (mode != BrowseMode::kException) return kBrowseContinue;
      switch (r.console().keyboard().last_key()) {
        case 'D': table.set_deleted(table.RecNo(), true); return kBrowseRefresh;
        // The target may be a record hidden by the filter (5, 10, 15, 20, 25) or by deletion, so
        // the browser has to settle on a visible one before its next idle call.
        case 'G': table.GoTo(1 + static_cast<long>(random() % 25)); return kBrowseRefresh;
        case 'R':
          table.set_name(table.RecNo(),
                         std::string("N").append(std::to_string(100 + static_cast<int>(random() % 900))));
          table.OrderByName();
          return kBrowseRefresh;
        default: return kBrowseEnd;
      }
    }));
    // The comparisons sit inside the callback; without this a round in which none of them ran
    // would pass unnoticed.
    EXPECT_GT(checks, 0);
  }
}

TEST_F(TableBrowserTest, AMillionRecordsCostOnlyWhatIsShown) {
  FakeBrowseTable table(1'000'000);
  screen.Keys({"Ctrl-PgDn", "PgUp", "Up", "PgDn", "Ctrl-PgUp", "Down", "Esc"});
  EXPECT_TRUE(Browse(table));
  EXPECT_EQ(table.RecNo(), 2);
  // The limit is tiny beside a million records, so a browser that walked or counted through the
  // table for any of these keys would fail.
  EXPECT_LT(table.visits(), 400);

  FakeBrowseTable bottom(1'000'000);
  screen.Keys({"Ctrl-PgDn", "Up", "Esc"});
  EXPECT_TRUE(Browse(bottom));
  EXPECT_EQ(bottom.RecNo(), 999'999);
  // Up from the last record moves the highlight without scrolling, so record 1000000 stays on the
  // bottom row while 999999 is current.
  EXPECT_EQ(screen.Text(8, 0, 11), "Name1000000");
}

}  // namespace
}  // namespace hal
