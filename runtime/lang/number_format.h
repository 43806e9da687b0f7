// Numbers as the language writes and reads them: STR()'s fixed-width form,
// the "standard" form a number shows in when no width is asked for, decimal
// rounding half away from zero, and VAL()'s reading of a number from text.
//
// Rounding works on the shortest decimal text that reads back as the same
// double, so 2.675 rounds to 2.68 and 1.005 to 1.01 as a user expects, not
// as the binary approximation of those literals would.
#ifndef HALDOR_RUNTIME_LANG_NUMBER_FORMAT_H_
#define HALDOR_RUNTIME_LANG_NUMBER_FORMAT_H_

#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

// Width STR() uses for an integer when no width is given or known.
inline constexpr int kDefaultNumberWidth = 10;
// Largest width STR()/TRANSFORM() produce; larger requests are a fault.
inline constexpr int kMaxNumberWidth = 1024;

// The digits of |n| rounded half away from zero to `decimals` places (a
// negative count rounds to tens, hundreds, ...). `integer` has no leading
// zeros but is at least "0"; `fraction` has exactly max(decimals, 0) digits.
// `negative` is false when the rounded value is zero, so -0.001 rounded to
// two places has no sign. `ok` is false for NaN and infinities.
struct RoundedDigits {
  bool ok = false;
  bool negative = false;
  std::string integer;
  std::string fraction;
};
RoundedDigits RoundToDigits(double n, int decimals);

// `n` rounded half away from zero to `decimals` places (negative: to tens,
// hundreds, ...). NaN and infinities come back unchanged.
double RoundHalfAwayFromZero(double n, int decimals);

// STR(n, width, decimals): right-aligned in `width` columns with `decimals`
// places. When the number does not fit, the leading "0" of a pure fraction is
// dropped and then decimals are given up one at a time; when even the integer
// part with its sign does not fit, or for NaN and infinities, the result is
// `width` asterisks. width <= 0 gives "". Negative decimals count as 0.
std::string FormatNumber(double n, int width, int decimals);

// The width STR(v) uses for a numeric value with no width argument: the
// value's own width when it has one (a field), otherwise 10 integer columns
// plus the point and the decimals the value carries.
int StandardNumberWidth(const Value& v);

// A numeric value as the language shows it when nothing else is asked for
// (STR(v) with one argument, ?, VAR2CHAR-style conversion): its standard
// width and its own decimals.
std::string NumberToText(const Value& v);

// The same text without leading blanks ("number as text without blanks").
std::string NumberToTrimmedText(const Value& v);

// VAL(text): skips leading blanks, reads an optional sign, digits, an
// optional point and digits, and stops at the first other character. The
// result carries as many decimals as the text had after the point; text
// without a number gives 0.
Value NumberFromText(std::string_view text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_NUMBER_FORMAT_H_
