#include "runtime/runtime.h"

#include "runtime/builtins.h"
#include "runtime/io_functions.h"

namespace hal {

Runtime::Runtime() : clock_(std::make_unique<SystemClock>()) {
  RegisterBuiltins(functions_);
  RegisterIoFunctions(functions_);
}

Runtime::~Runtime() = default;

}  // namespace hal
