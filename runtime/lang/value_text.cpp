#include "runtime/lang/value_text.h"

#include <algorithm>

#include "runtime/core/date.h"
#include "runtime/lang/number_format.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

// Positions before the decimal point of a number that carries no width.
constexpr int kDefaultIntegerWidth = 10;
// The widest a number's text may be: numeric fields hold at most 19 places.
constexpr int kMaxNumberWidth = 32;

std::string NumberText(const Value& value) {
  const int decimals = std::clamp(value.decimals(), 0, kMaxNumberWidth - 2);
  int width = value.width();
  if (width <= 0) width = decimals > 0 ? kDefaultIntegerWidth + 1 + decimals : kDefaultIntegerWidth;
  width = std::min(width, kMaxNumberWidth);
  // Rounded as ROUND() and STR() round; a value that rounds to zero has no
  // minus sign.
  const RoundedDigits digits = RoundToDigits(value.number(), decimals);
  if (!digits.ok) return std::string(static_cast<size_t>(width), '*');
  std::string text = digits.negative ? "-" : "";
  text += digits.integer;
  if (decimals > 0) text += "." + digits.fraction;
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::string ValueToText(const Value& value) {
  switch (value.type()) {
    case Type::kCharacter: return value.text();
    case Type::kNumber: return NumberText(value);
    case Type::kDate: return DateToText(value.day());
    case Type::kLogical: return value.logical() ? ".T." : ".F.";
    case Type::kMemo:
    case Type::kArray:
    case Type::kUnset:
    case Type::kNil: break;
  }
  return "";
}

std::string TextOrEmpty(const Value& value) { return value.is_text() ? value.text() : std::string(); }

std::string VariableText(Runtime& rt, std::string_view name) {
  const Value* value = rt.memvars().Find(name);
  return value == nullptr ? "" : ValueToText(*value);
}

size_t ValueTextLength(const Value& value) { return ValueToText(value).size(); }

}  // namespace hal
