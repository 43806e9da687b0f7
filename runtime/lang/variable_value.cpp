/*
 * Copies what Find points to, so callers hold no pointer into the variable store.
 */
#include "runtime/lang/variable_value.h"

#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"

namespace hal {

Value VariableValue(Runtime& rt, std::string_view name) {
  const Value* value = rt.memvars().Find(name);
  return value != nullptr ? *value : Value();
}

}  // namespace hal
