// The query builder's model: values written as literals that read back as
// exactly the value, the text of every term form, joining terms under the
// length limit, SFQ_CNTAIN, the one check that a condition fits a table and
// the guarded evaluation.
#include "find/query_terms.h"

#include <gtest/gtest.h>

#include <string>

#include "find/query_condition.h"
#include "find/query_functions.h"
#include "find/query_literal.h"
#include "runtime/core/date.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "tests/support/contact_desk.h"

namespace hal {
namespace {

// The literal is evaluated instead of compared with a fixed spelling, so any choice of delimiters
// passes as long as the value survives. T is public because AT&T contains &T: if the macro were
// expanded, the text read back would differ.
TEST(QueryLiteral, EveryTextReadsBackAsItself) {
  Runtime rt;
  rt.memvars().DeclarePublic("T") = Value::Chars("\"+X+\"");  // what "&T" would bring in as a macro
  for (const std::string text :
       {"", "boston", "Say \"Hi\" Inc", "O'Hara", "O'Hara \"Pat\"", "a\"b'c]d", "[x]\"'", "\"\"\"", "AT&T", ")+(.T."}) {
    const std::string literal = TextLiteral(text);
    const Value v = EvaluateText(rt, literal);
    // The type is checked first and stops the test, because text() only makes sense on a text
    // value.
    ASSERT_TRUE(v.is_text()) << literal;
    EXPECT_EQ(v.text(), text) << literal;
  }
}

// The fixed clock keeps the result independent of the day the test runs. The three days span more
// than a hundred years, so no reading of two-digit years could bring all of them back.
TEST(QueryLiteral, DatesKeepTheirCentury) {
  Runtime rt;
  rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 0));
  for (const int32_t day : {DayNumber(1960, 7, 4), DayNumber(2049, 12, 31), DayNumber(1901, 1, 1)}) {
    const std::string literal = DateLiteral(day);
    const Value v = EvaluateText(rt, literal);
    ASSERT_TRUE(v.is_date()) << literal;
    EXPECT_EQ(v.day(), day) << literal;
  }
  EXPECT_EQ(DateLiteral(DayNumber(1960, 7, 4)), "CTOD(\"07/04/1960\")");
  // Day 0 is the empty date, and it too must survive being written and read.
  EXPECT_EQ(EvaluateText(rt, DateLiteral(0)).day(), 0);
}

// A number with width 8 and 2 decimals is normally padded on the left. The padding goes, but the
// decimals stay, so -3.5 becomes -3.50.
TEST(QueryLiteral, NumbersWithoutBlanks) {
  EXPECT_EQ(NumberLiteral(Value::Number(12)), "12");
  EXPECT_EQ(NumberLiteral(Value::Number(-3.5, 8, 2)), "-3.50");
}

// The first five members are the arguments of BuildTerm in order. The last is the expected text,
// which also names the row when a check fails.
struct TermCase {
  const char* field;
  const char* type;
  const char* op;
  TermValue value;
  bool ignore_case;
  const char* term;
};

// Trailing blanks are cut before the length is taken, so "Smi  " compares 3 letters, not 5. A
// value with both kinds of quote moves to brackets. The operator "!" gives the same text as "$",
// because the negation is only added when the term is joined. For empty tests and logical fields
// the value alone decides the text, and the operator does not show in it.
TEST(QueryTerms, EveryTermForm) {
  const TermCase cases[] = {
      {"BCITY", "C", "=", TextValue("boston  "), true, "(UPPER(BCITY)=UPPER(\"boston\"))"},
      {"BCITY", "C", "<", TextValue("M"), false, "(BCITY<\"M\")"},
      {"BCITY", "C", "=", EmptyTest("BCITY", false), false, "(EMPTY(BCITY))"},
      {"BCITY", "C", "<>", EmptyTest("BCITY", true), false, "(!EMPTY(BCITY))"},
      {"BCITY", "C", "$", TextValue("ost"), false, "(\"ost\"$BCITY)"},
      {"BCITY", "C", "$", TextValue("ost;aco"), true, "SFQ_CNTAIN(UPPER(BCITY),UPPER(\"ost;aco\"))"},
      {"BCITY", "C", "!", TextValue("ost"), false, "(\"ost\"$BCITY)"},
      {"LAST", "C", "*", TextValue("SM?TH*"), false, "(_WILDCARD(\"SM?TH*\",LAST))"},
      {"LAST", "C", "S", TextValue("Smi  "), false, "(left(LAST,3)=\"Smi\")"},
      {"LAST", "C", "S", TextValue("O'Ha\"r"), false, "(left(LAST,6)=[O'Ha\"r])"},
      {"BCITY", "C", "S", SpacesValue(3), false, "(left(BCITY,3)=SPACE( 3))"},
      {"BCITY", "C", "=", SpacesValue(12), false, "(BCITY=SPACE(12))"},
      {"BCITY", "C", "S", OtherFieldValue("HCITY"), false, "(left(BCITY,len(trim(HCITY)))=trim(HCITY))"},
      {"BCITY", "C", "S", OtherFieldValue("HCITY"), true, "(left(UPPER(BCITY),len(trim(HCITY)))=UPPER(trim(HCITY)))"},
      {"BCITY", "C", "=", OtherFieldValue("HCITY"), false, "(BCITY=HCITY)"},
      {"AMOUNT", "N", ">=", NumberValue(Value::Number(12.5, 8, 2)), false, "(AMOUNT>=12.50)"},
      {"DATE", "D", "<", DateValue(DayNumber(1960, 7, 4)), false, "(DATE<CTOD(\"07/04/1960\"))"},
      {"DELETED()", "L", "#", LogicalValue("DELETED()", true), false, "(!DELETED())"},
      {"DONE", "L", "=", LogicalValue("DONE", false), false, "(DONE)"},
      {"COMMENTS", "M", "$", TextValue("Alder;Pine"), false, "SFQ_CNTAIN(COMMENTS,\"Alder;Pine\")"},
      {"COMMENTS", "M", "$", EmptyTest("COMMENTS", false), false, "(EMPTY(COMMENTS))"},
      {"COMMENTS", "M", "N", EmptyTest("COMMENTS", true), false, "(!EMPTY(COMMENTS))"},
  };
  for (const TermCase& c : cases) {
    EXPECT_EQ(BuildTerm(c.field, c.type, c.op, c.value, c.ignore_case), c.term) << c.term;
  }
}

// Ignoring case only helps where letters are compared. Empty and space tests have none to fold,
// and memo text is excluded by its field type.
TEST(QueryTerms, TheCaseQuestionIsForCharacterValuesOnly) {
  EXPECT_TRUE(AsksAboutCase("C", TextValue("x")));
  EXPECT_TRUE(AsksAboutCase("C", OtherFieldValue("HCITY")));
  EXPECT_FALSE(AsksAboutCase("C", EmptyTest("BCITY", false)));
  EXPECT_FALSE(AsksAboutCase("C", SpacesValue(2)));
  EXPECT_FALSE(AsksAboutCase("M", TextValue("x")));
  EXPECT_FALSE(AsksAboutCase("N", NumberValue(Value::Number(1))));
}

// The order matters as much as the number, since the builder's lists are picked by position. An
// unknown type gives an empty list, not a fault.
TEST(QueryTerms, OperatorsByType) {
  EXPECT_EQ(OperatorsForType("C").size(), 10u);
  EXPECT_EQ(OperatorsForType("N").size(), 6u);
  EXPECT_EQ(OperatorsForType("D").back().shown, ">=  (Greater Than or Equal To)");
  EXPECT_EQ(OperatorsForType("L").front().shown, "T   True/Yes");
  EXPECT_EQ(OperatorsForType("M").size(), 3u);
  EXPECT_TRUE(OperatorsForType("X").empty());
}

// The first term comes with an empty connective. For "!" the sign goes between the connective and
// the term, so it negates that one term and not what stands before it.
TEST(QueryTerms, JoiningNegatesDoesNotContainAndKeepsTheLimit) {
  std::string query;
  ASSERT_TRUE(AppendTerm(&query, "", "!", "(\"x\"$LAST)"));
  EXPECT_EQ(query, "!(\"x\"$LAST)");
  ASSERT_TRUE(AppendTerm(&query, ".OR.", "!", "(\"y\"$LAST)"));
  EXPECT_EQ(query, "!(\"x\"$LAST).OR.!(\"y\"$LAST)");
  ASSERT_TRUE(AppendTerm(&query, ".AND.", "=", "(DONE)"));
  EXPECT_EQ(query, "!(\"x\"$LAST).OR.!(\"y\"$LAST).AND.(DONE)");

  // Six characters are left: .AND. takes 5 and y takes 1, so the query lands exactly on the limit
  // and is accepted. The next try must fail and leave the string untouched, not half extended.
  std::string full(kMaxQueryLength - 6, 'x');
  EXPECT_TRUE(AppendTerm(&full, ".AND.", "=", "y"));
  EXPECT_EQ(full.size(), kMaxQueryLength);
  const std::string before = full;
  EXPECT_FALSE(AppendTerm(&full, ".OR.", "=", "(A)"));
  EXPECT_EQ(full, before);
}

// An empty piece ends the list, so in "Alder;;Pine" the search stops before Pine. An empty list
// has an empty first piece and therefore finds nothing.
TEST(ContainsAnyPiece, PiecesUpToTheFirstEmptyOne) {
  EXPECT_TRUE(ContainsAnyPiece("Pine Street", "Alder;Pine;Elm"));
  EXPECT_FALSE(ContainsAnyPiece("Pine Street", "Alder;Elm"));
  EXPECT_FALSE(ContainsAnyPiece("Pine Street", "Alder;;Pine"));
  EXPECT_FALSE(ContainsAnyPiece("Pine Street", ""));
  EXPECT_TRUE(ContainsAnyPiece("Pine Street", "Street"));
}

// One record is enough, but the table must stand on it, because the conditions read its fields.
class ConditionTest : public ::testing::Test {
 protected:
  ConditionTest() {
    desk.Add({{"LAST", "Smith"}, {"BCITY", "Boston"}});
    desk.contacts().GoTop();
  }
  testing::ContactDesk desk;
};

// A condition fits when its type is logical or when it cannot be told without running a program
// function, which shows as UI. Other types, undefined names, broken syntax and empty text are
// turned away.
TEST_F(ConditionTest, FitsWhenLogicalOrCallingTheProgramsFunctions) {
  EXPECT_TRUE(ConditionFitsTable(desk.rt, "(UPPER(BCITY)=\"BOSTON\")"));
  EXPECT_TRUE(ConditionFitsTable(desk.rt, "SFQ_CNTAIN(BCITY,\"a;b\")"));
  EXPECT_EQ(TypeOfText(desk.rt, "SFQ_CNTAIN(BCITY,\"a;b\")"), "UI");
  EXPECT_FALSE(ConditionFitsTable(desk.rt, "BCITY"));            // C
  EXPECT_FALSE(ConditionFitsTable(desk.rt, "LEN(BCITY)"));       // N
  EXPECT_FALSE(ConditionFitsTable(desk.rt, "(NOFIELD=\"X\")"));  // U
  EXPECT_FALSE(ConditionFitsTable(desk.rt, "(BCITY=\"X\""));     // UE
  EXPECT_FALSE(ConditionFitsTable(desk.rt, ""));
}

// A blank condition means no restriction, so it matches and does not count as failed.
TEST_F(ConditionTest, GuardedEvaluationTurnsFaultsIntoAVerdict) {
  GuardedCondition match(desk.rt, "(BCITY=\"Boston\")");
  EXPECT_EQ(match.Test(), ConditionVerdict::kMatch);
  GuardedCondition none(desk.rt, "   ");
  EXPECT_EQ(none.Test(), ConditionVerdict::kMatch);
  EXPECT_FALSE(none.failed());

  // These fail for different reasons: a text result, a division by zero beside a comparison of
  // text with a number, broken syntax and an unknown name. All must end as a verdict with a
  // message and not as an exception that leaves Test.
  for (const char* text : {"TAKEOUT(LAST,\",\",1)", "(VAL(LAST)/0>1).OR.(LAST=1)", "(BCITY=", "NOFIELD"}) {
    GuardedCondition bad(desk.rt, text);
    EXPECT_EQ(bad.Test(), ConditionVerdict::kFault) << text;
    EXPECT_TRUE(bad.failed()) << text;
    EXPECT_FALSE(bad.fault().empty()) << text;
    // A second call must give the same verdict, so a loop over records cannot mistake a broken
    // condition for a plain mismatch.
    EXPECT_EQ(bad.Test(), ConditionVerdict::kFault) << text;
  }
}

}  // namespace
}  // namespace hal
