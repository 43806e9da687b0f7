/*
 * Describes a list of expression texts: TypeOfText first finds each type without side effects,
 * then EvaluateText runs only where a real value is needed. Results go into the caller's parallel
 * arrays at the text's own index. A text that faults is marked U and the loop goes on.
 */
#include "runtime/lang/field_array_types.h"

#include <string>

#include "runtime/core/fault.h"
#include "runtime/lang/array_measures.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

// Index is 1-based; a value for an absent or too short array is dropped silently.
void Store(const Value& array, size_t index, Value value) {
  if (array.is_array() && index <= array.array().size()) array.array().at(index) = std::move(value);
}

}  // namespace

Value EvaluateQuery(Runtime& rt, std::string_view text) { return EvaluateText(rt, text); }

void FillValueDescriptions(Runtime& rt, const Value& names, const Value& types, const Value& widths,
                           const Value& decimals) {
  if (!names.is_array()) return;
  // Zeroed up front, past the filled names too, so skipped and non-numeric entries read 0.
  if (decimals.is_array()) {
    for (Value& d : decimals.array().elements()) d = Value::Number(0);
  }
  const size_t count = FilledCount(names);
  for (size_t i = 1; i <= count && i <= names.array().size(); ++i) {
    const Value& name = names.array().at(i);
    if (!name.is_text()) continue;
    std::string type = TypeOfText(rt, name.text());
    if (type == "U" || type == "UE") {
      Store(types, i, Value::Chars("U"));
      continue;
    }
    Value value;
    // UI means the type test stopped short of a program function, so only really calling it,
    // effects included, reveals the type.
    if (type == "UI" || widths.is_array() || decimals.is_array()) {
      try {
        value = EvaluateText(rt, name.text());
      } catch (const RuntimeFault&) {
        Store(types, i, Value::Chars("U"));
        continue;
      }
      if (type == "UI") type = value.type_code();
    }
    Store(types, i, Value::Chars(type));
    if (widths.is_array()) {
      double width = 0;
      switch (value.type()) {
        case Type::kNumber: width = static_cast<double>(ValueToText(value).size()); break;
        case Type::kDate: width = 8; break;
        case Type::kLogical: width = 1; break;
        case Type::kMemo: width = 10; break;
        case Type::kCharacter: width = static_cast<double>(value.text().size()); break;
        default: break;
      }
      Store(widths, i, Value::Number(width));
    }
    if (decimals.is_array() && value.is_number()) {
      std::string text = ValueToText(value);
      size_t point = text.find('.');
      // For "12.50" the size is 5 and the point is at 2, giving 5 - 2 - 1 = 2.
      Store(decimals, i, Value::Number(point == std::string::npos ? 0 : static_cast<double>(text.size() - point - 1)));
    }
  }
}

}  // namespace hal
