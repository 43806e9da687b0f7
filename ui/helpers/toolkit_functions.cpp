/*
 * Registers the toolkit's helpers under the names expression texts call them by. Each lambda takes
 * its arguments through the checking readers below, passes them to a helper and wraps the result
 * in a Value. A missing or wrongly typed argument ends the call with a fault before the helper
 * runs, except for the array measures, which accept anything.
 */
#include "ui/helpers/toolkit_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "runtime/core/date_words.h"
#include "runtime/core/delimited_field.h"
#include "runtime/core/fault.h"
#include "runtime/core/fixed_width.h"
#include "runtime/core/text_utils.h"
#include "runtime/core/wildcard.h"
#include "runtime/lang/array_measures.h"
#include "runtime/lang/field_array_types.h"
#include "runtime/lang/function_registry.h"
#include "runtime/lang/is_one_of.h"
#include "runtime/runtime.h"
#include "ui/helpers/current_colors.h"

namespace hal::ui {

namespace {

// The longest character value the language holds.
constexpr int64_t kMaxTextLength = 65535;
// Whole numbers are taken within this range; beyond it every count or
// length means "more than any text has".
constexpr double kIntegerLimit = 1e15;

// `position` counts from 0 and the message from 1: a number given to PROPER reads "PROPER():
// argument 1 is not character". It never returns, so the readers can use the argument right after
// their check.
[[noreturn]] void Mismatch(const char* function, size_t position, const char* wanted) {
  throw RuntimeFault(FaultKind::kTypeMismatch,
                     std::string(function) + "(): argument " + std::to_string(position + 1) + " is not " + wanted);
}

// The count is tested before the element is touched, so a missing argument raises the same fault
// as a wrong type.
const std::string& TextArg(std::span<Value> args, size_t i, const char* function) {
  if (i >= args.size() || !args[i].is_text()) Mismatch(function, i, "character");
  return args[i].text();
}

// A numeric argument as a whole number, cut toward zero as INT() does.
int64_t IntegerArg(std::span<Value> args, size_t i, const char* function) {
  if (i >= args.size() || !args[i].is_number()) Mismatch(function, i, "numeric");
  const double n = args[i].number();
  // clamp lets a NaN through, and converting one to an integer is undefined.
  if (std::isnan(n)) return 0;
  // Clamping comes before the cast because a double outside the int64_t range cannot be converted.
  // 2.9 gives 2, -2.9 gives -2 and 1e20 gives 1e15.
  return static_cast<int64_t>(std::trunc(std::clamp(n, -kIntegerLimit, kIntegerLimit)));
}

int32_t DateArg(std::span<Value> args, size_t i, const char* function) {
  if (i >= args.size() || !args[i].is_date()) Mismatch(function, i, "a date");
  return args[i].day();
}

// Does not raise a fault: a missing argument reads as an unset value. That value is static so the
// returned reference stays valid.
const Value& AnyArg(std::span<Value> args, size_t i) {
  static const Value kUnset;
  return i < args.size() ? args[i] : kUnset;
}

// Negative lengths become 0 here, since a direct conversion to size_t would wrap them to huge
// counts.
size_t LengthArg(std::span<Value> args, size_t i, const char* function) {
  const int64_t n = IntegerArg(args, i, function);
  return n < 0 ? 0 : static_cast<size_t>(n);
}

// Every function added here is registered as kProgram, with the fewest and most arguments it
// takes.
void Add(FunctionRegistry& registry, const char* name, int min_args, int max_args, NativeFunction fn) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kProgram, min_args, max_args});
}

}  // namespace

void RegisterToolkitFunctions(FunctionRegistry& registry) {
  RegisterColorFunctions(registry);
  // EVALQ evaluates the text it is given; that text may call program
  // functions, so EVALQ counts as one (TYPE() does not run it).
  Add(registry, "EVALQ", 1, 1,
      [](Runtime& rt, std::span<Value> args) { return EvaluateQuery(rt, TextArg(args, 0, "EVALQ")); });
  Add(registry, "_WILDCARD", 2, 2, [](Runtime&, std::span<Value> args) {
    return Value::Logical(MatchesWildcard(TextArg(args, 0, "_WILDCARD"), TextArg(args, 1, "_WILDCARD")));
  });
  Add(registry, "DTOW", 1, 1,
      [](Runtime&, std::span<Value> args) { return Value::Chars(DateInWords(DateArg(args, 0, "DTOW"))); });
  Add(registry, "STOD", 1, 1,
      [](Runtime&, std::span<Value> args) { return Value::Date(DateFromDigits(TextArg(args, 0, "STOD"))); });
  Add(registry, "TAKEOUT", 3, 3, [](Runtime&, std::span<Value> args) {
    return Value::Chars(
        DelimitedField(TextArg(args, 0, "TAKEOUT"), TextArg(args, 1, "TAKEOUT"), IntegerArg(args, 2, "TAKEOUT")));
  });
  Add(registry, "PROPER", 1, 1,
      [](Runtime&, std::span<Value> args) { return Value::Chars(ProperCase(TextArg(args, 0, "PROPER"))); });
  // Both answer 0 for anything that is not an array, as callers rely on.
  Add(registry, "ALENG", 1, 1,
      [](Runtime&, std::span<Value> args) { return Value::Number(static_cast<double>(FilledCount(AnyArg(args, 0)))); });
  Add(registry, "BIGELEM", 1, 1, [](Runtime&, std::span<Value> args) {
    return Value::Number(static_cast<double>(LongestTextLength(AnyArg(args, 0))));
  });
  Add(registry, "ADDSPACE", 2, 2, [](Runtime&, std::span<Value> args) {
    const std::string& text = TextArg(args, 0, "ADDSPACE");
    const size_t n = LengthArg(args, 1, "ADDSPACE");
    // Checked before the text is built, so a huge length raises a fault instead of asking for that
    // much memory. 65535 is still accepted, 65536 is not.
    if (n > static_cast<size_t>(kMaxTextLength)) {
      throw RuntimeFault(FaultKind::kBadArgument, "ADDSPACE(): length " + std::to_string(n) + " is too long");
    }
    return Value::Chars(FitToWidth(text, n));
  });
  Add(registry, "ALLBUT", 2, 2, [](Runtime&, std::span<Value> args) {
    return Value::Chars(DropLast(TextArg(args, 0, "ALLBUT"), LengthArg(args, 1, "ALLBUT")));
  });
  // The mode is read with IntegerArg, not LengthArg, so a negative one reaches SqueezeBlanks
  // unchanged.
  Add(registry, "CRUNCH", 2, 2, [](Runtime&, std::span<Value> args) {
    return Value::Chars(SqueezeBlanks(TextArg(args, 0, "CRUNCH"), IntegerArg(args, 1, "CRUNCH")));
  });
  Add(registry, "STRIPSKEL", 1, 1,
      [](Runtime&, std::span<Value> args) { return Value::Chars(DirectoryPart(TextArg(args, 0, "STRIPSKEL"))); });
  // Tests the first argument against the up to nine that follow; with one argument the list of
  // candidates is empty.
  Add(registry, "ISPART", 1, 10, [](Runtime& rt, std::span<Value> args) {
    // Both args[0] and subspan(1) need at least one argument.
    if (args.empty()) Mismatch("ISPART", 0, "given");
    return Value::Logical(IsOneOf(rt, args[0], std::span<const Value>(args).subspan(1)));
  });
}

}  // namespace hal::ui
