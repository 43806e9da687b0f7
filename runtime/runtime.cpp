#include "runtime/runtime.h"

#include "runtime/builtins.h"
#include "runtime/console.h"
#include "runtime/console_functions.h"
#include "runtime/evaluator_functions.h"
#include "runtime/expression_cache.h"
#include "runtime/io_functions.h"
#include "runtime/table_functions.h"
#include "runtime/work_areas.h"

namespace hal {

Runtime::Runtime()
    : clock_(std::make_unique<SystemClock>()),
      expressions_(std::make_unique<ExpressionCache>()),
      console_(std::make_unique<Console>(*this)) {
  RegisterBuiltins(functions_);
  RegisterIoFunctions(functions_);
  RegisterEvaluatorFunctions(functions_);
  RegisterConsoleFunctions(functions_);
  RegisterTableFunctions(functions_);
  work_areas_ = std::make_unique<WorkAreas>(*this);
  field_access_ = work_areas_.get();
}

Runtime::~Runtime() = default;

}  // namespace hal
