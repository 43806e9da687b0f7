// The work areas in one process: selection, USE, indexes, movement with
// filters and hidden deleted records, SEEK on the contact keys, LOCATE,
// COUNT, changes kept in every index, the table functions.
#include "runtime/storage/work_area.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/dbf/lock_layout.h"
#include "runtime/storage/dbf/range_lock.h"
#include "runtime/storage/dbf/table_copy.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/dbf_fixtures.h"
#include "tests/support/temp_cwd.h"
#include "tests/support/work_area_fixtures.h"

namespace hal {
namespace {

using testing::AddContact;
using testing::CheckIndexes;
using testing::Contact;
using testing::TempCwd;
using testing::WalkBackward;
using testing::WalkForward;

// Sets just the alias and leaves the other options at their defaults, which means shared use:
// tests open NAME this way while another area holds it.
WorkArea::UseOptions Alias(const char* alias) {
  WorkArea::UseOptions o;
  o.alias = alias;
  return o;
}

// The trailing numbers are the record numbers, given by the order of insertion, and the tests
// below rely on them. The data holds deliberate near-twins: Smith and SMITH differ only in case,
// Smithers starts with Smith, records 1, 3 and 5 share one company in two spellings, and a050 is a
// lower-case account. Adding or moving a row shifts the expected values in nearly every test.
const std::vector<Contact> kPeople = {
    {"Smith", "John", "A", "Acme Corp", "A100", "MA"},        // 1
    {"Smithers", "Wayland", "B", "Burns Inc", "B200", "NY"},  // 2
    {"Jones", "Mary", "C", "acme corp", "a050", "MA"},        // 3
    {"Adams", "Zoe", "D", "Zeta", "C300", "CA"},              // 4
    {"SMITH", "ANNA", "", "Acme Corp", "A101", "TX"},         // 5
};

// Gives each test a directory of its own with the five contacts in area 1, open in shared use, and
// three indexes: order 1 by name, 2 by company, 3 by account. Order 1 is in control at the start,
// so a test that wants record order must call SetOrder(0) first.
class WorkAreaTest : public ::testing::Test {
 protected:
  // The records go in before the indexes are made, so IndexContacts builds its keys from a filled
  // table. The tests that append later cover keys added one at a time.
  void SetUp() override {
    testing::CreateContactTable();
    ASSERT_TRUE(area().Use("name"));
    for (const Contact& c : kPeople) AddContact(area(), c);
    testing::IndexContacts(area());
  }
  // Looks up the selected area on each call, so after Select(2) the same area() means area 2. Code
  // that needs a fixed area uses work_areas().area(n), which does not change the selection.
  WorkArea& area() { return rt_.work_areas().current(); }
  Value Eval(const std::string& text) { return EvaluateText(rt_, text); }
  // Trimmed because LAST comes back padded with blanks to its 15 characters.
  std::string Last() { return Eval("TRIM(LAST)").text(); }

  // Declared before rt_ so that it is destroyed after it: the runtime goes away while the test's
  // directory is still in place.
  TempCwd cwd_;
  Runtime rt_;
};

// Without EXACT a seek matches the start of a key, and case does not matter. In order 1 "smith"
// fits both SMITH ANNA (5) and SMITH JOHN (1) and lands on 5, the lower key. With EXACT the value
// must be the whole key, last and first name padded to 15 characters each plus the initial, so
// "smith" alone fails.
TEST_F(WorkAreaTest, SeekOnTheContactKeys) {
  struct Case {
    int order;
    const char* value;
    // soft only decides where a failed seek leaves the pointer; found stays false. "miller" falls
    // between JONES and SMITH, so it stops on record 5, while without soft it goes to end of file.
    bool exact, soft;
    bool found;
    uint32_t recno;  // 0: end of file
  } cases[] = {
      {1, "smith", false, false, true, 5},  // ANNA sorts before JOHN
      {1, "SMITHE", false, false, true, 2},
      {1, "smith", true, false, false, 0},  // whole key needed
      {1, "SMITH          JOHN           A", true, false, true, 1},
      {1, "miller", false, true, false, 5},  // soft: the next higher key
      {1, "zzz", false, true, false, 0},     // nothing higher
      {1, "miller", false, false, false, 0},
      {1, "", false, false, true, 4},      // "" finds the first record
      {2, "acme", false, false, true, 3},  // JONES before SMITH within ACME CORP
      {2, "ACME CORP", false, false, true, 3},
      {2, "burns", false, false, true, 2},
      {3, "a0", false, false, true, 3},  // stored in lower case
      {3, "A1", false, false, true, 1},
      {3, "a101", true, false, true, 5},
      {3, "B", true, true, false, 2},  // exact + soft
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + " \"" + c.value + "\"");
    // Both switches live in the runtime and outlast a row, so every row sets both, even to false.
    rt_.switches().exact = c.exact;
    rt_.switches().softseek = c.soft;
    area().indexes().SetOrder(c.order);
    EXPECT_EQ(area().cursor().Seek(Value::Chars(c.value)), c.found);
    EXPECT_EQ(area().cursor().found(), c.found);
    EXPECT_EQ(Eval("FOUND()").logical(), c.found);
    if (c.recno == 0) {
      EXPECT_TRUE(area().eof());
      // End of file is one past the last record, here 6.
      EXPECT_EQ(area().recno(), area().LastRec() + 1);
    } else {
      EXPECT_FALSE(area().eof());
      EXPECT_EQ(area().recno(), c.recno);
    }
  }
}

// Accented names (CP437: \x81 u umlaut, \x9A U umlaut) in the name order:
// beside their unaccented spellings, not after Z, and found by a seek typed
// without the accent or in lower case.
TEST_F(WorkAreaTest, AccentedNamesSortAndSeekWithTheirBaseLetters) {
  // The hex escape stops at the first character that is not a hex digit. That works before an l or
  // L, but a name with a letter from a to f straight after the accent would need its literal split
  // in two.
  const uint32_t mueller = AddContact(area(), {"M\x81ller", "Hans", "", "", "D100", "NY"});
  const uint32_t muller = AddContact(area(), {"Muller", "Ann", "", "", "D101", "NY"});
  const uint32_t mullins = AddContact(area(), {"Mullins", "Bo", "", "", "D102", "NY"});
  area().indexes().SetOrder(1);
  std::vector<uint32_t> names;
  // Picks the three new records out of the whole walk, so that only their relative order is
  // checked and the fixture's five names do not matter.
  for (uint32_t r : WalkForward(area())) {
    if (r == mueller || r == muller || r == mullins) names.push_back(r);
  }
  // The accented and plain spelling count as the same last name, so the first name decides: Ann
  // (record 7) comes before Hans (record 6), although Hans was added first.
  EXPECT_EQ(names, (std::vector<uint32_t>{muller, mueller, mullins}));
  for (const char* typed : {"MUL", "mul", "m\x81l", "M\x9ALLER"}) {
    SCOPED_TRACE(typed);
    EXPECT_TRUE(area().cursor().Seek(Value::Chars(typed)));
    EXPECT_EQ(area().recno(), muller);
  }
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
}

// Tables and indexes named with a backslash, as a directory setting and a
// backslash build them, live in that directory; the alias is the bare name.
TEST_F(WorkAreaTest, ABackslashInATableOrIndexNameSeparatesDirectories) {
  ASSERT_TRUE(std::filesystem::create_directory("APPTS"));
  // Here a backslash is an ordinary character in a file name, so a path that was not converted
  // would still create a file, only in the wrong place and with the backslash in its name. The two
  // exists() checks and the loop at the end catch that.
  DbfTable::Create("APPTS\\APPT.DBF", testing::ParseFieldList("WHO,C,10:NOTES,M"), {});
  EXPECT_TRUE(std::filesystem::exists("APPTS/APPT.DBF"));
  EXPECT_TRUE(std::filesystem::exists("APPTS/APPT.DBT"));
  WorkArea& appt = rt_.work_areas().area(2);
  // The table was created as APPT.DBF; the lower-case name must find it all the same.
  ASSERT_TRUE(appt.Use("APPTS\\appt"));
  EXPECT_EQ(appt.alias(), "APPT");
  ASSERT_TRUE(appt.changes().AppendRecordWith({{"WHO", Value::Chars("Ann")}, {"NOTES", Value::Memo("call")}}));
  appt.indexes().IndexOn("upper(who)", "APPTS\\APPTWHO");
  EXPECT_TRUE(std::filesystem::exists("APPTS/APPTWHO.ntx"));
  // Closing and using the table again makes SetIndex open the index through its own backslash
  // path, instead of going on with the one IndexOn left open.
  appt.Close();
  ASSERT_TRUE(appt.Use("APPTS\\APPT"));
  appt.indexes().SetIndex({"APPTS\\apptwho"});
  EXPECT_TRUE(appt.cursor().Seek(Value::Chars("ann")));
  EXPECT_EQ(appt.GetField("NOTES").text(), "call");
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos) << entry.path();
  }
}

// Runs in area 2 beside the contact table in area 1. The states are appended as NY, MA, CA, so MA
// is record 2 although it is second in key order as well; "ma" in lower case must find it.
TEST_F(WorkAreaTest, SeekOnTheStateTable) {
  rt_.work_areas().Select(2);
  DbfTable::Create("STATE.DBF", testing::ParseFieldList("STATE,C,2:NAME,C,20"), {});
  ASSERT_TRUE(area().Use("STATE"));
  for (const char* s : {"NY", "MA", "CA"}) area().changes().AppendRecordWith({{"STATE", Value::Chars(s)}});
  area().indexes().IndexOn(testing::kStateKey, "ST");
  EXPECT_TRUE(area().cursor().Seek(Value::Chars("ma")));
  EXPECT_EQ(area().recno(), 2u);
  EXPECT_EQ(area().alias(), "STATE");
  // The contact table's fields are still reachable through its alias.
  rt_.work_areas().area(1).Goto(4);
  // The state table in the selected area has a field called NAME too. In front of the arrow the
  // word is taken as the alias of area 1, and reading through it leaves area 2 selected.
  EXPECT_EQ(Eval("TRIM(NAME->LAST)").text(), "Adams");
  EXPECT_EQ(Eval("SELECT()").number(), 2);
}

// Walks the table both ways under combinations of order, SET DELETED and filter, with records 1
// and 5 deleted. Deleted records keep their index keys, so hiding them is up to the movement code:
// the same order 1 gives 4, 3, 5, 1, 2 with them shown and 4, 3, 2 with them hidden.
TEST_F(WorkAreaTest, SkipBothWaysPastHiddenRecords) {
  // The table is in shared use, so a record must be locked before it can be deleted.
  area().Goto(5);
  ASSERT_TRUE(area().changes().Lock());
  area().changes().Delete();
  area().Goto(1);
  ASSERT_TRUE(area().changes().Lock());
  area().changes().Delete();
  // Name order: 4 Adams, 3 Jones, 5 SMITH ANNA, 1 Smith John, 2 Smithers.
  // clang-format off
  struct Case {
    int order;
    bool hide_deleted;
    const char* filter;
    // Record numbers in the order a forward walk meets them; the backward walk must give exactly
    // the reverse. An empty list means that nothing is visible.
    std::vector<uint32_t> forward;
  } cases[] = {
      {0, false, "", {1, 2, 3, 4, 5}},
      {0, true, "", {2, 3, 4}},
      {1, false, "", {4, 3, 5, 1, 2}},
      {1, true, "", {4, 3, 2}},
      {1, false, "BSTATE = 'MA'", {3, 1}},
      {1, true, "BSTATE = 'MA'", {3}},
      {3, true, "UPPER(COMPANY) = 'ZZZ'", {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + " " + std::to_string(c.hide_deleted) + " " + c.filter);
    // Switch, filter and order are all set for each row, since they carry over from the row
    // before; an empty filter text removes the filter.
    rt_.switches().deleted = c.hide_deleted;
    area().cursor().SetFilter(c.filter);
    area().indexes().SetOrder(c.order);
    EXPECT_EQ(WalkForward(area()), c.forward);
    std::vector<uint32_t> backward(c.forward.rbegin(), c.forward.rend());
    EXPECT_EQ(WalkBackward(area()), backward);
    // With nothing visible there is no record to rest on, so both BOF and EOF hold, and the edge
    // checks below, which need a first and a last record, are skipped.
    if (c.forward.empty()) {
      area().GoTop();
      EXPECT_TRUE(area().eof());
      EXPECT_TRUE(area().cursor().bof());
      continue;
    }
    // Back past the first: stays on it with BOF; forward past the last: EOF.
    area().GoTop();
    // In record order with deleted records hidden the first visible record is 2. Going back from
    // it must not leave the pointer on the deleted record 1, which is what CurrentVisible checks.
    area().Skip(-1);
    EXPECT_TRUE(area().cursor().bof());
    EXPECT_EQ(area().recno(), c.forward.front());
    EXPECT_TRUE(area().cursor().CurrentVisible());
    // Any move forward clears BOF, even in the row with record 3 alone, where this step runs on to
    // end of file.
    area().Skip(1);
    EXPECT_FALSE(area().cursor().bof());
    area().cursor().GoBottom();
    area().Skip(1);
    EXPECT_TRUE(area().eof());
    // The end-of-file number comes from the record count, not from the visible records, so it is 6
    // in every row.
    EXPECT_EQ(area().recno(), 6u);
    // Going back from end of file lands on the last visible record, not simply on record 5.
    area().Skip(-1);
    EXPECT_EQ(area().recno(), c.forward.back());
    // Several at once.
    area().GoTop();
    // The count is in visible records: for 4, 3, 2 a skip of 2 from the top ends on 2. With one
    // visible record it becomes Skip(0), which stays put.
    area().Skip(static_cast<int64_t>(c.forward.size()) - 1);
    EXPECT_EQ(area().recno(), c.forward.back());
  }
}

// At end of file fields read as blanks of their full width and a memo as empty text, while TYPE
// still gives the field's type. A change there returns false instead of throwing, and a Goto
// beyond the last record ends up in the same place.
TEST_F(WorkAreaTest, EndOfFileReadsBlankFields) {
  area().cursor().GoBottom();
  area().Skip(1);
  EXPECT_TRUE(Eval("EOF()").logical());
  EXPECT_EQ(Eval("RECNO()").number(), 6);
  EXPECT_EQ(Eval("LASTREC()").number(), 5);
  EXPECT_EQ(Eval("LAST").text(), std::string(15, ' '));
  EXPECT_EQ(Eval("TYPE('COMMENTS')").text(), "M");
  EXPECT_EQ(Eval("COMMENTS").text(), "");
  EXPECT_FALSE(area().changes().Replace("LAST", Value::Chars("Nobody")));
  area().Goto(99);
  EXPECT_TRUE(area().eof());
}

// The filter text is compiled once but reads the variable while records are tested, so assigning
// TX in place of MA changes the next walk from 1, 3 to 5 without a new SetFilter. A text that does
// not compile is refused by SetFilter itself, not at the first move.
TEST_F(WorkAreaTest, FilterFollowsTheMemvarItNames) {
  rt_.memvars().DeclarePublic("DO_FILT") = Value::Chars("MA");
  area().indexes().SetOrder(0);
  area().cursor().SetFilter("BSTATE = m->do_filt");
  EXPECT_EQ(WalkForward(area()), (std::vector<uint32_t>{1, 3}));
  rt_.memvars().Assign("DO_FILT", Value::Chars("TX"));
  EXPECT_EQ(WalkForward(area()), (std::vector<uint32_t>{5}));
  area().cursor().SetFilter("");
  EXPECT_EQ(WalkForward(area()).size(), 5u);
  EXPECT_THROW(area().cursor().SetFilter("BSTATE = ("), RuntimeFault);
}

TEST_F(WorkAreaTest, LocateContinueAndCount) {
  area().indexes().SetOrder(0);
  // The = compares only as far as the right-hand text goes, so 'ACME' matches ACME CORP in records
  // 1, 3 and 5.
  EXPECT_TRUE(area().cursor().Locate("UPPER(COMPANY) = 'ACME'"));
  EXPECT_EQ(area().recno(), 1u);
  EXPECT_TRUE(area().cursor().Continue());
  EXPECT_EQ(area().recno(), 3u);
  EXPECT_TRUE(area().cursor().Continue());
  EXPECT_EQ(area().recno(), 5u);
  EXPECT_FALSE(area().cursor().Continue());
  EXPECT_TRUE(area().eof());
  EXPECT_FALSE(Eval("FOUND()").logical());

  // In index order, from the current record while a condition holds.
  area().indexes().SetOrder(1);
  area().GoTop();  // Adams, Jones, SMITH, Smith, Smithers
  // With a WHILE condition the search starts at the current record. Adams and Jones pass it, SMITH
  // is not below 'SMITH', so the scan stops on record 5 without having met a record from NY.
  EXPECT_FALSE(area().cursor().Locate("BSTATE = 'NY'", "UPPER(LAST) < 'SMITH'"));
  EXPECT_EQ(area().recno(), 5u);  // stopped where the WHILE failed
  EXPECT_FALSE(area().eof());
  area().GoTop();
  EXPECT_TRUE(area().cursor().Locate("BSTATE = 'MA'", "UPPER(LAST) < 'SMITHERS'"));
  EXPECT_EQ(area().recno(), 3u);
  // Goes on from Jones with the same condition: SMITH ANNA is in TX, so the next match is Smith
  // John, record 1.
  EXPECT_TRUE(area().cursor().Continue());
  EXPECT_EQ(area().recno(), 1u);

  // Without a WHILE the count starts from the top wherever the pointer stands, and leaves it at
  // end of file; the second count begins there and still finds both MA records.
  EXPECT_EQ(area().cursor().Count(), 5u);
  EXPECT_TRUE(area().eof());
  EXPECT_EQ(area().cursor().Count("BSTATE = 'MA'"), 2u);
  area().GoTop();
  area().Skip(1);
  // An empty first condition counts every record the WHILE lets through: from Jones on these are
  // 3, 5 and 1.
  EXPECT_EQ(area().cursor().Count("", "BSTATE <> 'NY'"), 3u);
  EXPECT_EQ(area().recno(), 2u);  // Smithers ends the WHILE
  // RECNO() in a condition is the record being looked at.
  EXPECT_EQ(area().cursor().Count("RECNO() > 3"), 2u);
  area().Goto(2);
  ASSERT_TRUE(area().changes().Lock());
  area().changes().Delete();
  // Record 2, deleted just above, now drops out of the count: 5 becomes 4.
  rt_.switches().deleted = true;
  EXPECT_EQ(area().cursor().Count(), 4u);

  Runtime fresh;
  // A runtime with no table in use must throw instead of counting zero records; likewise CONTINUE
  // in an area with neither a table nor a LOCATE before it.
  EXPECT_THROW(fresh.work_areas().current().cursor().Count(), RuntimeFault);
  WorkArea& other = rt_.work_areas().area(7);
  EXPECT_THROW(other.cursor().Continue(), RuntimeFault);
}

// Takes one table through append, REPLACE, field assignment, DELETE, RECALL, PACK and ZAP,
// comparing all indexes with the records along the way. CheckIndexes returns an empty string when
// they agree. The steps build on each other: later expectations count the record of Brown and the
// renaming of record 1.
TEST_F(WorkAreaTest, EveryIndexFollowsEveryChange) {
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
  AddContact(area(), {"Brown", "Bob", "E", "Delta", "D400", "OR"});
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
  area().Goto(1);
  ASSERT_TRUE(area().changes().Lock());
  // Changes a key field of the order in control; the next line changes the keys of the other two
  // indexes in one call, though neither is in control.
  ASSERT_TRUE(area().changes().Replace("LAST", Value::Chars("Aaron")));
  ASSERT_TRUE(area().changes().ReplaceFields({{"COMPANY", Value::Chars("Zulu")}, {"ACCT", Value::Chars("Z999")}}));
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
  // The old keys are gone, the new ones found.
  area().indexes().SetOrder(3);
  EXPECT_FALSE(area().cursor().Seek(Value::Chars("A100")));
  EXPECT_TRUE(area().cursor().Seek(Value::Chars("z999")));
  EXPECT_EQ(area().recno(), 1u);
  area().indexes().SetOrder(1);
  EXPECT_TRUE(area().cursor().Seek(Value::Chars("AARON")));
  // Field assignment through the evaluator's field access.
  FieldBinding b;
  // The binding is resolved by alias and field name once and then used for both writes. They go to
  // record 1, still under the lock taken above: the seeks in between did not release it.
  ASSERT_TRUE(rt_.field_access()->ResolveField("NAME", "last", &b));
  EXPECT_TRUE(rt_.field_access()->WriteField(b, Value::Chars("Young")));
  EXPECT_TRUE(area().cursor().Seek(Value::Chars("YOUNG")));
  EXPECT_FALSE(rt_.field_access()->WriteField(b, Value::Number(3)));  // wrong type: nothing changes
  EXPECT_EQ(Last(), "Young");
  // After a change SKIP moves from the record's new place.
  area().Skip(-1);
  EXPECT_EQ(Last(), "Smithers");

  area().Goto(3);
  ASSERT_TRUE(area().changes().Lock());
  area().changes().Delete();
  EXPECT_TRUE(Eval("DELETED()").logical());
  area().Goto(4);
  ASSERT_TRUE(area().changes().Lock());
  area().changes().Delete();
  area().changes().Recall();
  EXPECT_FALSE(area().cursor().deleted());
  EXPECT_EQ(CheckIndexes(rt_, area()), "");

  // PACK renumbers records, so it needs the table exclusively; refused, it leaves all six records.
  EXPECT_THROW(area().table_commands().Pack(), RuntimeFault);  // shared use
  EXPECT_EQ(area().LastRec(), 6u);
  area().Close();
  WorkArea::UseOptions exclusive;
  exclusive.exclusive = true;
  ASSERT_TRUE(area().Use("NAME", exclusive));
  // Closing the table closed its indexes as well. They must be open again before PACK, so that
  // they are brought in line with the renumbered records.
  area().indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
  area().table_commands().Pack();
  // Only Jones, record 3, was still marked; Adams had been recalled.
  EXPECT_EQ(area().LastRec(), 5u);
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
  EXPECT_FALSE(area().cursor().Seek(Value::Chars("JONES")));
  area().table_commands().Zap();
  EXPECT_EQ(area().LastRec(), 0u);
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
  EXPECT_TRUE(area().eof());
  EXPECT_TRUE(area().cursor().bof());
}

TEST_F(WorkAreaTest, AppendRecordWithRefusesWhatDoesNotFit) {
  EXPECT_THROW(area().changes().AppendRecordWith({{"NOSUCH", Value::Chars("x")}}), RuntimeFault);
  // LAST is acceptable and comes first, yet nothing may be appended when a later field fails: the
  // record count below must still be 5.
  EXPECT_THROW(area().changes().AppendRecordWith({{"LAST", Value::Chars("Ok")}, {"DATE", Value::Chars("x")}}),
               RuntimeFault);
  EXPECT_EQ(area().LastRec(), 5u);
  ASSERT_TRUE(area().changes().AppendBlank());
  EXPECT_EQ(area().recno(), 6u);
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
  area().indexes().SetOrder(1);
  // The blank record has a key in the index too, and blanks sort before letters.
  EXPECT_EQ(WalkForward(area()).front(), 6u);  // blank keys sort first
}

TEST_F(WorkAreaTest, UniqueIndexKeepsTheFirstRecordOfEachKey) {
  // The switch matters while the index is being made. It is turned off again at once, so the later
  // steps show that the index itself remembers being unique.
  rt_.switches().unique = true;
  area().indexes().IndexOn("upper(company)", "COMP_U");
  rt_.switches().unique = false;
  // IndexOn puts the new index in control, so no SetOrder is needed. Records 1, 3 and 5 share the
  // key ACME CORP and only 1, the first, is kept.
  EXPECT_EQ(WalkForward(area()), (std::vector<uint32_t>{1, 2, 4}));  // ACME CORP once
  area().indexes().SetIndex({"COMP_U"});  // reopening a unique index does not rebuild it as plain
  EXPECT_EQ(WalkForward(area()), (std::vector<uint32_t>{1, 2, 4}));
  // Record 6 repeats the key BURNS INC and stays out of the index, though it is in the table;
  // record 7 with OMEGA is new and takes its place before ZETA.
  AddContact(area(), {"New", "One", "", "Burns Inc", "", ""});
  EXPECT_EQ(WalkForward(area()), (std::vector<uint32_t>{1, 2, 4}));
  AddContact(area(), {"New", "Two", "", "Omega", "", ""});
  EXPECT_EQ(WalkForward(area()), (std::vector<uint32_t>{1, 2, 7, 4}));
}

TEST_F(WorkAreaTest, IndexFunctionsAndOrders) {
  // INDEXKEY(0) asks for the order in control, so it changes with SetOrder and is empty in record
  // order; a number beyond the open indexes gives empty text. SetOrder is stricter and throws for
  // such a number.
  EXPECT_EQ(Eval("INDEXKEY(0)").text(), testing::kNameKey);
  EXPECT_EQ(Eval("INDEXKEY(2)").text(), testing::kCompanyKey);
  EXPECT_EQ(Eval("INDEXKEY(3)").text(), testing::kAcctKey);
  EXPECT_EQ(Eval("INDEXKEY(4)").text(), "");
  EXPECT_EQ(Eval("INDEXORD()").number(), 1);
  EXPECT_EQ(Eval("INDEXEXT()").text(), ".ntx");
  area().indexes().SetOrder(3);
  EXPECT_EQ(Eval("INDEXKEY(0)").text(), testing::kAcctKey);
  area().indexes().SetOrder(0);
  EXPECT_EQ(Eval("INDEXKEY(0)").text(), "");
  EXPECT_EQ(WalkForward(area()), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_THROW(area().indexes().SetOrder(4), RuntimeFault);
  EXPECT_THROW(area().cursor().Seek(Value::Chars("x")), RuntimeFault);  // record order
  area().indexes().SetOrder(1);
  EXPECT_THROW(area().cursor().Seek(Value::Number(1)), RuntimeFault);  // character keys
  EXPECT_THROW(area().indexes().SetIndex({"NOSUCH"}), RuntimeFault);
  EXPECT_THROW(area().indexes().IndexOn("upper(last", "BAD"), RuntimeFault);
  EXPECT_THROW(area().indexes().IndexOn("DATE = DATE", "BAD"), RuntimeFault);  // a logical key
}

TEST_F(WorkAreaTest, AreasAliasesAndFields) {
  WorkAreas& wa = rt_.work_areas();
  EXPECT_EQ(Eval("ALIAS()").text(), "NAME");
  EXPECT_TRUE(Eval("USED()").logical());
  EXPECT_EQ(Eval("FCOUNT()").number(), 28);
  EXPECT_EQ(Eval("FIELDNAME(27)").text(), "COMMENTS");
  EXPECT_EQ(Eval("FIELDNAME(29)").text(), "");
  rt_.memvars().DeclarePublic("N") = Value::NewArray(28);
  // Shorter than the field list on purpose: AFIELDS fills the three elements there are and still
  // returns 28.
  rt_.memvars().DeclarePublic("T") = Value::NewArray(3);
  EXPECT_EQ(Eval("AFIELDS(N, T)").number(), 28);
  EXPECT_EQ(Eval("N[8]").text(), "LAST");
  EXPECT_EQ(Eval("T[3]").text(), "C");

  // Selects a free area instead of a given number; area 1 is in use, so this is 2.
  wa.Select(0);
  EXPECT_EQ(wa.current_number(), 2);
  EXPECT_FALSE(Eval("USED()").logical());
  EXPECT_EQ(Eval("ALIAS()").text(), "");
  // A table already open can be used again in another area under an alias of its own. Aliases are
  // kept in upper case and found in any case.
  EXPECT_TRUE(area().Use("NAME.DBF", Alias("again")));
  EXPECT_EQ(Eval("ALIAS()").text(), "AGAIN");
  EXPECT_EQ(Eval("SELECT('name')").number(), 1);
  EXPECT_THROW(wa.area(3).Use("NAME", Alias("AGAIN")), RuntimeFault);  // alias taken
  wa.Select("name");
  EXPECT_EQ(wa.current_number(), 1);
  EXPECT_THROW(wa.Select("nothing"), RuntimeFault);
  EXPECT_THROW(wa.Select(WorkAreas::kMaxAreas + 1), RuntimeFault);
  wa.Select(WorkAreas::kMaxAreas);
  wa.Select(1);

  // A compiled text follows the selection.
  auto last = Expression::Compile(rt_, "LAST");
  area().Goto(4);
  // Moves area 2 without selecting it, so the next evaluation must still read Adams from area 1.
  wa.area(2).Goto(2);
  EXPECT_EQ(last->Evaluate(rt_).text().substr(0, 5), "Adams");
  wa.Select(2);
  EXPECT_EQ(last->Evaluate(rt_).text().substr(0, 8), "Smithers");
  wa.current().Close();
  rt_.memvars().DeclarePublic("LAST") = Value::Chars("memvar");
  EXPECT_EQ(last->Evaluate(rt_).text(), "memvar");

  wa.CloseDatabases();
  EXPECT_EQ(wa.current_number(), 1);
  EXPECT_FALSE(wa.area(1).used());
  EXPECT_EQ(Eval("RECNO()").number(), 0);
}

TEST_F(WorkAreaTest, MemoFieldsReadAsMemoText) {
  area().Goto(2);
  ASSERT_TRUE(area().changes().Lock());
  ASSERT_TRUE(area().changes().Replace("COMMENTS", Value::Memo("line one\r\nline two")));
  // Leaves the record and comes back before reading, so the text must be reachable from the stored
  // record; its line break gives MLCOUNT two lines.
  area().GoTop();
  area().Goto(2);
  EXPECT_EQ(Eval("COMMENTS").text(), "line one\r\nline two");
  EXPECT_EQ(Eval("MLCOUNT(COMMENTS, 79)").number(), 2);
  EXPECT_EQ(Eval("TYPE('COMMENTS')").text(), "M");
}

TEST_F(WorkAreaTest, ExclusiveUseRefusedWithNetErr) {
  WorkAreas& wa = rt_.work_areas();
  wa.Select(2);
  WorkArea::UseOptions exclusive;
  exclusive.exclusive = true;
  exclusive.alias = "MINE";
  // A refusal because of another user is an ordinary result: Use returns false, NETERR is set and
  // the area stays empty. The next successful Use clears the flag. A missing file is an error and
  // throws, leaving NETERR false.
  EXPECT_FALSE(area().Use("NAME", exclusive));  // area 1 holds it shared
  EXPECT_TRUE(Eval("NETERR()").logical());
  EXPECT_FALSE(area().used());
  EXPECT_TRUE(area().Use("NAME", Alias("SHARED2")));
  EXPECT_FALSE(Eval("NETERR()").logical());
  EXPECT_THROW(wa.area(3).Use("MISSING"), RuntimeFault);  // not NETERR: the retry dialog
  EXPECT_FALSE(wa.neterr());
}

TEST_F(WorkAreaTest, AppendRefusedWhileAnotherAppendHangsSetsNetErr) {
  // Another user stuck in the middle of an append holds the append lock.
  int fd = ::open("NAME.DBF", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Stands in for the other user within this process. That works because the lock belongs to this
  // open of the file; plain fcntl record locks held by one process do not conflict with each
  // other.
  ASSERT_TRUE(TryLockRange(fd, LockLayout::kAppendByte, 1, LockMode::kExclusive));
  EXPECT_FALSE(area().changes().AppendBlank());
  EXPECT_TRUE(Eval("NETERR()").logical());
  EXPECT_EQ(area().LastRec(), 5u);
  EXPECT_EQ(CheckIndexes(rt_, area()), "");  // the new keys were taken out again
  ::close(fd);
  // Closing the descriptor released the lock, so the same append now succeeds and clears NETERR.
  EXPECT_TRUE(area().changes().AppendBlank());
  EXPECT_FALSE(Eval("NETERR()").logical());
}

// Two areas with the same table in one process must lock against each other as two users would, so
// locks have to belong to the open, not to the process.
TEST_F(WorkAreaTest, RecordLocksBetweenTwoOpens) {
  WorkAreas& wa = rt_.work_areas();
  wa.area(2).Use("NAME", Alias("OTHER"));
  wa.area(2).indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
  area().Goto(3);
  EXPECT_TRUE(Eval("LOCK()").logical());
  EXPECT_EQ(Eval("TYPE('LOCK()')").text(), "L");
  wa.area(2).Goto(3);
  EXPECT_FALSE(wa.area(2).changes().Lock());
  wa.area(2).Goto(4);
  EXPECT_TRUE(wa.area(2).changes().Lock());
  // Releases area 1's lock on record 3, which area 2 can then take.
  area().changes().Unlock();
  wa.area(2).Goto(3);
  EXPECT_TRUE(wa.area(2).changes().Lock());
  // Covers all areas: without it record 3 would still be held by area 2 and the next lock would
  // fail.
  wa.UnlockAll();
  EXPECT_TRUE(area().changes().Lock());
  // The new record of an append is left locked for the appender.
  ASSERT_TRUE(wa.area(2).changes().AppendBlank());
  area().Goto(6);
  EXPECT_FALSE(area().changes().Lock());
  // Each open sees the other's appends and index entries.
  area().indexes().SetOrder(3);
  // Area 2 stands on record 6, which its own append already locked; locking it again succeeds.
  ASSERT_TRUE(wa.area(2).changes().Lock());
  wa.area(2).changes().Replace("ACCT", Value::Chars("Q777"));
  EXPECT_TRUE(area().cursor().Seek(Value::Chars("Q7")));
  EXPECT_EQ(area().recno(), 6u);
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
}

// Chains the commands, each using the file made before: a filtered copy, a structure table, an
// empty table created from that, and an append into it. CreateFrom leaves the new table in use in
// area 2.
TEST_F(WorkAreaTest, WholeTableCommands) {
  area().Goto(4);
  ASSERT_TRUE(area().changes().Lock());
  ASSERT_TRUE(area().changes().Replace("COMMENTS", Value::Memo("memo of Adams")));
  // Records 1 and 3 are from MA, and 4 is added by number so that the record with the memo is
  // copied.
  EXPECT_EQ(area().table_commands().CopyTo("MA_ONLY", "BSTATE = 'MA' .OR. RECNO() = 4"), 3u);
  area().table_commands().CopyStructureExtended("STRU");
  WorkAreas& wa = rt_.work_areas();
  wa.Select(2);
  ASSERT_TRUE(area().table_commands().CreateFrom("EMPTY", "STRU"));
  EXPECT_EQ(area().record().FieldCount(), 28);
  EXPECT_EQ(area().LastRec(), 0u);
  area().indexes().IndexOn(testing::kNameKey, "EMPTYN");
  // The condition is tested on the source's records: of Smith, Jones and Adams it drops Jones. The
  // index made just before must receive the two new keys, and the memo text has to come through
  // both copies.
  AppendResult r = area().table_commands().AppendFrom("MA_ONLY", "UPPER(LAST) <> 'JONES'");
  EXPECT_EQ(r.appended, 2u);
  EXPECT_EQ(area().LastRec(), 2u);
  EXPECT_EQ(CheckIndexes(rt_, area()), "");
  EXPECT_TRUE(area().cursor().Seek(Value::Chars("ADAMS")));
  EXPECT_EQ(Eval("COMMENTS").text(), "memo of Adams");
  EXPECT_EQ(wa.FreeArea(), 3);  // the source's area was given back
}

TEST(WorkAreaAppendFromTest, AFailurePartWayLeavesTheIndexesHoldingEveryRecord) {
  TempCwd cwd;
  Runtime rt;
  testing::CreateContactTable();
  WorkArea& a = rt.work_areas().current();
  ASSERT_TRUE(a.Use("NAME"));
  for (int i = 1; i <= 700; ++i) AddContact(a, {std::string("L").append(std::to_string(i)), "", "", "", "", "NY"});
  a.table_commands().CopyTo("SOURCE");
  // The table is closed, created afresh and indexed while empty, so every key checked at the end
  // comes from the append.
  a.Close();
  testing::CreateContactTable();
  ASSERT_TRUE(a.Use("NAME"));
  testing::IndexContacts(a);
  // The records go in batches of some hundreds; the condition fails on a
  // record after the first batch went in.
  EXPECT_THROW(a.table_commands().AppendFrom("SOURCE", "RECNO() < 690 .OR. NO_SUCH_VARIABLE"), RuntimeFault);
  // Batches already written stay in the table. The limits only say that some went in and that the
  // failing record did not, so they do not depend on the exact batch size.
  ASSERT_GT(a.LastRec(), 0u);
  ASSERT_LT(a.LastRec(), 690u);
  EXPECT_EQ(testing::CheckIndexes(rt, a), "");
}

TEST(WorkAreaScanTest, ScansAcrossBatchBoundaries) {
  TempCwd cwd;
  Runtime rt;
  testing::CreateContactTable();
  WorkArea& a = rt.work_areas().current();
  ASSERT_TRUE(a.Use("NAME"));
  // 700 records are more than one batch of a scan. Every seventh is from MA, which makes 100
  // matches at 7, 14 and so on up to 700, and a record lost or seen twice at a boundary shows up
  // at once.
  for (int i = 1; i <= 700; ++i)
    AddContact(a, {std::string("L").append(std::to_string(i)), "", "", "", "", i % 7 ? "NY" : "MA"});
  a.indexes().SetOrder(0);
  EXPECT_EQ(a.cursor().Count("BSTATE = 'MA'"), 100u);
  std::vector<uint32_t> found;
  for (bool f = a.cursor().Locate("BSTATE = 'MA'"); f; f = a.cursor().Continue()) found.push_back(a.recno());
  ASSERT_EQ(found.size(), 100u);
  for (size_t k = 0; k < found.size(); ++k) EXPECT_EQ(found[k], 7 * (k + 1));
  a.Goto(5);
  a.Skip(690);
  EXPECT_EQ(a.recno(), 695u);
  EXPECT_EQ(a.GetField("LAST").text().substr(0, 4), "L695");
  // 695 - 694 lands exactly on record 1. BOF would need a step beyond it, so it must stay false.
  a.Skip(-694);
  EXPECT_EQ(a.recno(), 1u);
  EXPECT_FALSE(a.cursor().bof());
}

TEST_F(WorkAreaTest, GotoThenSkipInIndexOrder) {
  area().indexes().SetOrder(2);  // 3 acme/Jones, 5 ACME/SMITH ANNA, 1 Acme/Smith John, 2 Burns, 4 Zeta
  area().Goto(5);
  // Goto moves by record number, so the skip must first find that record's place in the order:
  // from 5 the next is 1, and two back from 2 is 5.
  area().Skip(1);
  EXPECT_EQ(area().recno(), 1u);
  area().Goto(2);
  area().Skip(-2);
  EXPECT_EQ(area().recno(), 5u);
  // A record hidden by the filter can still be gone to, and skipped from.
  area().cursor().SetFilter("RECNO() <> 1");
  // The filter limits SKIP but not GOTO. From the hidden record 1 the skips go to its visible
  // neighbours in the company order, 2 forward and 5 back.
  area().Goto(1);
  EXPECT_EQ(area().recno(), 1u);
  area().Skip(1);
  EXPECT_EQ(area().recno(), 2u);
  area().Goto(1);
  area().Skip(-1);
  EXPECT_EQ(area().recno(), 5u);
}

}  // namespace
}  // namespace hal
