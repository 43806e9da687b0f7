/*
 * Checks the number built-ins: formatting with STR and STRZERO, arithmetic, and the faults for bad
 * arguments. A number value carries a width and a count of decimals besides its amount, and STR
 * falls back on them when it gets no arguments of its own. That is why the arithmetic tests
 * compare the decimals of a result as well as its amount.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "tests/support/builtin_call.h"

namespace hal {
namespace {

Value C(const char* s) { return Value::Chars(s); }
Value N(double n) { return Value::Number(n); }

// Without a width a plain number takes 10 characters, and 13 with two decimals: ten, the point and
// the two digits. A number that does not fit becomes stars over the whole width, so 123456 in 3 is
// "***" and never a cut-off number. STRZERO puts the sign before the zeros and counts it in the
// width: -5 in 4 is "-005".
TEST(NumberBuiltins, StrAndStrZero) {
  Runtime rt;
  struct {
    const char* name;
    std::vector<Value> args;
    const char* text;
  } cases[] = {
      {"STR", {N(42)}, "        42"},
      {"STR", {Value::Number(12.5, 8, 2)}, "   12.50"},  // a field keeps width and decimals
      {"STR", {Value::Number(10.0 / 3, Value::kNoWidth, 2)}, "         3.33"},
      {"STR", {N(42), N(5)}, "   42"},
      {"STR", {Value::Number(42.75, 8, 2), N(5)}, "   43"},  // a width alone means no decimals
      {"STR", {N(3.14159), N(6), N(2)}, "  3.14"},
      {"STR", {N(123456), N(3)}, "***"},
      {"STR", {N(-5), N(3)}, " -5"},
      {"STR", {N(5), N(0)}, ""},
      {"STR", {N(5), N(4), N(-2)}, "   5"},
      {"STRZERO", {N(42), N(5)}, "00042"},
      {"STRZERO", {N(-5), N(4)}, "-005"},
      {"STRZERO", {N(3.5), N(6), N(2)}, "003.50"},
      {"STRZERO", {N(123456), N(3)}, "***"},
  };
  for (const auto& c : cases) EXPECT_EQ(CallBuiltin(rt, c.name, c.args), C(c.text)) << c.name << " " << c.text;
}

// VAL takes the decimals from the text, so "12.50" has two. INT cuts toward zero, while ROUND
// moves halves away from zero: -2.5 gives -3. Negative places round left of the point, as 1250 to
// 1300. The double nearest to 2.675 lies slightly below it, yet the result must be 2.68. A huge
// number of places is held to 20.
TEST(NumberBuiltins, Arithmetic) {
  Runtime rt;
  struct {
    const char* name;
    std::vector<Value> args;
    double n;
    int decimals;
  } cases[] = {
      {"VAL", {C("12.50")}, 12.5, 2},
      {"VAL", {C(" 7")}, 7, 0},
      {"VAL", {C("x")}, 0, 0},
      {"INT", {N(7.9)}, 7, 0},
      {"INT", {N(-7.9)}, -7, 0},
      {"ROUND", {N(2.675), N(2)}, 2.68, 2},
      {"ROUND", {N(-2.5), N(0)}, -3, 0},
      {"ROUND", {N(1250), N(-2)}, 1300, 0},
      {"ROUND", {N(1.5), N(1e9)}, 1.5, 20},
      {"ABS", {N(-3)}, 3, 0},
      {"ABS", {Value::Number(-3.25, 6, 2)}, 3.25, 2},
      {"MAX", {N(3), N(-4)}, 3, 0},
      {"MIN", {N(3), N(-4)}, -4, 0},
  };
  for (const auto& c : cases) {
    Value v = CallBuiltin(rt, c.name, c.args);
    ASSERT_TRUE(v.is_number()) << c.name;
    // The comparison is exact, with no tolerance, so ROUND must return the very double that the
    // literal 2.68 stands for.
    EXPECT_EQ(v.number(), c.n) << c.name;
    EXPECT_EQ(v.decimals(), c.decimals) << c.name;
  }
  // Dates are compared by day, and the result is still a date.
  Value early = Value::Date(DayNumber(2026, 1, 1)), late = Value::Date(DayNumber(2026, 5, 1));
  EXPECT_EQ(CallBuiltin(rt, "MAX", {early, late}), late);
  EXPECT_EQ(CallBuiltin(rt, "MIN", {early, late}), early);
  // The priority column of the to-do list: a typed text through VAL and "99".
  EXPECT_EQ(CallBuiltin(rt, "TRANSFORM", {CallBuiltin(rt, "VAL", {C("x")}), C("99")}), C(" 0"));
}

// A wrong type and an unusable or missing argument are separate kinds. MAX and MIN need two
// numbers or two dates, so a mixed pair faults and so do two texts. A width too small for the
// number gives stars, but an enormous one is a fault.
TEST(NumberBuiltins, Faults) {
  Runtime rt;
  struct {
    const char* name;
    std::vector<Value> args;
    FaultKind kind;
  } cases[] = {
      {"STR", {C("5")}, FaultKind::kTypeMismatch},
      {"STR", {N(5), C("5")}, FaultKind::kTypeMismatch},
      {"STR", {N(5), N(1e9)}, FaultKind::kBadArgument},
      {"VAL", {N(5)}, FaultKind::kTypeMismatch},
      {"INT", {C("5")}, FaultKind::kTypeMismatch},
      {"ROUND", {N(5)}, FaultKind::kBadArgument},
      {"MAX", {N(1), Value::Date(1)}, FaultKind::kTypeMismatch},
      {"MIN", {C("a"), C("b")}, FaultKind::kTypeMismatch},
      {"ABS", {Value::Logical(true)}, FaultKind::kTypeMismatch},
  };
  for (const auto& c : cases) {
    try {
      CallBuiltin(rt, c.name, c.args);
      // Reached when the call returns normally. It records the failure and lets the loop go on to
      // the remaining cases.
      ADD_FAILURE() << c.name << ": no fault";
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind(), c.kind) << c.name;
    }
  }
}

}  // namespace
}  // namespace hal
