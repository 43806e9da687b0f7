/*
 * Fills the caller's registry group by group; a name registered twice keeps the later group's
 * function.
 */
#include "runtime/lang/builtins/builtins.h"

namespace hal {

void RegisterBuiltins(FunctionRegistry& registry) {
  RegisterStringBuiltins(registry);
  RegisterNumberBuiltins(registry);
  RegisterDateBuiltins(registry);
  RegisterArrayBuiltins(registry);
  RegisterMemoBuiltins(registry);
  RegisterMiscBuiltins(registry);
}

}  // namespace hal
