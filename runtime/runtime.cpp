#include "runtime/runtime.h"

#include "runtime/evaluator_functions.h"
#include "runtime/expression_cache.h"

namespace hal {

Runtime::Runtime() : clock_(std::make_unique<SystemClock>()), expressions_(std::make_unique<ExpressionCache>()) {
  RegisterEvaluatorFunctions(functions_);
}

Runtime::~Runtime() = default;

}  // namespace hal
