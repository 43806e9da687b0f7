// The language's binary and unary operators on values: arithmetic on numbers,
// joining texts, date arithmetic, and the comparisons with their SET EXACT
// rules. Each writes its result into `out`, reusing its storage, and throws
// RuntimeFault (kTypeMismatch, kDivideByZero, kOther for a numeric overflow)
// when the operands do not fit the operator.
//
// Rules worth knowing:
// - "==" on texts is true only for the same bytes: trailing blanks count, so
//   a padded field == "BOSTON" is false (use TRIM() or "="). On other types
//   it is "=" (and on arrays: the same array).
// - "=" and the ordering operators on texts follow SET EXACT (CompareText).
// - "" $ text is true: the empty text is contained in every text.
// - Logicals compare with .F. before .T.; NIL equals only NIL.
// - Numbers: a sum or difference keeps the larger count of decimals, a
//   product the sum of both; a quotient that is exact in the operands'
//   decimals keeps them, otherwise it gets at least SET DECIMALS. Results
//   that overflow a double are a fault ("Numeric overflow"), never an
//   infinity.
// - Dates: date + n, n + date and date - n move by whole days (the blank date
//   stays blank), date - date is the number of days; a result outside the
//   years 1 to 9999 is a fault ("Date out of range").
#ifndef HALDOR_RUNTIME_LANG_OPERATORS_H_
#define HALDOR_RUNTIME_LANG_OPERATORS_H_

#include <string_view>

#include "runtime/core/switches.h"
#include "runtime/lang/value.h"

namespace hal {

enum class BinaryOp {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kModulo,
  kPower,
  kEqual,       // =   (SET EXACT rules for texts)
  kExactEqual,  // ==  (texts must match byte for byte)
  kNotEqual,    // <> # !=  (negation of =)
  kLess,
  kGreater,
  kLessEqual,
  kGreaterEqual,
  kContains,  // $   left is a substring of right
};

// The operator as written, for messages ("+", "<=", "$").
const char* BinaryOpSymbol(BinaryOp op);

// Applies `op` to `a` and `b`. `out` must be neither `a` nor `b`.
void ApplyBinary(BinaryOp op, const Value& a, const Value& b, const Switches& switches, Value* out);

// Unary minus (and plus, which only checks the type) of a number.
void ApplyNegate(const Value& a, bool minus, Value* out);

// Compares two texts as = and the ordering operators do: with `exact` off
// over the length of the right-hand text (so "SMITHSON" equals "SMITH",
// "SMITH" is less than "SMITHSON", and everything equals ""), with `exact` on
// over the whole texts with trailing blanks ignored. Bytes compare unsigned.
// Returns <0, 0 or >0.
int CompareText(std::string_view a, std::string_view b, bool exact);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_OPERATORS_H_
