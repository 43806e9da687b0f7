// The value of a memory variable taken by the commands that pass the
// program's variables (the field arrays FLDSX, DESX, TYPX ...) on.
#ifndef HALDOR_RUNTIME_LANG_VARIABLE_VALUE_H_
#define HALDOR_RUNTIME_LANG_VARIABLE_VALUE_H_

#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// A copy of the visible memory variable `name` (an array is copied whole);
// an unset Value when no such variable exists.
Value VariableValue(Runtime& rt, std::string_view name);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_VARIABLE_VALUE_H_
