/*
 * Enters HELPBROW in the function registry, with CheckCodeOrPickCall doing the work of a call.
 */
#include "ui/dialogs/dialog_functions.h"

#include "runtime/lang/function_registry.h"
#include "ui/dialogs/help_browse.h"

namespace hal::ui {

void RegisterDialogFunctions(FunctionRegistry& registry) {
  // The limits 3 and 13 match the argument indexes 0 to 12 read there.
  registry.Register(FunctionInfo{"HELPBROW",
                                 [](Runtime& rt, std::span<Value> args) { return CheckCodeOrPickCall(rt, args); },
                                 FunctionKind::kProgram, 3, 13, FunctionEffect::kWaits, Type::kLogical});
}

}  // namespace hal::ui
