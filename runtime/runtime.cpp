#include "runtime/runtime.h"

namespace hal {

Runtime::Runtime() : clock_(std::make_unique<SystemClock>()) {}

Runtime::~Runtime() = default;

}  // namespace hal
