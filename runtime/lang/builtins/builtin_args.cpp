/*
 * Checks built-in function arguments before use. The typed accessors fetch through At, which
 * rejects a missing argument, then test the type and leave through Mismatch if it is wrong;
 * Integer and IntegerOr build on Number.
 */
#include "runtime/lang/builtins/builtin_args.h"

#include <cmath>

#include "runtime/core/fault.h"

namespace hal {

namespace {

constexpr double kIntegerLimit = 9007199254740992.0;  // 2^53

}  // namespace

bool BuiltinArgs::Has(size_t i) const { return i < args_.size() && !args_[i].is_unset() && !args_[i].is_nil(); }

// The reference points into the caller's span, so writing through it changes the caller's
// argument.
Value& BuiltinArgs::At(size_t i) const {
  if (i >= args_.size()) {
    throw RuntimeFault(FaultKind::kBadArgument,
                       "Missing argument " + std::to_string(i + 1) + " to " + std::string(function_) + "()");
  }
  return args_[i];
}

const std::string& BuiltinArgs::Text(size_t i) const {
  const Value& v = At(i);
  if (!v.is_text()) Mismatch(i);
  return v.text();
}

double BuiltinArgs::Number(size_t i) const {
  const Value& v = At(i);
  if (!v.is_number()) Mismatch(i);
  return v.number();
}

int64_t BuiltinArgs::Integer(size_t i) const {
  double n = Number(i);
  // NaN fails both limit comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(n)) return 0;
  n = std::trunc(n);
  // Infinity survives trunc and is caught here.
  if (n > kIntegerLimit) n = kIntegerLimit;
  if (n < -kIntegerLimit) n = -kIntegerLimit;
  return static_cast<int64_t>(n);
}

// The fallback covers unset and NIL as well, but a value of another type still throws.
int64_t BuiltinArgs::IntegerOr(size_t i, int64_t fallback) const { return Has(i) ? Integer(i) : fallback; }

int32_t BuiltinArgs::Date(size_t i) const {
  const Value& v = At(i);
  if (!v.is_date()) Mismatch(i);
  return v.day();
}

ArrayValue& BuiltinArgs::Array(size_t i) const {
  const Value& v = At(i);
  if (!v.is_array()) Mismatch(i);
  return v.array();
}

void BuiltinArgs::Mismatch(size_t i) const {
  throw RuntimeFault(FaultKind::kTypeMismatch,
                     "Type mismatch in " + std::string(function_) + "(), argument " + std::to_string(i + 1));
}

void BuiltinArgs::Bad(std::string_view what) const {
  throw RuntimeFault(FaultKind::kBadArgument, std::string(function_) + "(): " + std::string(what));
}

}  // namespace hal
