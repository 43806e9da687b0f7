/*
 * Registers two built-ins that capture nothing and work only from the Runtime handed to them at
 * call time.
 */
#include "runtime/lang/evaluator_functions.h"

#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/function_registry.h"
#include "runtime/runtime.h"

namespace hal {

void RegisterEvaluatorFunctions(FunctionRegistry& registry) {
  registry.Register(FunctionInfo{"TYPE",
                                 [](Runtime& rt, std::span<Value> args) {
                                   // Indexing args[0] needs no size check: CallNode enforces the
                                   // 1, 1 argument bounds below before it calls.
                                   if (!args[0].is_text())
                                     throw RuntimeFault(FaultKind::kTypeMismatch, "Type mismatch: TYPE() needs a text");
                                   // The argument is already evaluated, so TYPE(x) with x holding
                                   // "a+1" passes on a+1, not x.
                                   return Value::Chars(TypeOfText(rt, args[0].text()));
                                 },
                                 FunctionKind::kBuiltin, 1, 1});
  registry.Register(FunctionInfo{"PCOUNT",
                                 [](Runtime& rt, std::span<Value>) { return Value::Number(rt.memvars().pcount()); },
                                 FunctionKind::kBuiltin, 0, 0});
}

}  // namespace hal
