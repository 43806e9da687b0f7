/*
 * Builds the services and registers the functions expressions may call. The work areas come last,
 * once the other services they can reach through the Runtime exist, and then become the field
 * access.
 */
#include "runtime/runtime.h"

#include "runtime/lang/builtins/builtins.h"
#include "runtime/lang/evaluator_functions.h"
#include "runtime/lang/expression_cache.h"
#include "runtime/output/alternate_file.h"
#include "runtime/output/file_handles.h"
#include "runtime/output/io_functions.h"
#include "runtime/output/printer.h"
#include "runtime/screen/console.h"
#include "runtime/screen/console_functions.h"
#include "runtime/storage/table_functions.h"
#include "runtime/storage/work_areas.h"

namespace hal {

Runtime::Runtime()
    : clock_(std::make_unique<SystemClock>()),
      expressions_(std::make_unique<ExpressionCache>()),
      printer_(std::make_unique<Printer>()),
      alternate_(std::make_unique<AlternateFile>()),
      files_(std::make_unique<FileHandleTable>()),
      console_(std::make_unique<Console>(*this)) {
  RegisterBuiltins(functions_);
  RegisterIoFunctions(functions_);
  RegisterEvaluatorFunctions(functions_);
  RegisterConsoleFunctions(functions_);
  RegisterTableFunctions(functions_);
  work_areas_ = std::make_unique<WorkAreas>(*this);
  field_access_ = work_areas_.get();
}

// Defined here because the unique_ptr members need the complete service types to delete them.
// Members are destroyed in reverse order of declaration, work areas first.
Runtime::~Runtime() = default;

}  // namespace hal
