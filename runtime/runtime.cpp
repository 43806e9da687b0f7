#include "runtime/runtime.h"

#include "runtime/builtins.h"

namespace hal {

Runtime::Runtime() : clock_(std::make_unique<SystemClock>()) { RegisterBuiltins(functions_); }

Runtime::~Runtime() = default;

}  // namespace hal
