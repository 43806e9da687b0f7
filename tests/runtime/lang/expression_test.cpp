/*
 * Compiles and evaluates expression texts against two small in-memory tables and compares the
 * outcome with expected strings, types and faults. Most tests go through Eval and render the
 * result with Show, so that type, decimals and blank padding are checked in one comparison. Check
 * turns an unexpected fault into a failure of that one case, while Fault demands a fault and hands
 * back its kind and description. Each test gets a fresh fixture, but within a test the switches,
 * variables, selected area and call counters carry over from step to step, so the order of
 * statements matters. Where TypeOfText is tested, the counters show whether it ran a program
 * function.
 */
#include "runtime/lang/expression.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/lang/expression_cache.h"
#include "runtime/runtime.h"
#include "tests/support/fake_fields.h"

namespace hal {
namespace {

using testing::FakeFields;

// "C:text", "N:3.50" (with the value's decimals), "D:20260315", "L:T", ...
std::string Show(const Value& v) {
  switch (v.type()) {
    case Type::kCharacter: return "C:" + v.text();
    case Type::kMemo: return "M:" + v.text();
    case Type::kNumber: {
      char buf[64];
      // The precision comes from the value itself, so 10/4 must arrive as 2.5 with two decimals to
      // show "N:2.50". A right number with the wrong decimals fails the comparison.
      std::snprintf(buf, sizeof buf, "N:%.*f", v.decimals(), v.number());
      return buf;
    }
    // Day number 0 stands for the blank date and is caught before any calendar formatting.
    case Type::kDate: return v.day() == 0 ? "D:blank" : "D:" + DateToSortable(v.day());
    case Type::kLogical: return v.logical() ? "L:T" : "L:F";
    // Only the length is shown; a test that cares about the elements has to index them.
    case Type::kArray: return "A:" + std::to_string(v.array().size());
    case Type::kNil: return "NIL";
    case Type::kUnset: return "U";
  }
  return "?";
}

std::string Text(const Value& v) { return v.is_text() ? v.text() : std::string(); }

// A run time with a contact-like table in area 1, a to-do table in area 2,
// the real built-ins, stand-ins for the table functions (DELETED, RECNO),
// and the program's own functions that built texts use, counting their
// calls. Today is 06/01/26.
struct Case {
  const char* text;
  const char* expected;  // Show() of the result
};

// Holds the run time and the tables its texts read. The registered functions capture this fixture
// by pointer to reach the tables and counters.
class ExpressionTest : public ::testing::Test {
 protected:
  ExpressionTest() {
    // A fixed clock keeps results independent of the day on which the tests run.
    rt_.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 6, 1), 0));
    // The run time reads fields through this pointer, so a later Go or Select on fields_ changes
    // what the next evaluation sees.
    rt_.set_field_access(&fields_);
    // The widths matter to the expected strings: LNAME pads "Smithson" to 15 characters, and
    // ACCT's width of 6 is why str(ACCT) gives two blanks before 1042.
    contacts_ = fields_.AddArea("NAME", {{"LNAME", 'C', 15},
                                         {"FIRST", 'C', 10},
                                         {"BCITY", 'C', 20},
                                         {"ACCT", 'N', 6},
                                         {"BALANCE", 'N', 8, 2},
                                         {"CHANGED", 'D', 8},
                                         {"ACTIVE", 'L', 1},
                                         {"NOTES", 'M', 10}});
    fields_.AddRecord(contacts_, {Value::Chars("Smithson"), Value::Chars("Anna"), Value::Chars("Boston"),
                                  Value::Number(1042), Value::Number(12.5, 8, 2), Value::Date(DayNumber(2026, 3, 15)),
                                  Value::Logical(true), Value::Memo("Alder and Pine")});
    // The second record holds the zero number, blank date and false logical. With two records in
    // the table, going to record 3 means end of file.
    fields_.AddRecord(contacts_, {Value::Chars("Jones"), Value::Chars("Bob"), Value::Chars("Salem"), Value::Number(7),
                                  Value::Number(0, 8, 2), Value::BlankDate(), Value::Logical(false), Value::Memo("")});
    todo_ = fields_.AddArea("TODO", {{"CATEGORY", 'C', 10}, {"DOBY", 'D', 8}, {"PRIORITY", 'N', 2}});
    fields_.AddRecord(todo_, {Value::Chars("Home"), Value::Date(DayNumber(2026, 4, 1)), Value::Number(3)});
    // Go moves the record pointer of an area without selecting that area: plain names such as
    // LNAME still resolve in the contacts table after the second call.
    fields_.Go(contacts_, 1);
    fields_.Go(todo_, 1);

    auto builtin = [&](const char* name, int min_args, int max_args, NativeFunction fn) {
      rt_.functions().Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args});
    };
    builtin("DELETED", 0, 0, [this](Runtime&, std::span<Value>) { return Value::Logical(fields_.deleted()); });
    builtin("RECNO", 0, 0, [this](Runtime&, std::span<Value>) {
      return Value::Number(static_cast<double>(fields_.recno(fields_.current_area())));
    });
    // Returns its own running count, so the value tells how often it has been called so far.
    builtin("COUNTER", 0, 0, [this](Runtime&, std::span<Value>) { return Value::Number(++counter_calls_); });

    // Registers with kind kProgram, for which TypeOfText answers "UI" instead of running the call.
    // The maximum of -1 sets no upper limit on arguments; the texts below pass one or two.
    auto program = [&](const char* name, NativeFunction fn) {
      rt_.functions().Register(FunctionInfo{name, std::move(fn), FunctionKind::kProgram, 0, -1});
    };
    // True when any piece of a semicolon-separated list occurs in the first argument. With
    // "Elm;Pine" and a memo of "Alder and Pine", "Elm" is not found, start moves to 4, and "Pine"
    // is the last piece and matches.
    program("SFQ_CNTAIN", [this](Runtime&, std::span<Value> a) {
      ++program_calls_;
      std::string list = Text(a[1]);
      size_t start = 0;
      // The bound includes list.size() because a trailing ';' leaves start exactly there; substr
      // accepts that position and yields an empty piece.
      while (start <= list.size()) {
        size_t end = list.find(';', start);
        std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty piece would be found in every text and make the answer true, so it ends the
        // scan instead. Pieces after a doubled ';' are therefore not looked at.
        if (piece.empty()) break;
        if (Text(a[0]).find(piece) != std::string::npos) return Value::Logical(true);
        if (end == std::string::npos) break;
        start = end + 1;
      }
      return Value::Logical(false);
    });
    program("_WILDCARD", [this](Runtime&, std::span<Value> a) {
      ++program_calls_;
      // Enough of a matcher for the texts below: "?" one byte, "*" the rest.
      std::string p = Text(a[0]), t = Text(a[1]);
      // "Smi?hson*" against the padded LNAME: "Smi" matches, "?" accepts the "t", "hson" matches,
      // and "*" at index 8 answers true whatever blanks follow.
      for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '*') return Value::Logical(true);
        // The length test comes first so that t[i] is not read once the pattern is longer than the
        // text.
        if (i >= t.size() || (p[i] != '?' && p[i] != t[i])) return Value::Logical(false);
      }
      // Without a "*" both must have the same length, so the trailing blanks of a padded field
      // count.
      return Value::Logical(p.size() == t.size());
    });
    // These only record that they ran; tests compare program_calls_ to prove that typing a text
    // left them alone.
    for (const char* name : {"SFLB_PARSE", "IS_IT_TAG", "HELPBROW", "DTOW"}) {
      program(name, [this](Runtime&, std::span<Value>) {
        ++program_calls_;
        return Value::Logical(true);
      });
    }
  }

  // Compiles and evaluates in one step, so a fault may come from either; syntax faults are raised
  // by Compile, before anything is evaluated.
  Value Eval(const std::string& text) { return Expression::Compile(rt_, text)->Evaluate(rt_); }

  // Evaluates and returns the fault's kind and description; fails the test
  // when no fault is raised.
  std::pair<FaultKind, std::string> Fault(const std::string& text) {
    try {
      Value v = Eval(text);
      // ADD_FAILURE does not return, so control goes on to the placeholder result below. The test
      // has failed by then, even where the caller expects kOther.
      ADD_FAILURE() << text << " gave " << Show(v) << " instead of a fault";
    } catch (const RuntimeFault& f) {
      return {f.kind(), f.description()};
    }
    return {FaultKind::kOther, ""};
  }

  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      // Catching inside the loop lets the remaining cases run after one of them faults.
      try {
        EXPECT_EQ(Show(Eval(c.text)), c.expected);
      } catch (const RuntimeFault& f) {
        ADD_FAILURE() << "fault: " << f.description();
      }
    }
  }

  Runtime rt_;
  FakeFields fields_;
  // The handles AddArea returned, which Go and Select take to name an area.
  int contacts_ = 0;
  int todo_ = 0;
  // Raised by each function registered through the constructor's program helper. Functions a test
  // registers itself do not count here unless their text calls one of those.
  int program_calls_ = 0;
  int counter_calls_ = 0;
};

// The callers wrap the vector in an extra pair of parentheses, because the preprocessor would
// otherwise split the braced list at its commas.
#define RUN_CASES(cases) Check(cases)

TEST_F(ExpressionTest, LiteralsAndPrecedence) {
  // The decimals follow the operation. A sum keeps the larger count (1.5+2.25 gives two) and a
  // product adds them (1.5*1.5 gives 2.25). A quotient gets at least the two of the decimals
  // switch, more if an operand has more (1.234/2 gives 0.617), and none when it comes out whole
  // (10/5).
  RUN_CASES((std::vector<Case>{
      {"1.50", "N:1.50"},
      {".5", "N:0.5"},
      {"2+3*4", "N:14"},
      {"(2+3)*4", "N:20"},
      {"2^3*2", "N:16"},
      {"2**3", "N:8"},
      {"2^3^2", "N:64"},  // left to right
      {"-2^2", "N:4"},    // unary minus binds tighter than ^
      {"10-4-3", "N:3"},
      {"7%3", "N:1"},
      {"-7+ +2", "N:-5"},
      {"1.5+2.25", "N:3.75"},
      {"1.5*1.5", "N:2.25"},
      {"10/4", "N:2.50"},
      {"10/5", "N:2"},
      {"1/3", "N:0.33"},
      {"1.234/2", "N:0.617"},
      {"1+2=3", "L:T"},
      {"1<2.AND.2<1", "L:F"},
      {".T..OR..F..AND..F.", "L:T"},  // .AND. before .OR.
      {"!.T..OR..T.", "L:T"},         // .NOT. before .OR.
      {".NOT. 1=2", "L:T"},           // comparison before .NOT.
      {"!(1=1)", "L:F"},
      {".y.", "L:T"},
      {".n.", "L:F"},
      {"'single'+\"double\"+[square]", "C:singledoublesquare"},
      {"[it's]", "C:it's"},
      {"\"ab  \"-\"cd\"", "C:abcd  "},
      {"1 = 1 .and. 2 # 3", "L:T"},
      {"3 != 3", "L:F"},
      {"3 <> 4", "L:T"},
      {"NIL", "NIL"},
      {"NIL == NIL", "L:T"},
      {".F. < .T.", "L:T"},
      {".F. = !.T.", "L:T"},  // "!" in operand position
      {"1 = 2 .OR. !1 = 2", "L:T"},
  }));
  // Set only after the table above, whose "1/3" case relies on the starting value. The same text
  // now gives four decimals, so the switch is read at evaluation and not fixed when the text is
  // compiled.
  rt_.switches().decimals = 4;
  RUN_CASES((std::vector<Case>{{"1/3", "N:0.3333"}}));
}

// One comparison with its expected answer under each setting of the exact switch.
struct CompareCase {
  const char* left;
  const char* op;
  const char* right;
  bool exact_off;
  bool exact_on;
};

TEST_F(ExpressionTest, CharacterComparisonFollowsExact) {
  // With exact off the comparison stops at the length of the right operand: "SMITHSON" against
  // "SMITH" looks at five bytes and is equal, which also makes "<=" true and ">" false. Swapped,
  // the left side runs out first and sorts lower. The "==" rows answer the same in both columns
  // because that operator ignores the switch.
  const CompareCase cases[] = {
      // A longer name equals its own first five letters; the reverse not.
      {"SMITHSON", "=", "SMITH", true, false},
      {"SMITH", "=", "SMITHSON", false, false},
      {"SMITH", "=", "", true, false},
      {"", "=", "", true, true},
      {"SMITH   ", "=", "SMITH", true, true},  // exact on ignores trailing blanks
      {"SMITH", "=", "SMITH   ", false, true},
      {"SMITHSON", "#", "SMITH", false, true},
      {"SMITHSON", "<>", "SMITH", false, true},
      {"SMITHSON", "!=", "SMITH", false, true},
      {"SMITHSON", "==", "SMITH", false, false},
      {"SMITH", "==", "SMITH", true, true},
      {"SMITH ", "==", "SMITH", false, false},  // == compares every byte
      {"SMITH", "<", "SMITHSON", true, true},
      {"SMITHSON", "<", "SMITH", false, false},
      {"SMITHSON", "<=", "SMITH", true, false},
      {"SMITHSON", ">=", "SMITH", true, true},
      {"SMITHSON", ">", "SMITH", false, true},
      {"ABC", "<", "ABD", true, true},
      {"a", ">", "Z", true, true},
      {"\x82", ">", "z", true, true},  // bytes compare unsigned (code page 437)
  };
  for (const CompareCase& c : cases) {
    for (bool exact : {false, true}) {
      // Each text is evaluated under both settings in turn, so a compiled text that is reused must
      // consult the switch again.
      rt_.switches().exact = exact;
      // The operands go between double quotes as they are, so a row may not contain a double quote
      // itself.
      std::string text = std::string("\"") + c.left + "\"" + c.op + "\"" + c.right + "\"";
      SCOPED_TRACE(text + (exact ? " exact on" : " exact off"));
      EXPECT_EQ(Show(Eval(text)), (exact ? c.exact_on : c.exact_off) ? "L:T" : "L:F");
    }
  }
}

TEST_F(ExpressionTest, FieldComparedWithFiveLetters) {
  // LNAME holds "Smithson" padded to 15.
  EXPECT_TRUE(Expression::Compile(rt_, "LNAME = \"Smith\"")->EvaluateCondition(rt_));
  // Here the right side is the 15-character field, so the five letters on the left run out before
  // it ends.
  EXPECT_FALSE(Expression::Compile(rt_, "\"Smith\" = LNAME")->EvaluateCondition(rt_));
  rt_.switches().exact = true;
  EXPECT_FALSE(Expression::Compile(rt_, "LNAME = \"Smith\"")->EvaluateCondition(rt_));
  // Holds although the field carries seven trailing blanks, since exact comparison disregards
  // them.
  EXPECT_TRUE(Expression::Compile(rt_, "LNAME = \"Smithson\"")->EvaluateCondition(rt_));
}

TEST_F(ExpressionTest, SubstringTest) {
  // The test is case-sensitive and finds the left text anywhere in the right one, memo or
  // character field alike.
  RUN_CASES((std::vector<Case>{
      {"\"Pine\" $ NOTES", "L:T"},
      {"\"pine\" $ NOTES", "L:F"},
      {"\"\" $ \"abc\"", "L:T"},
      {"\"abcd\" $ \"abc\"", "L:F"},
      {"\"ton\" $ BCITY .AND. \"Bos\" $ BCITY", "L:T"},
  }));
}

TEST_F(ExpressionTest, IifEvaluatesOnlyTheChosenBranch) {
  // The branches not chosen would raise a fault if they were evaluated: 1/0 divides by zero and
  // undefined_name does not exist.
  RUN_CASES((std::vector<Case>{
      {"IIF(.T., 1, 1/0)", "N:1"},
      {"IF(.F., undefined_name, \"b\")", "C:b"},
      {"iif(ACTIVE,\"YES\",\"NO \")", "C:YES"},
      {"IIF(1=1, COUNTER(), COUNTER())", "N:1"},
  }));
  // The value 1 alone would not reveal a second call made after the first; the counter does.
  EXPECT_EQ(counter_calls_, 1);
  // The condition has to be logical, a number does not count as true. A missing third part is
  // refused as syntax, unlike UPPER() without arguments, which is a kBadArgument fault.
  EXPECT_EQ(Fault("IIF(1, 2, 3)").first, FaultKind::kTypeMismatch);
  EXPECT_EQ(Fault("IIF(.T., 2)").first, FaultKind::kSyntax);
}

TEST_F(ExpressionTest, ShortCircuitLogic) {
  // The left side settles each answer. Evaluating the right side would raise a fault, so a plain
  // result proves it was skipped.
  EXPECT_EQ(Show(Eval(".F. .AND. 1/0 = 1")), "L:F");
  EXPECT_EQ(Show(Eval(".T. .OR. undefined_name")), "L:T");
}

TEST_F(ExpressionTest, DateArithmetic) {
  // CHANGED is March 15, 2026. Sixteen days reach March 31 and four more give April 4, while 15
  // days back crosses into a February of 28 days. Date minus date is a signed count of days, a
  // blank date stays blank when days are added, and it sorts before a real date.
  RUN_CASES((std::vector<Case>{
      {"CHANGED + 20", "D:20260404"},
      {"20 + CHANGED", "D:20260404"},
      {"CHANGED - 15", "D:20260228"},
      {"CTOD(\"03/20/26\") - CHANGED", "N:5"},
      {"CHANGED - CTOD(\"03/20/26\")", "N:-5"},
      {"CHANGED < CTOD(\"01/01/27\")", "L:T"},
      {"CTOD(\"\") + 5", "D:blank"},
      {"CTOD(\"\") < CHANGED", "L:T"},
  }));
  EXPECT_EQ(Fault("CHANGED + CHANGED").first, FaultKind::kTypeMismatch);
  EXPECT_EQ(Fault("CHANGED + 1e9").first, FaultKind::kSyntax);  // no exponent notation
  // Unlike the text above this one parses, so the fault comes from the addition itself.
  EXPECT_EQ(Fault("CHANGED + 99999999").first, FaultKind::kOther);
}

TEST_F(ExpressionTest, FieldsAliasesAndMemvars) {
  rt_.memvars().Assign("DO_FILT", Value::Chars("Home"));
  // Shares its name with a field on purpose, to show which of the two a plain name reaches and
  // that m-> still reaches the variable.
  rt_.memvars().Assign("BCITY", Value::Chars("a variable"));
  rt_.memvars().Assign("LIMIT", Value::Number(100));
  RUN_CASES((std::vector<Case>{
      {"LNAME", "C:Smithson       "},
      {"lname+first", "C:Smithson       Anna      "},
      {"BCITY", "C:Boston              "},  // a field hides a variable of its name
      {"m->bcity", "C:a variable"},
      {"MEMVAR->BCITY", "C:a variable"},
      {"NAME->ACCT", "N:1042"},
      {"FIELD->ACCT > LIMIT", "L:T"},
      {"BALANCE * 2", "N:25.00"},
      {"NOTES", "M:Alder and Pine"},
      {"todo->CATEGORY = m->do_filt", "L:T"},
      {"todo->DOBY", "D:20260401"},
      {"DO_FILT", "C:Home"},
  }));
  // LNAME exists as a field, yet m-> looks only among the variables and does not fall back. The
  // message gives the name without its alias.
  EXPECT_EQ(Fault("m->LNAME"), std::make_pair(FaultKind::kUndefined, std::string("Undefined identifier LNAME")));
  EXPECT_EQ(Fault("NOSUCH->LNAME").first, FaultKind::kUndefined);
  // The alias is known here, but the field belongs to the other table; an alias confines the
  // search to its own area.
  EXPECT_EQ(Fault("todo->LNAME").first, FaultKind::kUndefined);
}

TEST_F(ExpressionTest, FilterFollowsTheVariableAndTheRecord) {
  // The to-do manager's filter reads m->do_filt at each evaluation.
  fields_.Select(todo_);
  rt_.memvars().Assign("DO_FILT", Value::Chars("Home"));
  // Compiled once and evaluated through every change below, so each answer depends on the variable
  // being looked at anew.
  auto filter = Expression::Compile(rt_, "CATEGORY=m->do_filt");
  EXPECT_TRUE(filter->EvaluateCondition(rt_));
  rt_.memvars().Assign("DO_FILT", Value::Chars("Work"));
  EXPECT_FALSE(filter->EvaluateCondition(rt_));
  // Released and declared again: the binding follows the new variable.
  rt_.memvars().Release("DO_FILT");
  // A binding to the released variable must not go on delivering its last value.
  EXPECT_THROW(filter->EvaluateCondition(rt_), RuntimeFault);
  rt_.memvars().Assign("DO_FILT", Value::Chars("Ho"));
  // "Ho" matches "Home" because exact is off and only two characters are compared.
  EXPECT_TRUE(filter->EvaluateCondition(rt_));
}

TEST_F(ExpressionTest, BindingsAreKeptUntilTheAreasChange) {
  auto e = Expression::Compile(rt_, "LNAME + FIRST");
  e->Evaluate(rt_);
  // Taken after a first evaluation, which does the resolving; the count would otherwise include
  // that legitimate work.
  int resolved = fields_.resolve_calls();
  for (int i = 0; i < 5; ++i) e->Evaluate(rt_);
  // Moving to another record changes the values but not where the fields are, so the bindings stay
  // and only the data is read again.
  fields_.Go(contacts_, 2);
  EXPECT_EQ(Show(e->Evaluate(rt_)), "C:Jones          Bob       ");
  EXPECT_EQ(fields_.resolve_calls(), resolved);
  // Another area selected: names resolve there now.
  fields_.Select(todo_);
  // The to-do table has neither name, so these variables are what LNAME and FIRST must now reach.
  rt_.memvars().Assign("LNAME", Value::Chars("x"));
  rt_.memvars().Assign("FIRST", Value::Chars("y"));
  EXPECT_EQ(Show(e->Evaluate(rt_)), "C:xy");
  EXPECT_GT(fields_.resolve_calls(), resolved);
}

TEST_F(ExpressionTest, EndOfFileReadsBlankFields) {
  // One past the last record. Blank fields keep their type and width: LNAME reads as 15 blanks and
  // ACCT as 0.
  fields_.Go(contacts_, 3);
  RUN_CASES((std::vector<Case>{{"LNAME", "C:               "}, {"ACCT", "N:0"}, {"EMPTY(CHANGED)", "L:T"}}));
}

TEST_F(ExpressionTest, Arrays) {
  // Elements are numbered from 1. Element 1 of the inner array is left unassigned, which the
  // names[3][1] case needs.
  Value names = Value::NewArray(3);
  names.array().at(1) = Value::Chars("one");
  names.array().at(2) = Value::Number(2);
  Value inner = Value::NewArray(2);
  inner.array().at(2) = Value::Chars("deep");
  names.array().at(3) = inner;
  rt_.memvars().Assign("NAMES", names);
  rt_.memvars().Assign("I", Value::Number(2));
  // A fractional index is cut, not rounded: 2.9 picks element 2. A blank may stand before the
  // bracket, and [3, 2] walks the nested arrays exactly as [3][2] does.
  RUN_CASES((std::vector<Case>{
      {"names[1]", "C:one"},
      {"names [i] + 1", "N:3"},
      {"names[3][2]", "C:deep"},
      {"names[3, 2]", "C:deep"},
      {"m->names[1]", "C:one"},
      {"names[2.9]", "N:2"},
      {"names", "A:3"},
      {"names[3][1]", "U"},          // an element never assigned
      {"[names(1)]", "C:names(1)"},  // "[" in operand position starts a string
  }));
  // Covers zero, one past the end, a negative index, and an overrun at the second level, where the
  // inner array has two elements.
  for (const char* text : {"names[0]", "names[4]", "names[-1]", "names[3][3]"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Fault(text).first, FaultKind::kBadIndex);
  }
  // A character index is not converted to a number, and subscripting something that is no array is
  // the same kind of fault.
  EXPECT_EQ(Fault("names[\"1\"]").first, FaultKind::kTypeMismatch);
  EXPECT_EQ(Fault("LNAME[1]").first, FaultKind::kTypeMismatch);
}

TEST_F(ExpressionTest, Macros) {
  rt_.memvars().Assign("FLD", Value::Chars("LNAME"));
  rt_.memvars().Assign("CITY", Value::Chars("BCITY"));
  rt_.memvars().Assign("NUM", Value::Number(3));
  // Present so that a wrong substitution shows: "AT&T" inside quotes would turn into "AToops".
  rt_.memvars().Assign("T", Value::Chars("oops"));
  // The name after "&" ends at a period, which is consumed with it: &fld.+"!" becomes LNAME+"!"
  // before parsing.
  RUN_CASES((std::vector<Case>{
      {"&FLD", "C:Smithson       "},
      {"&fld.+\"!\"", "C:Smithson       !"},
      {"TRIM(&CITY.)", "C:Boston"},
      {"\"AT&T\"", "C:AT&T"},  // text inside quotes is not substituted
      {"[a&T]", "C:a&T"},
  }));
  // A name that is no character variable, and an ampersand before no name,
  // are left as they are; the text then does not parse, and the fault names
  // the variable when there is one.
  EXPECT_EQ(Fault("&NUM + 1"),
            std::make_pair(FaultKind::kUndefined, std::string("Macro variable NUM is undefined or not character")));
  EXPECT_EQ(Fault("&undefined").second, "Macro variable UNDEFINED is undefined or not character");
  EXPECT_THROW(EvaluateText(rt_, "&undefined"), RuntimeFault);
  EXPECT_EQ(Fault("1 & 2").first, FaultKind::kSyntax);
  // Both texts fail to parse, but an undefined macro name is reported as "U" like any unknown
  // name, while a stray ampersand is "UE".
  EXPECT_EQ(TypeOfText(rt_, "&undefined"), "U");
  EXPECT_EQ(TypeOfText(rt_, "1 & 2"), "UE");

  // EvaluateText substitutes on every call; Compile keeps the text it saw.
  auto compiled = Expression::Compile(rt_, "&FLD");
  // text() keeps what the caller wrote, source() what was parsed after substitution.
  EXPECT_EQ(compiled->text(), "&FLD");
  EXPECT_EQ(compiled->source(), "LNAME");
  EXPECT_EQ(Show(EvaluateText(rt_, "TRIM(&FLD)")), "C:Smithson");
  rt_.memvars().Assign("FLD", Value::Chars("FIRST"));
  EXPECT_EQ(Show(EvaluateText(rt_, "TRIM(&FLD)")), "C:Anna");
  EXPECT_EQ(Show(compiled->Evaluate(rt_)), "C:Smithson       ");
  // Substitution is a single pass.
  rt_.memvars().Assign("SELF", Value::Chars("&SELF"));
  // The variable's content is the same text again. Repeating the substitution would never end;
  // after one pass the ampersand remains and is a syntax fault.
  EXPECT_EQ(Fault("&SELF").first, FaultKind::kSyntax);
  rt_.memvars().Assign("HALF", Value::Chars("LNAME +"));
  EXPECT_EQ(TypeOfText(rt_, "&HALF"), "UE");
}

TEST_F(ExpressionTest, TypeAnswersEveryKind) {
  Value arr = Value::NewArray(2);
  rt_.memvars().Assign("ARR", arr);
  // Declared but given no value, which types as "U" just like a name that does not exist.
  rt_.memvars().DeclarePrivate("UNSET_ONE");
  rt_.memvars().Assign("FLD", Value::Chars("CHANGED"));
  // "UE" means the text does not parse, "UI" that it calls a program function, and "U" that a
  // name, function or operand type is wrong. "UI" is answered even when the call sits in a branch
  // not taken, or has an undefined argument.
  const std::pair<const char*, const char*> cases[] = {
      {"LNAME+FIRST", "C"},
      {"ACCT*2", "N"},
      {"CHANGED+1", "D"},
      {"&FLD", "D"},
      {"ACTIVE .AND. .T.", "L"},
      {"NOTES", "M"},
      {"ARR", "A"},
      {"NOSUCHNAME", "U"},
      {"UNSET_ONE", "U"},
      {"NIL", "U"},
      {"LNAME + 1", "U"},  // a type mismatch is no valid expression either
      {"NOSUCHFUNC(1)", "U"},
      {"IIF(.T., 1, NOSUCHFUNC())", "U"},  // unknown anywhere in the text
      {"LNAME +", "UE"},
      {"(LNAME", "UE"},
      {"", "UE"},
      {"\"open", "UE"},
      {"sflb_parse(LNAME)", "UI"},
      {"is_it_tag(recno())", "UI"},
      {"IIF(.F., helpbrow(1), 1)", "UI"},
      {"helpbrow(NOSUCHNAME)", "UI"},
      {"TYPE(\"LNAME\")", "C"},
      {"PCOUNT()", "N"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TypeOfText(rt_, text), expected);
  }
  // "UI" has to be decided without running the functions it is about.
  EXPECT_EQ(program_calls_, 0);
  EXPECT_EQ(Show(Eval("TYPE(\"m->nosuch\") + TYPE('ACCT')")), "C:UN");
}

TEST_F(ExpressionTest, TypeChangesNothing) {
  Value arr = Value::NewArray(2);
  rt_.memvars().Assign("ARR", arr);
  EXPECT_EQ(TypeOfText(rt_, "AFILL(ARR, 5)"), "A");
  // arr and the variable ARR share their elements, so a fill carried out while typing would be
  // visible here, as the real one is further down.
  EXPECT_TRUE(arr.array().at(1).is_unset());
  // The same call evaluated for real fills the caller's array.
  Eval("AFILL(ARR, 5)");
  EXPECT_EQ(Show(arr.array().at(1)), "N:5");
  EXPECT_EQ(TypeOfText(rt_, "SFQ_CNTAIN(NOTES, \"Pine\")"), "UI");
  // A built-in that evaluates a text of its own stays within the test too.
  rt_.functions().Register(FunctionInfo{"EVALTEXT",
                                        [](Runtime& rt, std::span<Value> a) { return EvaluateText(rt, a[0].text()); },
                                        FunctionKind::kBuiltin, 1, 1});
  // The program call is hidden in a text that only EVALTEXT evaluates, so the ban on running it
  // must reach nested evaluations made during the test.
  EXPECT_EQ(TypeOfText(rt_, "EVALTEXT(\"helpbrow(1)\")"), "UI");
  EXPECT_EQ(program_calls_, 0);
  EXPECT_EQ(Show(Eval("EVALTEXT(\"helpbrow(1)\")")), "L:T");
  EXPECT_EQ(program_calls_, 1);
}

// What an index key read from a file may call: built-ins that only compute,
// nothing of the console, the program or the work areas.
TEST_F(ExpressionTest, ImpureCallNamesTheFirstCallAKeyMayNotMake) {
  rt_.functions().Register(FunctionInfo{"EVALTEXT",
                                        [](Runtime& rt, std::span<Value> a) { return EvaluateText(rt, a[0].text()); },
                                        FunctionKind::kBuiltin, 1, 1});
  // The second member is the name ImpureCall is expected to give, in capitals. A function that is
  // not registered counts as impure, and so do EVALTEXT and TYPE, which take a further text to
  // work on.
  const std::pair<const char*, const char*> cases[] = {
      {"upper(last)+upper(first)+upper(mi)", ""},
      {"STR(RECNO(), 7) + DTOS(DATE()) + IIF(DELETED(), 'D', ' ')", ""},
      {"LEFT(LAST, 3) + SUBSTR(TRANSFORM(1, '999'), 2)", ""},
      {"STR(INKEY(0))+LAST", "INKEY"},
      {"helpbrow(1) + LAST", "HELPBROW"},
      {"UPPER(nosuchfunction(LAST))", "NOSUCHFUNCTION"},
      {"EVALTEXT('1')", "EVALTEXT"},
      {"TYPE('LAST')", "TYPE"},
  };
  for (const auto& [text, impure] : cases) {
    SCOPED_TRACE(text);
    // The texts are compiled but not evaluated, which is why names such as LAST and MI, fields of
    // no table here, do no harm.
    EXPECT_EQ(Expression::Compile(rt_, text)->ImpureCall(rt_), impure);
  }
  EXPECT_EQ(program_calls_, 0);
}

TEST_F(ExpressionTest, PcountTellsTheArgumentsOfTheProcedure) {
  // The procedure declares two parameters and receives one argument. PCOUNT() must give 1, and
  // EXTRA is left without a value. The frame object has to stay in scope while the texts are
  // evaluated.
  MemvarStore::Frame frame(rt_.memvars(), "SFLB_READL", {"FILE", "EXTRA"}, {Value::Chars("a.lbl")});
  EXPECT_EQ(Show(Eval("PCOUNT()")), "N:1");
  EXPECT_EQ(TypeOfText(rt_, "EXTRA"), "U");
  EXPECT_EQ(TypeOfText(rt_, "FILE"), "C");
}

TEST_F(ExpressionTest, Faults) {
  struct FaultCase {
    const char* text;
    FaultKind kind;
    const char* message;
  };
  // Columns count from 1, and a text that stops too early is reported one past its end: "LNAME +"
  // has seven characters, hence column 8. Mismatch messages name the operand types with the
  // letters TypeOfText uses.
  const FaultCase cases[] = {
      {"LNAME +", FaultKind::kSyntax, "Syntax error: unexpected end of expression at column 8"},
      {"1 2", FaultKind::kSyntax, "Syntax error: unexpected number at column 3"},
      {"\"abc", FaultKind::kSyntax, "Syntax error: Unterminated string at column 1"},
      {"a .XOR. b", FaultKind::kSyntax, "Syntax error: Unknown operator .XOR. at column 3"},
      {"f(1", FaultKind::kSyntax, "Syntax error: expected ')', found end of text at column 4"},
      {"a->", FaultKind::kSyntax, "Syntax error: expected a name after '->' at column 4"},
      {"@x", FaultKind::kSyntax, "Syntax error: Unexpected '@' at column 1"},
      {"\x01", FaultKind::kSyntax, "Syntax error: Unexpected byte 1 at column 1"},
      {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "9999999999999999999999999999999999999",
       FaultKind::kSyntax, "Syntax error: Number out of range at column 1"},
      {"LNAMEX", FaultKind::kUndefined, "Undefined identifier LNAMEX"},
      {"LNAME + 1", FaultKind::kTypeMismatch, "Type mismatch: C + N"},
      {"-LNAME", FaultKind::kTypeMismatch, "Type mismatch: -C"},
      {"!ACCT", FaultKind::kTypeMismatch, "Type mismatch: .NOT. needs a logical value"},
      {"ACCT .AND. .T.", FaultKind::kTypeMismatch, "Type mismatch: .AND. needs a logical value"},
      {"ACCT $ LNAME", FaultKind::kTypeMismatch, "Type mismatch: N $ C"},
      {"ACCT = LNAME", FaultKind::kTypeMismatch, "Type mismatch: N = C"},
      {"NIL < 1", FaultKind::kTypeMismatch, "Type mismatch: NIL < N"},
      {"ACCT / 0", FaultKind::kDivideByZero, "Zero divide"},
      {"ACCT % 0", FaultKind::kDivideByZero, "Zero divide"},
      {"0 ^ -1", FaultKind::kDivideByZero, "Zero divide"},
      {"(-8) ^ 0.5", FaultKind::kBadArgument, "Power of a negative number"},
      {"10 ^ 400", FaultKind::kOther, "Numeric overflow"},
      {"NOSUCH(1)", FaultKind::kNotCallable, "Undefined function NOSUCH()"},
      {"UPPER()", FaultKind::kBadArgument, "Wrong number of arguments to UPPER()"},
      {"UPPER(1, 2)", FaultKind::kBadArgument, "Wrong number of arguments to UPPER()"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto [kind, message] = Fault(c.text);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(message, c.message);
  }
  // A condition must be logical; a number that is not zero is refused and not taken as true.
  EXPECT_THROW(Expression::Compile(rt_, "ACCT")->EvaluateCondition(rt_), RuntimeFault);
}

TEST_F(ExpressionTest, NestingIsBounded) {
  // Only compiles, so a refusal shows that the bound acts before evaluation. kOther here means the
  // text was accepted.
  auto kind_of = [&](const std::string& text) {
    try {
      Expression::Compile(rt_, text);
    } catch (const RuntimeFault& f) {
      return f.kind();
    }
    return FaultKind::kOther;
  };
  std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EQ(kind_of(deep), FaultKind::kTooComplex);
  EXPECT_EQ(kind_of(std::string(300, '(') + "1" + std::string(300, ')')), FaultKind::kTooComplex);
  // Prefix operators nest without any parentheses and have to count towards the bound as well.
  EXPECT_EQ(kind_of(std::string(5000, '-') + "1"), FaultKind::kTooComplex);
  EXPECT_EQ(kind_of(std::string(5000, '!') + ".T."), FaultKind::kTooComplex);
  // A long chain of additions is refused too, although it contains no parentheses.
  std::string chain = "1";
  for (int i = 0; i < 1000; ++i) chain += "+1";
  EXPECT_EQ(kind_of(chain), FaultKind::kTooComplex);
  // Blanks add no nesting, so this checks a separate limit on the length of the text.
  EXPECT_EQ(kind_of(std::string(70 * 1024, ' ') + "1"), FaultKind::kTooComplex);
  // TypeOfText reports the refusal as an invalid text and does not let the fault through.
  EXPECT_EQ(TypeOfText(rt_, deep), "UE");
  // Reasonable nesting passes.
  EXPECT_EQ(Show(Eval(std::string(100, '(') + "1" + std::string(100, ')'))), "N:1");
  // A text that evaluates itself through TYPE() ends at the nesting bound.
  rt_.memvars().Assign("X", Value::Chars("TYPE(X)"));
  // TYPE() returns text, so whatever the innermost level answers, the level above it sees a
  // character value and gives "C".
  EXPECT_EQ(Show(Eval("TYPE(X)")), "C:C");
  // The same with every level nested as deep as allowed: the stack holds.
  std::string self = std::string(250, '(') + "TYPE(X)" + std::string(250, ')');
  // The variable must hold the same nested text that is evaluated, otherwise only the outermost
  // level would be deep.
  rt_.memvars().Assign("X", Value::Chars(self));
  EXPECT_EQ(Show(EvaluateText(rt_, self)), "C:C");
}

TEST_F(ExpressionTest, ReentrantEvaluationOfOneText) {
  // A program function evaluating the query it is called from, as EVALQ
  // does: the inner evaluation must not disturb the outer one's results.
  rt_.memvars().Assign("QUERY_EXP", Value::Chars("TRIM(LNAME) + IIF(EVALQ(), \"+\", \"-\")"));
  int depth = 0;
  rt_.functions().Register(FunctionInfo{"EVALQ",
                                        [&](Runtime& rt, std::span<Value>) {
                                          // Ends the recursion. The third call returns false, so
                                          // the innermost query gives "Smithson-"; its 9
                                          // characters exceed 8 and yield true, the next level
                                          // gives "Smithson+", and the outermost does the same.
                                          if (++depth > 2) return Value::Logical(false);
                                          Value v = EvaluateText(rt, rt.memvars().Find("QUERY_EXP")->text());
                                          // "Smithson" alone has 8 characters, so more than 8
                                          // means that the left operand and the sign both survived
                                          // the inner evaluation.
                                          return Value::Logical(v.is_text() && v.text().size() > 8);
                                        },
                                        FunctionKind::kProgram, 0, 0});
  EXPECT_EQ(Show(EvaluateText(rt_, rt_.memvars().Find("QUERY_EXP")->text())), "C:Smithson+");
  // Without an end, the chain stops with a fault instead of the stack.
  rt_.functions().Register(FunctionInfo{"EVALQ",
                                        [](Runtime& rt, std::span<Value>) { return EvaluateText(rt, "EVALQ()"); },
                                        FunctionKind::kProgram, 0, 0});
  // Registering EVALQ again replaced the counting version, so nothing but the evaluator's own
  // bound stops this chain.
  EXPECT_EQ(Fault("EVALQ()").first, FaultKind::kTooComplex);
}

TEST_F(ExpressionTest, CompiledTextsAreShared) {
  auto a = Expression::Compile(rt_, "LNAME+FIRST");
  auto b = Expression::Compile(rt_, "LNAME+FIRST");
  // The same object is expected, not merely an equal one, so a compiled expression can have
  // several holders at once.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->text(), "LNAME+FIRST");
  // Many different texts never grow the store without bound.
  for (int i = 0; i < 3000; ++i) EvaluateText(rt_, std::to_string(i));
  EXPECT_LE(rt_.expressions().size(), ExpressionCache::kMaxEntries);
}

// The terms the ad-hoc query builder writes, and the connectives joining
// them, for the first record (Smithson, Boston, 1042, 03/15/26, memo with
// "Alder and Pine").
TEST_F(ExpressionTest, QueryBuilderTerms) {
  rt_.switches().exact = true;  // the builder leaves exact comparison on
  // With exact on, LNAME="Smithson" still holds because padding is disregarded, but "begins with"
  // has to be written as left(LNAME,5)="Smith".
  const std::pair<const char*, const char*> terms[] = {
      {"(EMPTY(LNAME))", "L:F"},
      {"(!EMPTY(LNAME))", "L:T"},
      {"(\"Pine\"$NOTES)", "L:T"},
      {"(EMPTY(NOTES))", "L:F"},
      {"SFQ_CNTAIN(NOTES,\"Elm;Pine\")", "L:T"},
      {"SFQ_CNTAIN(NOTES,\"Elm;Maple\")", "L:F"},
      {"(\"mith\"$LNAME)", "L:T"},
      {"(UPPER(\"MITH\")$UPPER(LNAME))", "L:T"},
      {"(_WILDCARD(\"Smi?hson*\",LNAME))", "L:T"},
      {"(left(LNAME,5)=\"Smith\")", "L:T"},
      {"(left(UPPER(LNAME),5)=UPPER(\"smith\"))", "L:T"},
      {"(LNAME=\"Smithson\")", "L:T"},
      {"(LNAME<>\"Smith\")", "L:T"},
      {"(UPPER(BCITY)>=UPPER(\"boston\"))", "L:T"},
      {"(LNAME=SPACE(2))", "L:F"},
      {"(ACCT=1042)", "L:T"},
      {"(ACCT<1000)", "L:F"},
      {"(BALANCE>=12.5)", "L:T"},
      {"(CHANGED=CTOD(\"03/15/26\"))", "L:T"},
      {"(CHANGED<=CTOD(\"01/01/26\"))", "L:F"},
      {"(ACTIVE)", "L:T"},
      {"(!ACTIVE)", "L:F"},
      {"(!DELETED())", "L:T"},
      {"(LNAME=FIRST)", "L:F"},
      {"(ACCT>=1000).AND.(\"Bos\"$BCITY)", "L:T"},
      {"(ACCT<1000).OR.(ACTIVE)", "L:T"},
      {"(ACTIVE).AND.!(\"Elm\"$NOTES)", "L:T"},
      {"(ACTIVE).OR.!(\"Pine\"$NOTES)", "L:T"},
      {"!(\"Pine\"$NOTES)", "L:F"},
      {"(ACTIVE).AND.!SFQ_CNTAIN(NOTES,\"Elm;Oak\")", "L:T"},
  };
  for (const auto& [text, expected] : terms) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Show(Eval(text)), expected);
    // The builder's Edit accepts a text whose type is neither U nor UE.
    std::string type = TypeOfText(rt_, text);
    // "UI" comes from the terms that call SFQ_CNTAIN or _WILDCARD, which are program functions and
    // are not run for typing; the others type as "L".
    EXPECT_TRUE(type == "L" || type == "UI") << type;
  }
}

// Label lines as the field list writes them (padded to 60 characters), and
// the label designer's check that each types as a valid expression.
TEST_F(ExpressionTest, LabelLines) {
  // resize would also cut a longer text, so the lines below must stay within 60 characters.
  auto pad = [](std::string s) {
    s.resize(60, ' ');
    return s;
  };
  // Fields keep their width unless trimmed. In the last line seven blanks pad LNAME, one is the
  // literal, and two pad the number, which makes ten before 1042.
  const std::pair<const char*, const char*> lines[] = {
      {"FIRST+\" \"+LNAME", "C:Anna       Smithson       "},
      {"TRIM(FIRST)+' '+TRIM(LNAME)", "C:Anna Smithson"},
      {"str(ACCT)", "C:  1042"},  // the field's width of 6
      {"dtoc(CHANGED)", "C:03/15/26"},
      {"iif(ACTIVE,\"YES\",\"NO \")", "C:YES"},
      {"LNAME+\" \"+str(ACCT)+\" \"+dtoc(CHANGED)", "C:Smithson          1042 03/15/26"},
  };
  for (const auto& [text, expected] : lines) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TypeOfText(rt_, pad(text)), "C");
    EXPECT_EQ(Show(EvaluateText(rt_, pad(text))), expected);
  }
  // The three ways a line can be rejected or left open: incomplete, an unknown name, and a program
  // function whose type is not known without running it.
  EXPECT_EQ(TypeOfText(rt_, pad("LNAME+")), "UE");
  EXPECT_EQ(TypeOfText(rt_, pad("LASTNAME+FIRST")), "U");
  EXPECT_EQ(TypeOfText(rt_, pad("sflb_parse(1)")), "UI");
  // The contents editor's VALID checks and the to-do lookup expressions.
  rt_.memvars().Assign("LABEL_HGT", Value::Number(5));
  // Stored under ten characters, while the text below spells eleven. The answer false for 61<61
  // shows that the variable was found, since a missing one would raise a fault.
  rt_.memvars().Assign("LABEL_WIDT", Value::Number(61));
  EXPECT_EQ(Show(Eval("(m->label_hgt<17)")), "L:T");
  EXPECT_EQ(Show(Eval("(m->label_width<61)")), "L:F");  // names count to 10 characters
  fields_.Select(todo_);
  EXPECT_EQ(Show(Eval("dtoc(todo->doby)")), "C:04/01/26");
  EXPECT_EQ(Show(Eval("todo->DOBY=CTOD(\"04/01/26\")")), "L:T");
}

}  // namespace
}  // namespace hal
