#include "runtime/runtime.h"

#include "runtime/builtins.h"
#include "runtime/evaluator_functions.h"
#include "runtime/expression_cache.h"
#include "runtime/io_functions.h"

namespace hal {

Runtime::Runtime() : clock_(std::make_unique<SystemClock>()), expressions_(std::make_unique<ExpressionCache>()) {
  RegisterBuiltins(functions_);
  RegisterIoFunctions(functions_);
  RegisterEvaluatorFunctions(functions_);
}

Runtime::~Runtime() = default;

}  // namespace hal
