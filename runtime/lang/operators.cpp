/*
 * Applies one operator to two values, or a sign to one, and writes the result into the caller's
 * Value. ApplyBinary picks a helper by operator and operand types, and a pair that no branch
 * accepts ends in Mismatch, which throws. Results of Arithmetic go through SetFiniteNumber, and
 * shifted dates through SetShiftedDate, so the range checks sit in one place each. Compare settles
 * NIL and arrays first, then lets Order reduce the other operands to a sign that the operator
 * interprets. Nothing is remembered between calls: the SET switches come in as an argument.
 */
#include "runtime/lang/operators.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"

namespace hal {

namespace {

// Decimals beyond this carry no information in a double.
constexpr int kMaxDecimals = 15;

// The type as fault messages name it: TYPE()'s letter, NIL spelt out.
const char* TypeLetter(const Value& v) { return v.is_nil() ? "NIL" : v.type_code(); }

// Never returns, so a switch case may end with this call and cannot run on into the next label.
[[noreturn]] void Mismatch(BinaryOp op, const Value& a, const Value& b) {
  throw RuntimeFault(FaultKind::kTypeMismatch,
                     std::string("Type mismatch: ") + TypeLetter(a) + " " + BinaryOpSymbol(op) + " " + TypeLetter(b));
}

// Passes the number on unrounded and bounds only its count of decimals: a product of operands with
// 10 and 8 decimals asks for 18 and gets 15. The check comes first, so a fault leaves `out`
// unwritten.
void SetFiniteNumber(double n, int decimals, Value* out) {
  if (!std::isfinite(n)) throw RuntimeFault(FaultKind::kOther, "Numeric overflow");
  out->SetNumber(n, Value::kNoWidth, std::clamp(decimals, 0, kMaxDecimals));
}

bool IsWhole(double n) { return std::floor(n) == n; }

// True when `n` is shown exactly with `decimals` digits after the point.
bool ExactIn(double n, int decimals) {
  // The tolerance absorbs binary error. 0.3 / 0.1 comes out just under 3; with one decimal it
  // scales to just under 30 and still counts as exact. 1 / 3 with two decimals scales to 33.33 and
  // does not.
  double scale = std::pow(10.0, decimals);
  double scaled = n * scale;
  return std::fabs(scaled) < 1e15 &&
         std::fabs(std::nearbyint(scaled) - scaled) < 1e-9 * std::max(1.0, std::fabs(scaled));
}

// Day numbers of the first and last date a shift may reach; both ends are accepted.
const int32_t kFirstDay = DayNumber(1, 1, 1);
const int32_t kLastDay = DayNumber(9999, 12, 31);

// The fraction is cut toward zero, so a shift of 1.9 moves one day forward and -1.9 one day back.
// The blank date returns before the checks, so no shift makes it fault.
void SetShiftedDate(int32_t day, double shift, Value* out) {
  if (day == 0) {  // a blank date stays blank whatever is added
    out->SetDate(0);
    return;
  }
  // NaN compares false with both limits below and would reach the integer cast, so it has to be
  // caught here.
  if (!std::isfinite(shift)) throw RuntimeFault(FaultKind::kOther, "Date out of range");
  // Added as doubles, so a huge shift cannot overflow int32_t before the range test; the cast then
  // sees only values within the limits.
  double result = static_cast<double>(day) + std::trunc(shift);
  if (result < kFirstDay || result > kLastDay) throw RuntimeFault(FaultKind::kOther, "Date out of range");
  out->SetDate(static_cast<int32_t>(result));
}

// SetChars() replaces the content of `out` before `b` is read, which is why `out` must not be `b`.
void Concatenate(const Value& a, const Value& b, Value* out) {
  out->SetChars(a.text());
  out->mutable_text().append(b.text());
}

// "-" on texts: the left text's trailing blanks move to the end of the result.
void ConcatenateTrimmed(const Value& a, const Value& b, Value* out) {
  const std::string& left = a.text();
  // `keep` is the length up to the last non-blank. "AB  " - "CD" has keep 2 and gives "ABCD  ", as
  // long as "+" would make it. An all-blank left text finds nothing, so keep is 0 and all its
  // blanks move to the end.
  size_t keep = left.find_last_not_of(' ');
  keep = keep == std::string::npos ? 0 : keep + 1;
  out->SetChars(std::string_view(left).substr(0, keep));
  std::string& s = out->mutable_text();
  s.append(b.text());
  s.append(left.size() - keep, ' ');
}

// Both operands must already be known to be numbers. The count of decimals is worked out beside
// the value: 1.5 * 0.25 is 0.375 with 1 + 2 = 3 decimals.
void Arithmetic(BinaryOp op, const Value& a, const Value& b, const Switches& switches, Value* out) {
  const double x = a.number();
  const double y = b.number();
  const int da = a.decimals();
  const int db = b.decimals();
  switch (op) {
    case BinaryOp::kAdd: SetFiniteNumber(x + y, std::max(da, db), out); return;
    case BinaryOp::kSubtract: SetFiniteNumber(x - y, std::max(da, db), out); return;
    case BinaryOp::kMultiply: SetFiniteNumber(x * y, da + db, out); return;
    case BinaryOp::kDivide: {
      if (y == 0) throw RuntimeFault(FaultKind::kDivideByZero, "Zero divide");
      double q = x / y;
      int d = std::max(da, db);
      // 4.50 / 2 is 2.25, exact in two decimals, and keeps two. 1 / 3 is not exact in none, so it
      // gets switches.decimals; operands with more decimals than the switch keep their own count.
      SetFiniteNumber(q, ExactIn(q, d) ? d : std::max(d, switches.decimals), out);
      return;
    }
    case BinaryOp::kModulo:
      if (y == 0) throw RuntimeFault(FaultKind::kDivideByZero, "Zero divide");
      // fmod() gives the remainder the sign of the left operand: -7 % 3 is -1.
      SetFiniteNumber(std::fmod(x, y), std::max(da, db), out);
      return;
    case BinaryOp::kPower: {
      // pow() would give an infinity here, which SetFiniteNumber would report as an overflow
      // instead of a zero divide.
      if (x == 0 && y < 0) throw RuntimeFault(FaultKind::kDivideByZero, "Zero divide");
      double p = std::pow(x, y);
      // A negative base with a fractional exponent, such as -8 ^ 0.5, gives NaN. Testing before
      // SetFiniteNumber keeps the message specific.
      if (std::isnan(p)) throw RuntimeFault(FaultKind::kBadArgument, "Power of a negative number");
      // 2 ^ 10 stays without decimals, while 2 ^ -1 gets switches.decimals. The exponent's own
      // decimals never add to the result's.
      bool whole = IsWhole(x) && IsWhole(y) && y >= 0 && da == 0 && db == 0;
      SetFiniteNumber(p, whole ? 0 : std::max(da, switches.decimals), out);
      return;
    }
    default: break;
  }
}

// -1, 0, 1 for the operands of a comparison; texts by the rules of `op`.
int Order(BinaryOp op, const Value& a, const Value& b, const Switches& switches) {
  if (a.is_text() && b.is_text()) return CompareText(a.text(), b.text(), switches.exact);
  if (a.is_number() && b.is_number()) return a.number() < b.number() ? -1 : (a.number() > b.number() ? 1 : 0);
  if (a.is_date() && b.is_date()) return a.day() < b.day() ? -1 : (a.day() > b.day() ? 1 : 0);
  // The casts make .F. 0 and .T. 1, so .F. against .T. gives -1.
  if (a.is_logical() && b.is_logical()) return static_cast<int>(a.logical()) - static_cast<int>(b.logical());
  Mismatch(op, a, b);
}

bool IsNothing(const Value& v) { return v.is_nil() || v.is_unset(); }

bool Compare(BinaryOp op, const Value& a, const Value& b, const Switches& switches) {
  if (IsNothing(a) || IsNothing(b)) {
    // NIL is only equal or unequal to something.
    bool same = IsNothing(a) && IsNothing(b);
    if (op == BinaryOp::kEqual || op == BinaryOp::kExactEqual) return same;
    if (op == BinaryOp::kNotEqual) return !same;
    Mismatch(op, a, b);
  }
  if (op == BinaryOp::kExactEqual) {
    // CompareText is bypassed because it would ignore trailing blanks or a longer left text,
    // depending on SET EXACT.
    if (a.is_text() && b.is_text()) return a.text() == b.text();
    // Handles are compared, not elements, so two separate arrays with equal contents differ.
    if (a.is_array() && b.is_array()) return a.array_handle() == b.array_handle();
    return Order(op, a, b, switches) == 0;
  }
  // Arrays know only "==" here; "=" and "<>" against NIL have been answered above.
  if (a.is_array() || b.is_array()) Mismatch(op, a, b);
  int c = Order(op, a, b, switches);
  switch (op) {
    case BinaryOp::kEqual: return c == 0;
    case BinaryOp::kNotEqual: return c != 0;
    case BinaryOp::kLess: return c < 0;
    case BinaryOp::kGreater: return c > 0;
    case BinaryOp::kLessEqual: return c <= 0;
    case BinaryOp::kGreaterEqual: return c >= 0;
    default: break;
  }
  return false;
}

}  // namespace

const char* BinaryOpSymbol(BinaryOp op) {
  switch (op) {
    case BinaryOp::kAdd: return "+";
    case BinaryOp::kSubtract: return "-";
    case BinaryOp::kMultiply: return "*";
    case BinaryOp::kDivide: return "/";
    case BinaryOp::kModulo: return "%";
    case BinaryOp::kPower: return "^";
    case BinaryOp::kEqual: return "=";
    case BinaryOp::kExactEqual: return "==";
    case BinaryOp::kNotEqual: return "<>";
    case BinaryOp::kLess: return "<";
    case BinaryOp::kGreater: return ">";
    case BinaryOp::kLessEqual: return "<=";
    case BinaryOp::kGreaterEqual: return ">=";
    case BinaryOp::kContains: return "$";
  }
  return "?";
}

// With `exact` off the result is one-sided: "AB" against "A" is 0, but "A" against "AB" is -1.
// Callers must therefore keep the operands in their written order.
int CompareText(std::string_view a, std::string_view b, bool exact) {
  // Plain char may be signed, and bytes above 127 would then sort before the blank.
  auto byte = [](std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); };
  if (!exact) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      if (byte(a, i) != byte(b, i)) return byte(a, i) < byte(b, i) ? -1 : 1;
    }
    // Equal over the right-hand length: a longer left still matches.
    return a.size() >= b.size() ? 0 : -1;
  }
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The shorter text is read as if padded with blanks, so "AB" equals "AB  ". A longer text that
    // goes on with a byte below the blank, such as a tab, sorts first.
    unsigned char x = i < a.size() ? byte(a, i) : ' ';
    unsigned char y = i < b.size() ? byte(b, i) : ' ';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Operand order matters for dates: n + date is accepted, but n - date is a mismatch.
void ApplyBinary(BinaryOp op, const Value& a, const Value& b, const Switches& switches, Value* out) {
  switch (op) {
    case BinaryOp::kAdd:
      if (a.is_text() && b.is_text()) return Concatenate(a, b, out);
      if (a.is_number() && b.is_number()) return Arithmetic(op, a, b, switches, out);
      if (a.is_date() && b.is_number()) return SetShiftedDate(a.day(), b.number(), out);
      if (a.is_number() && b.is_date()) return SetShiftedDate(b.day(), a.number(), out);
      Mismatch(op, a, b);
    case BinaryOp::kSubtract:
      if (a.is_text() && b.is_text()) return ConcatenateTrimmed(a, b, out);
      if (a.is_number() && b.is_number()) return Arithmetic(op, a, b, switches, out);
      if (a.is_date() && b.is_number()) return SetShiftedDate(a.day(), -b.number(), out);
      if (a.is_date() && b.is_date()) {
        out->SetNumber(static_cast<double>(a.day()) - static_cast<double>(b.day()));
        return;
      }
      Mismatch(op, a, b);
    case BinaryOp::kMultiply:
    case BinaryOp::kDivide:
    case BinaryOp::kModulo:
    case BinaryOp::kPower:
      if (a.is_number() && b.is_number()) return Arithmetic(op, a, b, switches, out);
      Mismatch(op, a, b);
    case BinaryOp::kContains:
      if (a.is_text() && b.is_text()) {
        // The search is byte for byte, so case counts and SET EXACT plays no part.
        out->SetLogical(b.text().find(a.text()) != std::string::npos);
        return;
      }
      Mismatch(op, a, b);
    case BinaryOp::kEqual:
    case BinaryOp::kExactEqual:
    case BinaryOp::kNotEqual:
    case BinaryOp::kLess:
    case BinaryOp::kGreater:
    case BinaryOp::kLessEqual:
    case BinaryOp::kGreaterEqual: out->SetLogical(Compare(op, a, b, switches)); return;
  }
}

void ApplyNegate(const Value& a, bool minus, Value* out) {
  if (!a.is_number()) {
    throw RuntimeFault(FaultKind::kTypeMismatch, std::string("Type mismatch: ") + (minus ? "-" : "+") + TypeLetter(a));
  }
  // Plus also writes a result: the number keeps its decimals but loses any width of its own. A
  // change of sign cannot overflow, so no finite check is needed.
  out->SetNumber(minus ? -a.number() : a.number(), Value::kNoWidth, a.decimals());
}

}  // namespace hal
