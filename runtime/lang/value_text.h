// Values shown as text the way the lists and entry dialogs lay them out.
#ifndef HALDOR_RUNTIME_LANG_VALUE_TEXT_H_
#define HALDOR_RUNTIME_LANG_VALUE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// `value` as text: character unchanged; a date as MM/DD/YY; a number
// right-aligned in its standard width with its decimals (the width it
// carries, else 10 positions before the decimal point, as STR() without a
// width shows it; a number too wide for that is shown as asterisks);
// logical ".T." or ".F."; memo, arrays and unset values "".
std::string ValueToText(const Value& value);

// The text of a character or memo value as it stands; "" for a value of any
// other type (a field or array element read where text is expected).
std::string TextOrEmpty(const Value& value);

// VAR2CHAR: the value of the visible memory variable `name` as text
// (ValueToText); "" when no such variable exists.
std::string VariableText(Runtime& rt, std::string_view name);

// VARLEN: the length of `value` shown as text: ValueToText(value).size().
size_t ValueTextLength(const Value& value);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_VALUE_TEXT_H_
