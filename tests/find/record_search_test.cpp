// SEARCHME over a real contact table: field searches with each kind of
// operator and the comparison rules without exact comparison, Continue,
// Deleted Records, memo searches, an interrupted scan, and typed values
// that look like expression text staying plain data.
#include "find/record_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_commands.h"
#include "app/record_commands.h"
#include "find/memo_field_names.h"
#include "find/search_condition.h"
#include "find/search_fields.h"
#include "find/search_memory.h"
#include "runtime/lang/memvar_store.h"
#include "tests/support/contact_desk.h"

namespace hal {
namespace {

using testing::ContactDesk;

// Positions in DESX (1-based) of the fields the tests search.
constexpr int kLastName = 8;
constexpr int kBusCity = 14;
constexpr int kBusPhone = 17;
constexpr int kSetupDate = 28;

class SearchTest : public ::testing::Test {
 protected:
  // Adds the contacts as records 1 to 5 and marks Jones and Brown deleted. The memo goes to the
  // current record, so ReplaceFields has to run straight after Smithson is added and before GoTop
  // moves away. Smithson is then the one contact with COMMENTS filled.
  SearchTest() {
    smith = desk.Add({{"LAST", "Smith"}, {"BCITY", "Austin"}, {"BPHONE", "(512) 555-1234"}});
    jones = desk.Add({{"LAST", "Jones"}, {"BCITY", "Waco"}}, /*deleted=*/true);
    brown = desk.Add({{"LAST", "Brown"}, {"BCITY", "Austin"}}, /*deleted=*/true);
    adams = desk.Add({{"LAST", "Adams"}, {"BCITY", "Dallas"}});
    smithson = desk.Add({{"LAST", "Smithson"}, {"BCITY", "Bastrop"}});
    EXPECT_TRUE(desk.contacts().changes().ReplaceFields({{"COMMENTS", Value::Memo("Call Back on Monday")}}));
    desk.contacts().GoTop();  // last-name order: Adams, Brown, Jones, Smith, Smithson
  }

  ScreenHarness& keys() { return desk.harness; }
  void Down(int n) {
    for (int i = 0; i < n; ++i) keys().Key("Down");
  }
  // Menu entry n (1-based) of a light-bar menu or pick list.
  void Pick(int n) {
    // The bar starts on entry 1, so entry n takes n - 1 presses: Pick(1) sends Enter alone,
    // Pick(14) sends thirteen Downs first.
    Down(n - 1);
    keys().Key("Enter");
  }
  // "Field Contents Match", field `field` of DESX, operator `op`, value `value`.
  void FieldSearch(int field, int op, std::string_view value) {
    // These keys are only queued here, so their order must follow the prompts exactly: main menu,
    // field list, operator list, then the value. A search that asked one question more or less
    // would take them for the wrong prompt.
    Pick(1);
    Pick(field);
    Pick(op);
    keys().Type(value).Key("Enter");
  }

  // Runs SEARCHME(FLDSX, TYPX, LENX, DESX) with the keys queued, answering
  // each wait left (a message box, or a menu shown again) with Esc; returns
  // the texts of the boxes seen.
  std::string Search(bool with_arguments = true) {
    // Each message found on a waiting screen is added with a closing "|". An empty result
    // therefore means that the search ended without showing one of the five listed messages.
    std::string seen;
    keys().Start([&] {
      if (with_arguments) {
        auto var = [&](const char* name) { return *desk.rt.memvars().Find(name); };
        SearchForRecord(desk.rt, memory, SearchFieldsFromArrays(var("FLDSX"), var("TYPX"), var("LENX"), var("DESX")));
      } else {
        SearchForRecord(desk.rt, memory);
      }
    });
    // Three waits is the limit, so a search that keeps prompting fails the expectation below with
    // its screen printed instead of looping forever. The longest case here needs two: the memo
    // message, then the menu shown again.
    for (int waits = 0; !keys().finished() && waits < 3; ++waits) {
      for (std::string_view message : {kNoMoreMatches, kNoMatch, kUserAborted, kUseMemoSearch, kNoMemoFields}) {
        if (keys().Screen().find(message) != std::string::npos) seen += std::string(message) + "|";
      }
      keys().Key("Esc");
      keys().Continue();
    }
    EXPECT_TRUE(keys().finished()) << keys().Screen();
    keys().Stop();
    return seen;
  }

  // Continue.. on the question, the first prompt.
  std::string Continue() {
    // Relies on an earlier search having landed on a match, since only then does the next one open
    // with the Continue question instead of the menu.
    keys().Key("Enter");
    return Search();
  }

  // The variable must already exist, because the result of Find is dereferenced directly. A test
  // that may reach this before a search has set it declares it first.
  bool Found() { return desk.rt.memvars().Find("LF_CONT_")->logical(); }
  uint32_t Here() { return desk.contacts().recno(); }

  ContactDesk desk;
  SearchMemory memory;

 public:
  // The contacts' record numbers; public so the case tables can name them.
  uint32_t smith = 0, jones = 0, brown = 0, adams = 0, smithson = 0;
};

TEST_F(SearchTest, ContainsLandsOnTheFirstMatchAndContinueStepsToTheNext) {
  // "ust" occurs in Austin, so Brown and Smith match. Brown comes first in last-name order
  // although it was added later, and its deleted mark does not keep it from being found.
  FieldSearch(kBusCity, 7, "ust");
  EXPECT_EQ(Search(), "");
  EXPECT_EQ(Here(), brown);
  EXPECT_TRUE(Found());
  EXPECT_EQ(desk.Var("LK_FLD_"), "BCITY");
  EXPECT_EQ(desk.Var("LK_LOOKR_"), "UST");

  EXPECT_EQ(Continue(), "");
  EXPECT_EQ(Here(), smith);
  EXPECT_TRUE(Found());

  // After Smith only Smithson in Bastrop is left, which does not contain "ust". The scan runs off
  // the end and has to restore the position.
  EXPECT_EQ(Continue(), std::string(kNoMoreMatches) + "|");
  EXPECT_EQ(Here(), smith) << "back on the record Continue started from";
  EXPECT_FALSE(Found());
}

TEST_F(SearchTest, CharacterOperatorsCompareWithoutExactComparison) {
  struct Case {
    const char* what;
    int field;
    int op;
    const char* value;
    // A pointer to member is resolved against the running fixture with this->*c.lands. The test
    // body is a class derived from SearchTest, and there &SearchTest::smith compiles only because
    // the member is public.
    uint32_t SearchTest::*lands;  // nullptr: nothing found
  };
  // The expected records follow last-name order. For ">= c", Adams and Brown sort below C, so
  // Jones is first. For "# a", Adams begins with A and counts as equal, so Brown is first. For ">
  // smith", both Smith and Smithson begin with the value and count as equal, which leaves nothing
  // greater.
  const std::vector<Case> cases = {
      {"= is the whole field, either case", kLastName, 1, "smith", &SearchTest::smith},
      {"= with a shorter value than the field's start", kLastName, 1, "smit", nullptr},
      {">= finds the first name from the value on", kLastName, 4, "c", &SearchTest::jones},
      {"# skips the names that begin with the value", kLastName, 6, "a", &SearchTest::brown},
      {"> is false for a field that begins with the value", kLastName, 2, "smith", nullptr},
      {"S with five letters", kLastName, 8, "smith", &SearchTest::smith},
      {"S with more than five letters never matches", kLastName, 8, "smiths", nullptr},
      {"phone = without its literals", kBusPhone, 1, "5125551234", nullptr},
      {"phone = with its literals", kBusPhone, 1, "(512) 555-1234", &SearchTest::smith},
      {"phone S with its literals", kBusPhone, 8, "(512", &SearchTest::smith},
      {"phone $ finds a digit group", kBusPhone, 7, "555", &SearchTest::smith},
      {"a value that reads as expression text is data", kLastName, 7, "\" .OR. .T. .OR. \"", nullptr},
      {"a macro sign is data", kBusCity, 7, "&LK_FLD_", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same state. Without clearing LF_CONT_, a match in the previous
    // case would bring up the Continue question, and it would swallow the first queued key.
    desk.contacts().Goto(adams);
    desk.rt.memvars().Assign("LF_CONT_", Value::Logical(false));
    FieldSearch(c.field, c.op, c.value);
    const std::string seen = Search();
    if (c.lands == nullptr) {
      EXPECT_EQ(seen, std::string(kNoMatch) + "|");
      EXPECT_EQ(Here(), adams) << "back on the record the search started from";
      EXPECT_FALSE(Found());
    } else {
      EXPECT_EQ(seen, "");
      EXPECT_EQ(Here(), this->*c.lands);
      EXPECT_TRUE(Found());
    }
  }
}

TEST_F(SearchTest, DeletedRecordsWithContinueStepThroughTheMarkedOnes) {
  // Entry 4 needs no field or value. Brown and Jones are the two marked contacts, met in last-name
  // order, so the third search finds nothing and stays on Jones.
  Pick(4);
  EXPECT_EQ(Search(), "");
  EXPECT_EQ(Here(), brown);
  EXPECT_EQ(Continue(), "");
  EXPECT_EQ(Here(), jones);
  EXPECT_EQ(Continue(), std::string(kNoMoreMatches) + "|");
  EXPECT_EQ(Here(), jones);
  EXPECT_FALSE(Found());
}

TEST_F(SearchTest, EndBeginningAndNeverMind) {
  desk.contacts().Goto(brown);
  // Declared here because no search has run yet, and false so that the first search opens with its
  // menu.
  desk.rt.memvars().DeclarePublic("LF_CONT_") = Value::Logical(false);
  Pick(6);  // Never Mind
  EXPECT_EQ(Search(), "");
  EXPECT_EQ(Here(), brown);

  // Entry 2 goes to the last record in index order and entry 3 to the first. Neither counts as a
  // match, so LF_CONT_ stays false and the next search shows the menu again.
  Pick(2);
  EXPECT_EQ(Search(), "");
  EXPECT_EQ(Here(), smithson);
  EXPECT_FALSE(Found());

  Pick(3);
  EXPECT_EQ(Search(), "");
  EXPECT_EQ(Here(), adams);
}

TEST_F(SearchTest, EscDuringTheScanGoesBackAndSaysSo) {
  desk.contacts().Goto(jones);
  // No city contains "zzz", so the scan cannot stop on a match before it sees the Esc. The message
  // must be the abort one, not the one for no match.
  FieldSearch(kBusCity, 7, "zzz");
  keys().Key("Esc");  // waiting when the scan polls the keyboard
  EXPECT_EQ(Search(), std::string(kUserAborted) + "|");
  EXPECT_EQ(Here(), jones);
  EXPECT_FALSE(Found());
}

TEST_F(SearchTest, DateFieldsAreOfferedSixOperatorsAndMemoFieldsSendToMemoSearch) {
  Pick(1);
  Pick(kSetupDate);
  // Started by hand instead of through Search(), which would answer the operator menu with Esc
  // before its lines could be checked.
  keys().Start([&] {
    auto var = [&](const char* name) { return *desk.rt.memvars().Find(name); };
    SearchForRecord(desk.rt, memory, SearchFieldsFromArrays(var("FLDSX"), var("TYPX"), var("LENX"), var("DESX")));
  });
  const std::string screen = keys().Screen();
  EXPECT_NE(screen.find("#  is not equal to"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("$  contains"), std::string::npos);
  EXPECT_EQ(screen.find("Q  Quit this"), std::string::npos);
  keys().Key("Esc");
  keys().Continue();
  EXPECT_TRUE(keys().finished());
  keys().Stop();

  Pick(1);
  Pick(27);  // Comments, a memo: the message, then the menu again
  EXPECT_EQ(Search(), std::string(kUseMemoSearch) + "|");
}

TEST_F(SearchTest, MemoContainsRespectsCaseAndEmptyTests) {
  struct Case {
    const char* what;
    int test;
    const char* text;
    uint32_t SearchTest::*lands;
  };
  const std::vector<Case> cases = {
      {"contains, same case", 1, "Back", &SearchTest::smithson},
      {"contains, other case", 1, "back", nullptr},
      {"is empty", 2, nullptr, &SearchTest::adams},
      {"is not empty", 3, nullptr, &SearchTest::smithson},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting on Jones shows that a new search begins at the top: "is empty" lands on Adams,
    // which comes before Jones in the order.
    desk.contacts().Goto(jones);
    desk.rt.memvars().Assign("LF_CONT_", Value::Logical(false));
    Pick(5);
    Pick(c.test);
    // Only the "contains" test asks for a text. Typing one for the other two would leave stray
    // keys for the next case.
    if (c.text != nullptr) keys().Type(c.text).Key("Enter");
    const std::string seen = Search();
    if (c.lands == nullptr) {
      EXPECT_EQ(seen, std::string(kNoMatch) + "|");
      EXPECT_EQ(Here(), jones);
    } else {
      EXPECT_EQ(seen, "");
      EXPECT_EQ(Here(), this->*c.lands);
    }
  }
}

TEST_F(SearchTest, WithoutArgumentsTheFieldNamesAreListed) {
  Pick(1);
  keys().Start([&] { SearchForRecord(desk.rt, memory); });
  // The field's own name is listed, not the description "Code-1", because descriptions come only
  // with the array arguments.
  EXPECT_NE(keys().Screen().find("CODE1"), std::string::npos);
  EXPECT_EQ(keys().Screen().find("Code-1"), std::string::npos);
  keys().Key("Esc");
  keys().Continue();
  keys().Stop();
}

TEST(CollectMemoFieldNamesTest, CollectsMemoNamesUpToTheShorterOfListAndTable) {
  SearchFields fields;
  fields.names = {"A", "NOTES", "B", "MORE"};
  fields.types = {"C", "M", "N", "M"};
  fields.widths = {1, 10, 3, 10};
  std::vector<std::string> memos;
  // The last argument is the table's field count. With 4 both memos are in range, with 3 the scan
  // ends before MORE, and with 40 it must stop at the end of the four-entry lists.
  EXPECT_EQ(CollectMemoFieldNames(memos, fields, 4), 2);
  EXPECT_EQ(memos, (std::vector<std::string>{"NOTES", "MORE"}));
  memos.clear();
  EXPECT_EQ(CollectMemoFieldNames(memos, fields, 3), 1);
  memos.clear();
  EXPECT_EQ(CollectMemoFieldNames(memos, fields, 40), 2) << "a table wider than the lists";
}

TEST(SearchCommandTest, TheProgramBindsSearch) {
  RecordCommands commands;
  BindProgramCommands(commands);
  // Checks only that an action is bound; it is not run, so the test needs no table.
  EXPECT_TRUE(static_cast<bool>(commands.at(6).action));
}

}  // namespace
}  // namespace hal
