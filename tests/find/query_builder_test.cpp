// QUERY over a real contact table, driven by keys on the headless screen:
// building terms of every form, the length limit, Count, What and Edit.
#include "find/query_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "find/query_condition.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/contact_desk.h"

namespace hal {
namespace {

using testing::ContactDesk;

// Positions in the builder's field list: the pseudo-field, then DESX.
constexpr int kDeleted = 1;
// Counted from 1, as Pick takes them: Pick(9) presses Down eight times. A change in the order of
// DESX moves these numbers.
constexpr int kLastName = 9;
constexpr int kCompany = 11;
constexpr int kBusCity = 15;
constexpr int kHomeCity = 23;
constexpr int kComments = 28;
constexpr int kSetupDate = 29;

// Tests queue keys first and then call Start, which runs the builder until it needs a key that is
// not there. More keys and Go carry the same run on; a test is over once Q has ended it.
class QueryBuilderTest : public ::testing::Test {
 protected:
  // The records are chosen for the counts below: Boston in two spellings, one deleted record, one
  // empty city, and company names holding quotes, an apostrophe and brackets.
  QueryBuilderTest() {
    desk.Add({{"LAST", "Smith"}, {"BCITY", "Boston"}, {"HCITY", "Boston"}, {"COMPANY", "Say \"Hi\" Inc"}});
    desk.Add({{"LAST", "Jones"}, {"BCITY", "BOSTON"}, {"COMPANY", "O'Hara's [East]"}});
    desk.Add({{"LAST", "Brown"}, {"BCITY", "Austin"}, {"COMPANY", "AT&T"}}, /*deleted=*/true);
    desk.Add({{"LAST", "Adams"}, {"BCITY", ""}, {"COMPANY", "Acme"}});
    desk.contacts().GoTop();
  }

  ScreenHarness& keys() { return desk.harness; }
  // Relies on the highlight starting on the first line of a list, so n is reached with n - 1 Downs
  // and Pick(1) is Enter alone.
  void Pick(int n) {
    for (int i = 1; i < n; ++i) keys().Key("Down");
    keys().Key("Enter");
  }
  // The lists come from the program's own memory variables, so the positions above refer to the
  // real field list. The variable returned is set only when BuildQuery ends, so it says nothing
  // before finished() is true.
  void Start() {
    keys().Start([&] {
      QueryBuilderArgs args{*desk.rt.memvars().Find("FLDSX"), *desk.rt.memvars().Find("DESX"),
                            *desk.rt.memvars().Find("TYPX"), "Quit to Main Menu"};
      returned = BuildQuery(desk.rt, args);
    });
  }
  void Go() { keys().Continue(); }
  bool Shows(std::string_view text) { return keys().Shows(text); }
  // Reads the stored variable and not the builder's result, so a query can be checked while the
  // builder is still open.
  std::string Query() { return desk.Var("QUERY_EXP"); }

  // "Build a new query", field `field`, operator `op`, typed value `value`.
  void BuildTyped(int field, int op, std::string_view value) {
    // Stops right after the value. The caller still has to answer what follows: the question about
    // case where it is asked, then the list whose first line is DONE.
    keys().Type("B");
    Pick(field);
    Pick(op);
    keys().Type("T").Type(value).Key("Enter");
  }

  ContactDesk desk;
  std::string returned;
};

// UPPER on both sides makes Boston and BOSTON equal, hence 2 matches. The 4 records counted
// include the deleted one.
TEST_F(QueryBuilderTest, TypedCityIgnoringCaseCountsBothSpellings) {
  BuildTyped(kBusCity, 1, "boston");
  keys().Type("Y");     // ignore case
  keys().Key("Enter");  // DONE
  keys().Type("W");     // What is current query
  Start();
  EXPECT_EQ(Query(), "(UPPER(BCITY)=UPPER(\"boston\"))");
  EXPECT_TRUE(Shows("Current QUERY")) << keys().Screen();
  EXPECT_TRUE(Shows("(UPPER(BCITY)=UPPER(\"boston\"))")) << keys().Screen();
  // Esc closes the message with the query; only then does C reach the menu.
  keys().Key("Esc").Type("C");
  Go();
  EXPECT_TRUE(Shows("2 matches found")) << keys().Screen();
  EXPECT_TRUE(Shows("4 records counted")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  Go();
  ASSERT_TRUE(keys().finished());
  EXPECT_EQ(returned, Query());
}

// Choosing to build a new query does not clear the old one by itself; leaving at the field list
// keeps it.
TEST_F(QueryBuilderTest, EscAtTheFieldListKeepsTheOldQuery) {
  SetCurrentQuery(desk.rt, "(LAST=\"Smith\")");
  keys().Type("B").Key("Esc").Type("Q");
  Start();
  ASSERT_TRUE(keys().finished());
  EXPECT_EQ(Query(), "(LAST=\"Smith\")");
}

// Operators 1 and 2 turn into EMPTY() tests, which compare no text, so there is no case to ask
// about. Operator 3 keeps its comparison with an empty text and does ask.
TEST_F(QueryBuilderTest, EmptyValueTestsForEmptyWithoutAskingAboutCase) {
  struct Case {
    int op;
    const char* query;
    bool asks_case;
  } cases[] = {{1, "(EMPTY(BCITY))", false}, {2, "(!EMPTY(BCITY))", false}, {3, "(BCITY<\"\")", true}};
  for (const Case& c : cases) {
    BuildTyped(kBusCity, c.op, "");
    keys().Key("Enter");  // "Test for empty (null)"
    if (c.asks_case) keys().Type("N");
    keys().Key("Enter");  // DONE: had the case been asked, this would answer it
    keys().Type("Q");
    Start();
    ASSERT_TRUE(keys().finished()) << keys().Screen();
    EXPECT_EQ(Query(), c.query);
  }
}

TEST_F(QueryBuilderTest, BlankValueCanTestForSpaces) {
  BuildTyped(kBusCity, 10, "");     // Starts With
  // Right moves from the test for empty to the second choice, the test for spaces.
  keys().Keys({"Right", "Enter"});  // "Test for space(s)"
  // Ctrl-Y clears the number already in the entry, so that the 4 stands alone.
  keys().Key("Ctrl-Y").Type("4").Key("Enter");
  keys().Key("Enter");  // DONE
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  // The 4 is used twice, as the length compared and as the number of spaces, the second time with
  // a leading blank.
  EXPECT_EQ(Query(), "(left(BCITY,4)=SPACE( 4))");
}

// A semicolon separates alternatives: "ost" finds Boston and BOSTON, "aus" finds Austin, 3 in all
// with case ignored. A single text needs no function and becomes a $ test; with case kept, "ost"
// finds Boston alone.
TEST_F(QueryBuilderTest, ContainsWithAndWithoutSemicolon) {
  BuildTyped(kBusCity, 7, "ost;aus");
  keys().Type("Y").Key("Enter");
  keys().Type("C");
  Start();
  EXPECT_EQ(Query(), "SFQ_CNTAIN(UPPER(BCITY),UPPER(\"ost;aus\"))");
  EXPECT_TRUE(Shows("3 matches found")) << keys().Screen();
  keys().Key("Esc");
  BuildTyped(kBusCity, 7, "ost");
  keys().Type("N").Key("Enter").Type("C");
  Go();
  EXPECT_EQ(Query(), "(\"ost\"$BCITY)");
  EXPECT_TRUE(Shows("1 matches found")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  Go();
  EXPECT_TRUE(keys().finished());
}

// Jones, Brown and Adams do not contain "Smi"; the second term then drops Brown, who is deleted,
// and leaves 2.
TEST_F(QueryBuilderTest, DoesNotContainFirstAndDeletedFalseJoinedWithAnd) {
  BuildTyped(kLastName, 8, "Smi");
  keys().Type("N");
  Pick(2);  // AND
  Pick(kDeleted);
  Pick(2);              // False/No
  keys().Key("Enter");  // DONE
  keys().Type("C");
  Start();
  EXPECT_EQ(Query(), "!(\"Smi\"$LAST).AND.(!DELETED())");
  EXPECT_TRUE(Shows("2 matches found")) << keys().Screen();  // Jones, Adams
  keys().Key("Esc").Type("Q");
  Go();
}

// A query already exists, so the connective comes before the field. It is put between the old text
// and the new term, without brackets around the whole.
TEST_F(QueryBuilderTest, AddToCurrentQueryAsksTheConnectiveFirst) {
  SetCurrentQuery(desk.rt, "(LAST=\"Smith\")");
  keys().Type("A");
  Pick(3);  // OR
  Pick(kLastName);
  Pick(1);
  keys().Type("T").Type("Jones").Key("Enter").Type("N").Key("Enter");
  // DONE in that first list ends the addition before a field is asked for, so the query keeps the
  // two terms it has.
  keys().Type("A").Key("Enter");  // DONE at once: nothing added
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Query(), "(LAST=\"Smith\").OR.(LAST=\"Jones\")");
}

// Had one of the first four keys opened a list or an entry, the keys after it would have gone
// there and Q would not have ended the run.
TEST_F(QueryBuilderTest, ChoicesThatNeedAQueryDoNothingWithoutOne) {
  keys().Type("C").Type("V").Type("S").Type("A").Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Query(), "");
  EXPECT_FALSE(desk.rt.work_areas().current().alias().empty());
}

// The old query is 209 characters long. The new term .AND.(LAST="Jones") adds 19, and the 228 are
// over the limit. The old text must survive whole, not cut and not with part of a term attached.
TEST_F(QueryBuilderTest, ATermPastTheLengthLimitIsDropped) {
  const std::string long_query = "(LAST=\"" + std::string(200, 'x') + "\")";
  SetCurrentQuery(desk.rt, long_query);
  keys().Type("A");
  Pick(2);
  Pick(kLastName);
  Pick(1);
  keys().Type("T").Type("Jones").Key("Enter").Type("N");
  Start();
  EXPECT_TRUE(Shows("QUERY HAS REACHED LENGTH LIMIT")) << keys().Screen();
  keys().Key("Esc");    // the message
  keys().Key("Enter");  // DONE
  keys().Type("Q");
  Go();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Query(), long_query);
}

// Each company needs its own choice of delimiters, and each must find exactly its own record, the
// deleted one with AT&T included. The check that the condition fits shows that the quoted text
// still parses.
TEST_F(QueryBuilderTest, PickedValuesMatchExactlyThatValueWhateverItHolds) {
  // Company order: Acme, AT&T, O'Hara's [East], Say "Hi" Inc.
  for (int row = 1; row <= 4; ++row) {
    keys().Type("B");
    Pick(kCompany);
    Pick(1);
    keys().Type("S");  // select from the database
    for (int i = 1; i < row; ++i) keys().Key("Down");
    keys().Key("Enter");
    keys().Type("N").Key("Enter").Type("C");
    Start();
    EXPECT_TRUE(Shows("1 matches found")) << Query() << "\n" << keys().Screen();
    keys().Key("Esc").Type("Q");
    Go();
    ASSERT_TRUE(keys().finished());
    EXPECT_TRUE(ConditionFitsTable(desk.rt, Query())) << Query();
  }
  // Still the query of the last round, row 4: the value holds double quotes, so it is enclosed in
  // single ones.
  EXPECT_EQ(Query(), "(COMPANY='Say \"Hi\" Inc')");
}

// The value holds a double quote, an apostrophe and a closing bracket, so no one pair of
// delimiters can enclose it. It is cut at the double quote into a, the quote itself and b'c]d,
// each enclosed by a delimiter it does not hold, and joined again with +.
TEST_F(QueryBuilderTest, TypedValuesHoldingEveryDelimiterStayData) {
  desk.Add({{"LAST", "Quote"}, {"COMPANY", "a\"b'c]d"}});
  BuildTyped(kCompany, 1, "a\"b'c]d");
  keys().Type("N").Key("Enter").Type("C");
  Start();
  EXPECT_EQ(Query(), "(COMPANY=(\"a\"+'\"'+\"b'c]d\"))");
  EXPECT_TRUE(Shows("1 matches found")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  Go();
}

// The length compared comes from the other field: for Bosworth and Bos it is 3, and the first
// three letters of Bosworth equal Bos.
TEST_F(QueryBuilderTest, StartsWithAnotherFieldUsesItsContent) {
  desk.Add({{"LAST", "Bos"}, {"BCITY", "Bosworth"}, {"HCITY", "Bos"}});
  keys().Type("B");
  Pick(kBusCity);
  Pick(10);
  keys().Type("C");     // compare to another field
  Pick(kHomeCity - 1);  // the character fields, without the pseudo-field
  keys().Type("N").Key("Enter").Type("C");
  Start();
  EXPECT_EQ(Query(), "(left(BCITY,len(trim(HCITY)))=trim(HCITY))");
  // Smith (Boston/Boston) and Bos (Bosworth/Bos); an empty home city
  // compares nothing and matches too.
  EXPECT_TRUE(Shows("matches found")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  Go();
}

// A year typed as 26 is stored as 2026, and a picked date of 1960 keeps its 19. The query text
// carries four digits, so it does not depend on how a two-digit year is read later. Dates have no
// case question: DONE follows the value directly.
TEST_F(QueryBuilderTest, DatesTypedAndPickedKeepTheirCentury) {
  keys().Type("B");
  Pick(kSetupDate);
  Pick(1);
  keys().Type("T").Type("070426");  // the full field ends the entry
  keys().Key("Enter");
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Query(), "(DATE=CTOD(\"07/04/2026\"))");

  desk.contacts().Goto(4);  // Adams, first in name order
  ASSERT_TRUE(desk.contacts().changes().Replace("DATE", Value::Date(DayNumber(1960, 7, 4))));
  keys().Type("B");
  Pick(kSetupDate);
  Pick(1);
  // Enter takes the first line of the value list.
  keys().Type("S").Key("Enter");
  keys().Key("Enter").Type("C");
  Start();
  EXPECT_EQ(Query(), "(DATE=CTOD(\"07/04/1960\"))");
  EXPECT_TRUE(Shows("1 matches found")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  Go();
}

TEST_F(QueryBuilderTest, MemoTests) {
  keys().Type("B");
  Pick(kComments);
  Pick(3);  // Is Not Empty: no value asked
  Pick(3);  // OR
  Pick(kComments);
  Pick(1);  // Contains
  keys().Type("Pine;Elm").Key("Enter");
  keys().Key("Enter");
  keys().Type("Q");
  Start();
  ASSERT_TRUE(keys().finished()) << keys().Screen();
  EXPECT_EQ(Query(), "(!EMPTY(COMMENTS)).OR.SFQ_CNTAIN(COMMENTS,\"Pine;Elm\")");
}

// Built without the fixture, so the table has no records. The count must still end with its
// message and return to the menu.
TEST(QueryBuilder, CountOnAnEmptyTable) {
  ContactDesk desk;
  SetCurrentQuery(desk.rt, "(LAST=\"Smith\")");
  desk.harness.Type("C");
  desk.harness.Start([&] { BuildQuery(desk.rt, {}); });
  EXPECT_NE(desk.harness.Screen().find("0 matches found"), std::string::npos) << desk.harness.Screen();
  desk.harness.Key("Esc").Type("Q");
  desk.harness.Continue();
  EXPECT_TRUE(desk.harness.finished());
}

TEST_F(QueryBuilderTest, CountInterruptedByEsc) {
  SetCurrentQuery(desk.rt, "(LAST=\"Smith\")");
  // Esc is queued behind C, so the count finds it waiting as it runs. The later Esc only closes
  // the message.
  keys().Type("C").Key("Esc");
  Start();
  EXPECT_TRUE(Shows("User aborted process")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  Go();
  EXPECT_TRUE(keys().finished());
}

TEST_F(QueryBuilderTest, AFaultWhileCountingEndsTheCountNotTheProgram) {
  // Fits (it calls a program function) but gives a text at run time.
  SetCurrentQuery(desk.rt, "TAKEOUT(LAST,\",\",1)");
  keys().Type("C");
  Start();
  EXPECT_TRUE(Shows("The query cannot be evaluated:")) << keys().Screen();
  keys().Key("Esc").Type("Q");
  Go();
  EXPECT_TRUE(keys().finished());
}

// The refused texts cover a wrong result type, an unknown name and broken syntax. A refused text
// is not stored: the query stays as it was, here empty.
TEST_F(QueryBuilderTest, EditAcceptsOnlyAConditionThatFits) {
  struct Case {
    const char* typed;
    const char* query;
    bool refused;
  } cases[] = {
      {"(LAST=\"Jones\")", "(LAST=\"Jones\")", false},
      {"LAST", "", true},        // type C
      {"(NOSUCH=1)", "", true},  // undefined
      {"(LAST=", "", true},      // syntax
      {"_WILDCARD(\"J*\",LAST)", "_WILDCARD(\"J*\",LAST)", false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the entry starts blank and the typed text is the whole query.
    SetCurrentQuery(desk.rt, "");
    keys().Type("E").Type(c.typed).Key("Enter").Type("Y");
    Start();
    if (c.refused) {
      EXPECT_TRUE(Shows("That query doesn't seem to match this database")) << c.typed;
      EXPECT_TRUE(Shows("Or an invalid expression has been used")) << c.typed;
      keys().Key("Esc");
    }
    keys().Type("Q");
    Go();
    ASSERT_TRUE(keys().finished()) << c.typed << "\n" << keys().Screen();
    EXPECT_EQ(Query(), c.query) << c.typed;
    // Insert and exact comparison must be on after the builder has ended, whether the text was
    // accepted or refused.
    EXPECT_TRUE(desk.rt.switches().insert);
    EXPECT_TRUE(desk.rt.switches().exact);
  }
}

// The count walks the table and finds Adams at record 4, so being on record 2 afterwards shows
// that the position was put back and not just left alone. The text on row 24 checks that what the
// builder covered returns; the blank row 5 checks that nothing it drew remains.
TEST_F(QueryBuilderTest, QuitGivesBackTheAreaOrderRecordAndScreen) {
  desk.contacts().Goto(2);
  const int order = desk.contacts().indexes().order();
  desk.rt.console().Say(24, 0, "underneath");
  SetCurrentQuery(desk.rt, "(LAST=\"Adams\")");
  keys().Type("C");
  Start();
  keys().Key("Esc").Type("Q");
  Go();
  ASSERT_TRUE(keys().finished());
  EXPECT_EQ(desk.contacts().recno(), 2u);
  EXPECT_EQ(desk.contacts().indexes().order(), order);
  EXPECT_EQ(keys().TrimmedLine(24), "underneath");
  EXPECT_EQ(keys().TrimmedLine(5), "");
}

}  // namespace
}  // namespace hal
