#include "runtime/runtime.h"

#include "runtime/console.h"
#include "runtime/console_functions.h"
#include "runtime/console_output.h"
#include "runtime/io_functions.h"

namespace hal {

Runtime::Runtime() : clock_(std::make_unique<SystemClock>()), console_(std::make_unique<Console>(*this)) {
  RegisterConsoleFunctions(functions_);
  RegisterIoFunctions(functions_);
  ConnectConsoleOutput(*this);
}

Runtime::~Runtime() = default;

}  // namespace hal
