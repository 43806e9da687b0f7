#include "runtime/lang/function_registry.h"

#include <utility>

namespace hal {

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

void FunctionRegistry::Register(FunctionInfo info) {
  info.name = Upper(info.name);
  std::string key = info.name;
  functions_[key] = std::move(info);
  ++generation_;
}

const FunctionInfo* FunctionRegistry::Find(std::string_view name) const {
  auto it = functions_.find(Upper(name));
  return it == functions_.end() ? nullptr : &it->second;
}

}  // namespace hal
