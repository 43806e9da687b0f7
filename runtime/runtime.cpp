#include "runtime/runtime.h"

#include "runtime/builtins.h"
#include "runtime/console.h"
#include "runtime/console_functions.h"
#include "runtime/evaluator_functions.h"
#include "runtime/expression_cache.h"
#include "runtime/io_functions.h"

namespace hal {

Runtime::Runtime() : clock_(std::make_unique<SystemClock>()), expressions_(std::make_unique<ExpressionCache>()),
      console_(std::make_unique<Console>(*this)) {
  RegisterBuiltins(functions_);
  RegisterIoFunctions(functions_);
  RegisterEvaluatorFunctions(functions_);
  RegisterConsoleFunctions(functions_);
}

Runtime::~Runtime() = default;

}  // namespace hal
