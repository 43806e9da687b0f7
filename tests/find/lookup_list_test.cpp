// The lookup list (SMALLS) over small contact tables: its size and place,
// the highlight and the record pointer under the movement keys, the search
// line and its jumps, the range arguments and the work area it lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/key_seek.h"
#include "find/lookup_list_dialog.h"
#include "runtime/core/fixed_width.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/counting_file_io.h"
#include "tests/support/dialog_screen.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::Contact;

constexpr uint8_t kLineAttr = 0x4F;       // W+/R, the pop-up colour's standard pair
constexpr uint8_t kHighlightAttr = 0x70;  // N/W, its enhanced pair

// The name key is 31 characters: the list is 32 wide, its lines from
// column 24, its frame on columns 22 and 58.
constexpr int kNameLeft = 23;
constexpr int kNameWidth = 32;

// The name key of a contact with last name `last` and first name `first`.
std::string NameLine(const std::string& last, const std::string& first = "") {
  std::string key = FitToWidth(last, 15) + FitToWidth(first, 15) + " ";
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return FitToWidth(key, kNameWidth);
}

// Last names N01, N02, ... in record order from the last one down, so the
// index order differs from the record order.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> names;
  for (int i = n; i >= 1; --i) names.push_back((i < 10 ? "N0" : "N") + std::to_string(i));
  return names;
}

class LookupListTest : public testing::DialogScreenTest {
 protected:
  // NAME.DBF with one contact per last name (first name "F" + position in
  // the list, account "A" + the same), its three indexes open, in name
  // order on the first record.
  void Contacts(const std::vector<std::string>& lasts) {
    testing::CreateContactTable();
    WorkArea& a = area();
    ASSERT_TRUE(a.Use("NAME"));
    int n = 0;
    for (const std::string& last : lasts) {
      ++n;
      const std::string tag = std::to_string(n);
      ASSERT_NE(testing::AddContact(a, Contact{last, "F" + tag, "", "Company " + tag, "A" + tag, ""}), 0u);
    }
    testing::IndexContacts(a);
    a.GoTop();
  }

  WorkArea& area() { return rt.work_areas().area(1); }
  // The current record's last name, trimmed.
  std::string Last() {
    std::string s = area().GetField("LAST").text();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  void Open(const LookupListOptions& options) {
    screen.Start([this, options] { RunLookupList(rt, options); });
  }
  void OpenNameList() {
    LookupListOptions o;
    o.expression = testing::kNameKey;
    o.title = std::string(kKeyLookupTitle);
    Open(o);
  }
  // Queues keys by name, single characters as typed.
  void Queue(std::string_view k) {
    if (k.size() == 1) {
      screen.Type(k);
    } else {
      screen.Key(k);
    }
  }
  void Press(std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) Queue(k);
    screen.Continue();
  }
  void Close() {
    screen.Key("Esc");
    screen.Continue();
    EXPECT_TRUE(screen.finished());
  }

  // The text of list row `row` of the name list.
  std::string Row(int row) const { return screen.Text(row, kNameLeft + 1, kNameWidth); }
  // The list rows 7 .. 16 of the name list.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int r = 7; r <= 16; ++r) rows.push_back(Row(r));
    return rows;
  }
  // The highlighted row, -1 when none or more than one is.
  int Highlighted() const {
    int found = -1;
    for (int r = 7; r <= 16; ++r) {
      if (screen.Attr(r, kNameLeft + 1) != kHighlightAttr) continue;
      if (found != -1) return -1;
      found = r;
    }
    return found;
  }
  // The highlighted row's last name (the first 15 characters, trimmed).
  std::string HighlightedName() const {
    const int r = Highlighted();
    if (r < 0) return "";
    std::string s = Row(r).substr(0, 15);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

TEST_F(LookupListTest, FewerThanTenRecordsMakeAListJustAsLongAndDownStopsOnTheLast) {
  Contacts({"Young", "Adams", "Miller", "Baker"});
  OpenNameList();
  ASSERT_FALSE(screen.finished());
  // Rows 7 to 10 hold the four keys in index order; the frame closes on row 11.
  EXPECT_EQ(Row(7), NameLine("Adams", "F2"));
  EXPECT_EQ(Row(8), NameLine("Baker", "F4"));
  EXPECT_EQ(Row(9), NameLine("Miller", "F3"));
  EXPECT_EQ(Row(10), NameLine("Young", "F1"));
  EXPECT_EQ(screen.Char(11, kNameLeft - 1), 0xC0);
  EXPECT_EQ(screen.Char(11, kNameLeft + kNameWidth + 3), 0xD9);
  EXPECT_EQ(screen.Text(6, kNameLeft, 19), "Lookup Table of Key");
  EXPECT_EQ(Highlighted(), 7);
  EXPECT_EQ(screen.Attr(8, kNameLeft + 1), kLineAttr);
  // The bar spans the line and one column more.
  EXPECT_EQ(screen.Attr(7, kNameLeft + 1 + kNameWidth), kHighlightAttr);
  EXPECT_EQ(screen.Attr(7, kNameLeft + 2 + kNameWidth), kLineAttr);
  EXPECT_EQ(Last(), "Adams");

  Press({"Down", "Down", "Down", "Down", "Down", "Down"});
  EXPECT_EQ(Highlighted(), 10);
  EXPECT_EQ(Last(), "Young");
  EXPECT_EQ(Row(10), NameLine("Young", "F1"));
  Press({"Up"});
  EXPECT_EQ(Highlighted(), 9);
  EXPECT_EQ(Last(), "Miller");

  Close();
  // The pointer stays on the highlighted record; screen and settings return.
  EXPECT_EQ(Last(), "Miller");
  ExpectRestored();
  EXPECT_TRUE(con.screen().cursor_on());
  EXPECT_FALSE(rt.switches().softseek);
}

struct PageCase {
  const char* what;
  int records;
  std::vector<std::string_view> keys;
  int highlighted_row;
  std::string highlighted;  // its last name, and the current record's
  std::string top_row;      // the last name on row 7
};

TEST_F(LookupListTest, PagesNeverScrollPastTheRangeEnds) {
  const std::vector<PageCase> cases = {
      {"PgDn on a one-page list goes to its last line", 5, {"PgDn"}, 11, "N05", "N01"},
      {"PgDn scrolls one page", 13, {"PgDn"}, 16, "N11", "N02"},
      {"PgDn on the last page stops on the last record", 13, {"PgDn", "PgDn"}, 16, "N13", "N04"},
      {"another PgDn changes nothing", 13, {"PgDn", "PgDn", "PgDn"}, 16, "N13", "N04"},
      {"PgUp goes back ten", 13, {"PgDn", "PgDn", "PgUp"}, 7, "N03", "N03"},
      {"PgUp at the top changes nothing", 13, {"PgUp"}, 7, "N01", "N01"},
      {"Up at the top changes nothing", 13, {"Up"}, 7, "N01", "N01"},
      {"Down past a full page scrolls one line", 13, {"PgDn", "Up", "Down", "Down"}, 16, "N12", "N03"},
      {"End shows the last page", 13, {"End"}, 16, "N13", "N04"},
      {"Home shows the first page", 13, {"End", "Home"}, 7, "N01", "N01"},
      {"End on a short list", 5, {"End"}, 11, "N05", "N01"},
      {"Home on a short list", 5, {"End", "Home"}, 7, "N01", "N01"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Contacts(Numbered(c.records));
    OpenNameList();
    for (std::string_view k : c.keys) Queue(k);
    screen.Continue();
    EXPECT_EQ(Highlighted(), c.highlighted_row);
    EXPECT_EQ(HighlightedName(), c.highlighted);
    EXPECT_EQ(Last(), c.highlighted);
    EXPECT_EQ(Row(7).substr(0, 3), c.top_row);
    // The rows show consecutive keys, none twice.
    const std::vector<std::string> rows = Rows();
    for (size_t i = 1; i < rows.size() && static_cast<int>(i) < c.records; ++i) {
      EXPECT_LT(rows[i - 1], rows[i]) << "row " << 7 + i;
    }
    Close();
    area().Close();
  }
}

struct SearchCase {
  const char* what;
  std::vector<std::string_view> keys;  // after the first letter, in the search line
  std::string top_row;                 // last name shown and highlighted on row 7
};

TEST_F(LookupListTest, TypedLettersJumpToTheFirstKeyBeginningWithThem) {
  const std::vector<std::string> names = {"Adams", "Baker", "Carter", "Davis", "Evans", "Smith", "Fisher",
                                          "Green", "Smith", "Harris", "Irwin", "Jones", "Taylor"};
  // The first letter opens the search line with it; the rest are typed there.
  const std::vector<SearchCase> cases = {
      {"one letter", {"s", "Enter"}, "SMITH"},
      {"lower case finds capitals", {"s", "m", "i", "Enter"}, "SMITH"},
      {"Backspace mends a typo", {"s", "m", "x", "Backspace", "i", "Enter"}, "SMITH"},
      {"Left and Ins insert before", {"s", "i", "Left", "Ins", "m", "Enter"}, "SMITH"},
      {"Del drops the character at the cursor", {"t", "a", "Left", "Del", "Enter"}, "TAYLOR"},
      {"a digit searches too", {"j", "Enter"}, "JONES"},
      {"Esc in the search line seeks the empty key: the first record", {"t", "Esc"}, "ADAMS"},
      {"everything deleted seeks the first record too", {"t", "Backspace", "Enter"}, "ADAMS"},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Contacts(names);
    area().cursor().GoBottom();  // the list starts on the current record
    OpenNameList();
    EXPECT_EQ(Row(7).substr(0, 6), "TAYLOR");
    for (std::string_view k : c.keys) Queue(k);
    screen.Continue();
    EXPECT_EQ(Highlighted(), 7);
    EXPECT_EQ(Row(7).substr(0, c.top_row.size()), c.top_row);
    std::string upper = Last();
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(upper, c.top_row);
    // The rows under it follow in key order.
    const std::vector<std::string> rows = Rows();
    for (size_t i = 1; i < rows.size(); ++i) {
      if (rows[i].find_first_not_of(' ') == std::string::npos) continue;
      EXPECT_LT(rows[i - 1], rows[i]) << "row " << 7 + i;
    }
    Close();
    area().Close();
  }
}

TEST_F(LookupListTest, SearchLineShowsWhatIsTypedOverTheLastRows) {
  Contacts(Numbered(13));
  OpenNameList();
  Press({"n", "1"});
  // The line's box covers rows 15 to 17; the entry is row 16 from column 23.
  EXPECT_EQ(screen.Text(15, kNameLeft, 13), "[Search for:]");
  EXPECT_EQ(screen.Text(16, kNameLeft, 3), "N1 ");
  EXPECT_EQ(screen.Attr(16, kNameLeft), kHighlightAttr);
  EXPECT_EQ(con.screen().cursor_col(), kNameLeft + 2);
  Press({"Enter"});
  EXPECT_EQ(HighlightedName(), "N10");
  EXPECT_EQ(Row(7).substr(0, 3), "N10");
  EXPECT_EQ(Row(10).substr(0, 3), "N13");
  EXPECT_EQ(Row(11), std::string(kNameWidth, ' '));
  Close();
}

TEST_F(LookupListTest, ALetterNoKeyStartsWithLeavesTheListAsItWas) {
  Contacts({"Adams", "Baker", "Miller", "Young"});
  OpenNameList();
  Press({"Down"});
  const std::string before = con.screen().Save(6, 0, 17, 79);
  Press({"q", "Enter"});
  EXPECT_EQ(con.screen().Save(6, 0, 17, 79), before);
  EXPECT_EQ(Highlighted(), 8);
  EXPECT_EQ(Last(), "Baker");
  // Past every key: not found either.
  Press({"z", "z", "Enter"});
  EXPECT_EQ(con.screen().Save(6, 0, 17, 79), before);
  EXPECT_EQ(Last(), "Baker");
  Close();
}

struct WidthCase {
  const char* what;
  const char* key;
  int frame_left, frame_right;
};

TEST_F(LookupListTest, TheListIsAsWideAsItsLinesOrItsTitle) {
  Contacts({"Adams", "Baker"});
  const std::vector<WidthCase> cases = {
      // 7 characters of account number: the title's 19 + 2 decide.
      {"account number", testing::kAcctKey, 27, 52},
      {"name", testing::kNameKey, kNameLeft - 1, kNameLeft + kNameWidth + 3},
      // 70 characters + 1.
      {"company", testing::kCompanyKey, 2, 77},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.what);
    LookupListOptions o;
    o.expression = c.key;
    o.title = std::string(kKeyLookupTitle);
    Open(o);
    EXPECT_EQ(screen.Char(6, c.frame_left), 0xDA);
    EXPECT_EQ(screen.Char(6, c.frame_right), 0xBF);
    EXPECT_EQ(screen.Text(6, c.frame_left + 1, 19), "Lookup Table of Key");
    EXPECT_EQ(screen.Char(7, c.frame_left), 0xB3);
    Close();
    ExpectRestored();
  }
}

TEST_F(LookupListTest, KeyRangeBoundsTheListAndTheSearch) {
  Contacts({"Adams", "Baker", "Carter", "Davis", "Jones", "Jordan", "Kent", "Smith"});
  LookupListOptions o;
  o.expression = testing::kNameKey;
  o.first = Value::Chars("C");
  o.last = Value::Chars("jo");  // lower case as typed: the index is upper case
  Open(o);
  EXPECT_EQ(Row(7).substr(0, 6), "CARTER");
  EXPECT_EQ(Row(10).substr(0, 6), "JORDAN");
  EXPECT_EQ(screen.Char(11, kNameLeft - 1), 0xC0);  // four records, four rows
  Press({"Up"});
  EXPECT_EQ(Last(), "Carter");
  Press({"PgDn"});
  EXPECT_EQ(Last(), "Jordan");
  // A key past the range shows its last record, one before it its first.
  Press({"s", "Enter"});
  EXPECT_EQ(Row(7).substr(0, 6), "JORDAN");
  EXPECT_EQ(Last(), "Jordan");
  Press({"a", "Enter"});
  EXPECT_EQ(Row(7).substr(0, 6), "CARTER");
  EXPECT_EQ(Last(), "Carter");
  Close();
}

TEST_F(LookupListTest, LastKeyThatNoKeyBeginsWithEndsBeforeItsPlace) {
  Contacts({"Adams", "Baker", "Carter", "Kent"});
  LookupListOptions o;
  o.expression = testing::kNameKey;
  o.last = Value::Chars("D");
  Open(o);
  Press({"End"});
  EXPECT_EQ(Last(), "Carter");
  EXPECT_EQ(Row(9).substr(0, 6), "CARTER");
  EXPECT_EQ(screen.Char(10, kNameLeft - 1), 0xC0);
  Close();
}

TEST_F(LookupListTest, RecordNumberRangeInRecordOrder) {
  Contacts(Numbered(8));  // record 3 is N06, record 5 is N04
  area().indexes().SetOrder(0);
  area().GoTop();
  LookupListOptions o;
  o.expression = testing::kNameKey;
  o.first = Value::Number(3);
  o.last = Value::Number(5);
  // A key range needs an index: in record order it is ignored.
  // Record 1 lies before the range: the list starts on its first record.
  Open(o);
  EXPECT_EQ(Row(7).substr(0, 3), "N06");
  Close();
  // A current record inside the range is where the list starts.
  area().Goto(4);
  Open(o);
  EXPECT_EQ(Row(7).substr(0, 3), "N05");
  EXPECT_EQ(Row(8).substr(0, 3), "N04");
  Press({"Home"});
  EXPECT_EQ(Row(7).substr(0, 3), "N06");
  EXPECT_EQ(Row(9).substr(0, 3), "N04");
  EXPECT_EQ(screen.Char(10, kNameLeft - 1), 0xC0);
  Press({"Down", "Down", "Down", "Down"});
  EXPECT_EQ(area().recno(), 5u);
  // No index: letters do nothing.
  const std::string before = con.screen().Save(6, 0, 17, 79);
  Press({"n"});
  EXPECT_EQ(con.screen().Save(6, 0, 17, 79), before);
  Close();
}

TEST_F(LookupListTest, EnterQueuesTheKeysOfTheChosenRecord) {
  Contacts({"Adams", "Baker"});
  LookupListOptions o;
  o.expression = testing::kNameKey;
  o.keys = "TRIM(ACCT)";
  Open(o);
  Press({"Down", "Enter"});
  ASSERT_TRUE(screen.finished());
  Keyboard& kb = con.keyboard();
  std::string queued;
  while (kb.queued() > 0) queued += static_cast<char>(kb.Poll());
  EXPECT_EQ(queued, "A2");
  // Esc queues nothing.
  Open(o);
  Close();
  EXPECT_EQ(kb.queued(), 0u);
}

TEST_F(LookupListTest, ATableOpenedForTheListIsClosedAfterIt) {
  Contacts({"Adams", "Baker", "Carter"});
  area().Close();
  rt.work_areas().Select(3);
  LookupListOptions o;
  o.expression = testing::kNameKey;
  o.area = Value::Chars("%NAME%LNAME");
  Open(o);
  EXPECT_EQ(Row(7).substr(0, 5), "ADAMS");
  EXPECT_EQ(rt.work_areas().current_number(), 1);  // the lowest free area
  Press({"Down"});
  Close();
  EXPECT_EQ(rt.work_areas().current_number(), 3);
  EXPECT_FALSE(rt.work_areas().area(1).used());
  ExpectRestored();
}

TEST_F(LookupListTest, AnAreaByNumberOrAliasIsSelectedForTheList) {
  Contacts({"Adams", "Baker"});
  rt.work_areas().Select(4);
  LookupListOptions o;
  o.expression = testing::kNameKey;
  o.area = Value::Number(1);
  Open(o);
  Press({"Down"});
  Close();
  EXPECT_EQ(rt.work_areas().current_number(), 4);
  EXPECT_EQ(area().GetField("LAST").text().substr(0, 5), "Baker");

  o.area = Value::Chars("name");
  Open(o);
  Press({"Up"});
  Close();
  EXPECT_EQ(rt.work_areas().current_number(), 4);
  EXPECT_EQ(area().GetField("LAST").text().substr(0, 5), "Adams");

  // An area with no table: nothing shown, nothing changed.
  o.area = Value::Number(6);
  EXPECT_TRUE(screen.Run([&] { RunLookupList(rt, o); }));
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(rt.work_areas().current_number(), 4);
}

TEST_F(LookupListTest, AnEmptyTableShowsAnEmptyListAndLeavesAtEndOfFile) {
  Contacts({});
  OpenNameList();
  Press({"Down", "PgDn", "End", "Home", "a", "Enter"});
  ASSERT_TRUE(screen.finished());
  EXPECT_TRUE(area().eof());
  ExpectRestored();
}

TEST_F(LookupListTest, CallFormTakesItsArgumentsInOrder) {
  Contacts({"Adams", "Baker"});
  std::vector<Value> args = {Value::Chars(testing::kAcctKey), Value::Chars("Accounts"), Value::Nil(), Value::Nil(),
                             Value::Number(2)};
  screen.Start([&] { RunLookupList(rt, args); });
  // 8 + 2 wide for the title: from column 34.
  EXPECT_EQ(screen.Text(6, 34, 8), "Accounts");
  EXPECT_EQ(screen.Text(7, 35, 2), "A2");
  Close();
  // Without an expression text there is nothing to list.
  std::vector<Value> none = {Value::Number(1)};
  EXPECT_TRUE(screen.Run([&] { RunLookupList(rt, none); }));
  EXPECT_TRUE(Untouched());
}

// Opening the list on a shared table reads each record it shows once, and
// checks the table once: no counting walk and drawing walk of the same
// records, no second read after going back to the start.
TEST_F(LookupListTest, OpeningReadsEachRecordItShowsOnce) {
  Contacts(Numbered(40));
  auto io = std::make_shared<testing::CountingFileIo>();
  WorkArea::UseOptions shared;
  shared.io = io;
  ASSERT_TRUE(area().Use("NAME", shared));
  area().indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
  area().GoTop();
  rt.work_areas().read_leases().EndIdle(nullptr);  // the list takes the lock afresh
  io->reads = 0;
  OpenNameList();
  // The ten lines shown (the first was read by GO TOP already), the
  // eleventh that tells the list is longer than a page, the last record of
  // the range, one check of the table.
  EXPECT_EQ(io->reads, 9 + 1 + 1 + 1);
  Close();
  EXPECT_EQ(Last(), "N01");
}

}  // namespace
}  // namespace hal
