/*
 * Checks the string built-ins: ordinary results and edge cases, SOUNDEX codes, the ordering
 * promise of DESCEND, and faults. Most tests are tables of calls made through CallBuiltin on one
 * Runtime. Texts are handled as single bytes, including those above 127, and positions count from
 * 1 with 0 meaning not found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "tests/support/builtin_call.h"

namespace hal {
namespace {

Value C(const char* s) { return Value::Chars(s); }
Value N(double n) { return Value::Number(n); }

// The expected result is a Value and not a text, because some of these functions return numbers or
// logicals.
struct Case {
  const char* name;
  std::vector<Value> args;
  Value expected;
};

// Some literals are split, as in "\x81" "ber", because a hex escape runs on over every following
// hex digit and would swallow the "be". SUBSTR treats a start of 0 as 1 and counts a negative
// start from the end, so -3 in "hello" gives "llo". LEFT returns an empty text for a value that is
// not a string, whereas RIGHT faults on one.
TEST(StringBuiltins, Results) {
  // STUFF removes before it inserts: from "hello", 2 and 3 take out "ell", and "ipp" goes in its
  // place to give "hippo". The last two arguments of STRTRAN are the first occurrence to replace
  // and how many, so 2 and 1 change just the second dash. Its matches do not overlap: "aaa" holds
  // one "aa" and leaves an "a". An empty search text matches nothing.
  Runtime rt;
  // clang-format off
  const Case cases[] = {
      {"UPPER", {C("Smith, jr.")}, C("SMITH, JR.")},
      {"UPPER", {C("\x81" "ber Stra\xE1" "e")}, C("\x9A" "BER STRA\xE1" "E")},  // u-umlaut has a capital, sharp s none
      {"UPPER", {C("Jos\x82 Mu\xA4oz \x85")}, C("JOS\x90 MU\xA5OZ \x85")},  // a-grave has none either
      {"LOWER", {C("ABC def")}, C("abc def")},
      {"LOWER", {C("\x9A" "BER \x8E\x99\x80")}, C("\x81" "ber \x84\x94\x87")},
      {"TRIM", {C("  ab  ")}, C("  ab")},
      {"RTRIM", {C("ab  ")}, C("ab")},
      {"TRIM", {C("    ")}, C("")},
      {"LTRIM", {C("  ab  ")}, C("ab  ")},
      {"ALLTRIM", {C("  ab  ")}, C("ab")},
      {"ALLTRIM", {Value::Memo("  memo ")}, C("memo")},
      {"SUBSTR", {C("hello"), N(2), N(3)}, C("ell")},
      {"SUBSTR", {C("hello"), N(4)}, C("lo")},
      {"SUBSTR", {C("hello"), N(0), N(2)}, C("he")},
      {"SUBSTR", {C("hello"), N(-3)}, C("llo")},   // from the end
      {"SUBSTR", {C("hello"), N(-9), N(2)}, C("he")},  // clamped to the beginning
      {"SUBSTR", {C("hello"), N(6)}, C("")},
      {"SUBSTR", {C("hello"), N(2), N(99)}, C("ello")},
      {"SUBSTR", {C("hello"), N(2), N(-1)}, C("")},
      {"SUBSTR", {C("10:30"), N(4)}, C("30")},
      {"LEFT", {C("hello"), N(2)}, C("he")},
      {"LEFT", {C("hello"), N(9)}, C("hello")},
      {"LEFT", {C("hello"), N(-1)}, C("")},
      {"LEFT", {N(12345), N(2)}, C("")},  // not a string: ""
      {"LEFT", {Value(), N(2)}, C("")},
      {"RIGHT", {C("hello"), N(3)}, C("llo")},
      {"RIGHT", {C("hello"), N(9)}, C("hello")},
      {"AT", {C("l"), C("hello")}, N(3)},
      {"AT", {C("z"), C("hello")}, N(0)},
      {"AT", {C(""), C("hello")}, N(0)},
      {"RAT", {C("l"), C("hello")}, N(4)},
      {"STUFF", {C("hello"), N(2), N(3), C("ipp")}, C("hippo")},
      {"STUFF", {C("abc"), N(9), N(1), C("d")}, C("abcd")},
      {"STUFF", {C("abc"), N(2), N(99), C("")}, C("a")},
      {"STUFF", {C("abc"), N(-5), N(0), C("x")}, C("xabc")},
      {"STRTRAN", {C("a-b-c-d"), C("-")}, C("abcd")},
      {"STRTRAN", {C("a-b-c-d"), C("-"), C("+")}, C("a+b+c+d")},
      {"STRTRAN", {C("a-b-c-d"), C("-"), C("+"), N(2)}, C("a-b+c+d")},
      {"STRTRAN", {C("a-b-c-d"), C("-"), C("+"), N(2), N(1)}, C("a-b+c-d")},
      {"STRTRAN", {C("aaa"), C("aa"), C("b")}, C("ba")},
      {"STRTRAN", {C("abc"), C(""), C("x")}, C("abc")},
      {"REPLICATE", {C("ab"), N(3)}, C("ababab")},
      {"REPLICATE", {C("ab"), N(-3)}, C("")},
      {"SPACE", {N(3)}, C("   ")},
      {"SPACE", {N(0)}, C("")},
      {"LEN", {C("hello")}, N(5)},
      {"LEN", {C("")}, N(0)},
      {"LEN", {Value::NewArray(28)}, N(28)},
      {"CHR", {N(65)}, C("A")},
      {"CHR", {N(321)}, C("A")},  // modulo 256
      {"ASC", {C("A")}, N(65)},
      {"ASC", {C("\xE9")}, N(233)},  // unsigned byte
      {"ASC", {C("")}, N(0)},
      {"ISALPHA", {C("abc")}, Value::Logical(true)},
      {"ISALPHA", {C("1bc")}, Value::Logical(false)},
      {"ISDIGIT", {C("1bc")}, Value::Logical(true)},
      {"ISDIGIT", {C("")}, Value::Logical(false)},
      {"ISUPPER", {C("Abc")}, Value::Logical(true)},
      {"ISLOWER", {C("Abc")}, Value::Logical(false)},
      {"TRANSFORM", {C("ny"), C("@!")}, C("NY")},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(CallBuiltin(rt, c.name, c.args), c.expected) << c.name;
  }
}

// Neighbouring letters with the same code count once, and this includes the first letter: the f of
// Pfister is dropped after P. An h between them does not separate them, so the s and c of Ashcraft
// give a single 2, but a vowel does, so Tymczak keeps a 2 for "cz" and another for k. Leading
// blanks are skipped, and text without letters gives "0000".
TEST(StringBuiltins, Soundex) {
  Runtime rt;
  struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"Robert", "R163"},  {"Rupert", "R163"},  {"Rubin", "R150"}, {"Ashcraft", "A261"},
      {"Tymczak", "T522"}, {"Pfister", "P236"}, {"Lee", "L000"},   {"  smith ", "S530"},
      {"Smyth", "S530"},   {"", "0000"},        {"1234", "0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(CallBuiltin(rt, "SOUNDEX", {C(c.name)}), C(c.code)) << c.name;
}

// DESCEND must turn ascending order of its results into descending order of
// its inputs, for the key types the index engine sorts.
TEST(StringBuiltins, DescendInvertsOrder) {
  Runtime rt;
  auto descend = [&](Value v) { return CallBuiltin(rt, "DESCEND", {v}); };
  // All keys are two bytes long. If one key were the beginning of a longer one, it would still
  // sort first after a byte by byte change, and the order would not invert. The last key is the
  // smallest, so the loops below also meet pairs that start out in descending order.
  std::vector<std::string> keys = {" 1", " 2", "10", "99", "AB", "AC", "B ", "\xFF\x01", "\x01\x01"};
  std::vector<std::string> encoded;
  for (const std::string& k : keys) encoded.push_back(descend(Value::Chars(k)).text());
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    for (size_t j = i + 1; j < keys.size(); ++j) {
      // Both sides are truth values and must agree, which covers either direction. std::string
      // compares bytes as unsigned, so the key starting with 255 sorts after the letters.
      EXPECT_EQ(keys[i]<keys[j], encoded[i]> encoded[j]) << keys[i] << " vs " << keys[j];
    }
  }
  EXPECT_EQ(descend(C("A")), C("\xBF"));  // 256 - 65
  // Numbers are negated and keep their decimals.
  EXPECT_EQ(descend(Value::Number(12.5, 5, 1)).number(), -12.5);
  EXPECT_EQ(descend(Value::Number(12.5, 5, 1)).decimals(), 1);
  // A date comes back as a number, with the later date giving the smaller one. A blank date gives
  // 0.
  Value late = descend(Value::Date(2461000)), early = descend(Value::Date(2460000));
  EXPECT_LT(late.number(), early.number());
  EXPECT_EQ(descend(Value::BlankDate()), N(0));
  EXPECT_EQ(descend(Value::Logical(true)), Value::Logical(false));
}

// The size limit applies to the result and not to the arguments: the two long STRTRAN texts have
// 2000 characters each, but 2000 replacements would build 4,000,000. Leaving out the replacement
// is a fault for STUFF, while STRTRAN without one deletes the matches.
TEST(StringBuiltins, Faults) {
  Runtime rt;
  // clang-format off
  struct {
    const char* name;
    std::vector<Value> args;
    FaultKind kind;
  } cases[] = {
      {"UPPER", {N(1)}, FaultKind::kTypeMismatch},
      {"SUBSTR", {C("abc"), C("1")}, FaultKind::kTypeMismatch},
      {"SUBSTR", {C("abc")}, FaultKind::kBadArgument},  // missing start
      {"RIGHT", {N(1), N(1)}, FaultKind::kTypeMismatch},
      {"AT", {C("a"), N(1)}, FaultKind::kTypeMismatch},
      {"LEN", {N(1)}, FaultKind::kTypeMismatch},
      {"LEN", {Value::Date(1)}, FaultKind::kTypeMismatch},
      {"CHR", {C("A")}, FaultKind::kTypeMismatch},
      {"REPLICATE", {C("ab"), N(1e12)}, FaultKind::kBadArgument},
      {"SPACE", {N(1e12)}, FaultKind::kBadArgument},
      {"DESCEND", {Value::NewArray(1)}, FaultKind::kTypeMismatch},
      {"STUFF", {C("a"), N(1), N(1)}, FaultKind::kBadArgument},
      {"STRTRAN", {Value::Chars(std::string(2000, 'a')), C("a"), Value::Chars(std::string(2000, 'b'))},
       FaultKind::kBadArgument},
  };
  // clang-format on
  for (const auto& c : cases) {
    try {
      CallBuiltin(rt, c.name, c.args);
      ADD_FAILURE() << c.name << ": no fault";
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind(), c.kind) << c.name;
      // The description has to contain the name of the built-in, so that a fault raised deep
      // inside an expression shows which call caused it.
      EXPECT_NE(f.description().find(c.name), std::string::npos) << f.description();
    }
  }
}

}  // namespace
}  // namespace hal
