#include "runtime/lang/function_registry.h"

#include <utility>

#include "runtime/core/ascii_text.h"

namespace hal {

void FunctionRegistry::Register(FunctionInfo info) {
  info.name = AsciiUpper(info.name);
  std::string key = info.name;
  functions_[key] = std::move(info);
  ++generation_;
}

const FunctionInfo* FunctionRegistry::Find(std::string_view name) const {
  auto it = functions_.find(AsciiUpper(name));
  return it == functions_.end() ? nullptr : &it->second;
}

}  // namespace hal
