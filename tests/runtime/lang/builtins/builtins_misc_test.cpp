/*
 * Checks EMPTY on each kind of value the table lists, MEMORY and PCOUNT, and which names the
 * function registry knows. Every test creates its own Runtime, so variables and call frames do not
 * carry over from one to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "tests/support/builtin_call.h"

namespace hal {
namespace {

// Text counts as empty when it holds nothing but blanks or line breaks. A number must be exactly
// zero, so 0.1 is not empty. For arrays the length decides: one unset element is enough to make an
// array not empty.
TEST(MiscBuiltins, Empty) {
  Runtime rt;
  // clang-format off
  struct {
    Value v;
    bool empty;
  } cases[] = {
      {Value::Chars("   "), true},   {Value::Chars(" x "), false}, {Value::Memo("\r\n"), true},
      {Value::Number(0), true},      {Value::Number(0.1), false},  {Value::BlankDate(), true},
      {Value::Date(2460000), false}, {Value::Logical(false), true}, {Value::Logical(true), false},
      {Value(), true},               {Value::Nil(), true},          {Value::NewArray(0), true},
      {Value::NewArray(1), false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(CallBuiltin(rt, "EMPTY", {c.v}), Value::Logical(c.empty));
}

TEST(MiscBuiltins, MemoryAndPcount) {
  Runtime rt;
  Value kb = CallBuiltin(rt, "MEMORY", {Value::Number(0)});
  // The amount is not fixed by the test, which asks just for a number above zero.
  ASSERT_TRUE(kb.is_number());
  EXPECT_GT(kb.number(), 0);
  EXPECT_THROW(CallBuiltin(rt, "MEMORY", {Value::Chars("0")}), RuntimeFault);

  // Outside any frame the count is 0 and not a fault.
  EXPECT_EQ(CallBuiltin(rt, "PCOUNT", {}), Value::Number(0));
  // The frame declares three parameters but receives two arguments, and PCOUNT must report the two
  // that were passed. It is a named local so that it still exists during the call below.
  MemvarStore::Frame frame(rt.memvars(), "P", {"A", "B", "C"}, {Value::Number(1), Value::Number(2)});
  EXPECT_EQ(CallBuiltin(rt, "PCOUNT", {}), Value::Number(2));
}

// Every built-in the program's expression texts may name is registered, and
// nothing that could write, rename or erase a file is.
TEST(MiscBuiltins, Registry) {
  Runtime rt;
  for (const char* name : {"UPPER",   "LOWER",  "TRIM",    "RTRIM",   "LTRIM",     "ALLTRIM",   "SUBSTR",  "LEFT",
                           "RIGHT",   "AT",     "RAT",     "STUFF",   "STRTRAN",   "REPLICATE", "SPACE",   "LEN",
                           "CHR",     "ASC",    "SOUNDEX", "DESCEND", "TRANSFORM", "STR",       "VAL",     "INT",
                           "ROUND",   "MAX",    "MIN",     "ABS",     "DATE",      "DAY",       "MONTH",   "YEAR",
                           "DOW",     "CDOW",   "CMONTH",  "DTOC",    "CTOD",      "DTOS",      "TIME",    "AFILL",
                           "ACOPY",   "ADEL",   "AINS",    "ASCAN",   "ASORT",     "EMPTY",     "MEMORY",  "MEMOLINE",
                           "MLCOUNT", "HARDCR", "ISALPHA", "ISDIGIT", "ISUPPER",   "ISLOWER",   "STRZERO", "PCOUNT"}) {
    // The pointer is read on the next lines, so a missing name ends the test at once instead of
    // crashing it.
    const FunctionInfo* info = rt.functions().Find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->kind, FunctionKind::kBuiltin) << name;
  }
  // Find returns null for a name it does not know. The check therefore fails if one of these names
  // is registered as any kind of function, not just as a built-in.
  for (const char* name : {"MEMOWRIT", "FERASE", "FRENAME", "RUN", "FCREATE", "FWRITE"}) {
    EXPECT_EQ(rt.functions().Find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace hal
