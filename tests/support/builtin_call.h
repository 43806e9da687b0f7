// Test helpers for calling registered functions the way the evaluator does
// and for printing values in failure messages.
#ifndef HALDOR_TESTS_SUPPORT_BUILTIN_CALL_H_
#define HALDOR_TESTS_SUPPORT_BUILTIN_CALL_H_

#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/lang/function_registry.h"
#include "runtime/lang/value.h"
#include "runtime/runtime.h"

namespace hal {

// Calls the registered function `name` with `args`; throws when the name is
// not registered so that a missing built-in fails loudly.
inline Value CallBuiltin(Runtime& rt, const std::string& name, std::vector<Value> args) {
  const FunctionInfo* info = rt.functions().Find(name);
  if (info == nullptr) throw std::logic_error("not registered: " + name);
  return info->fn(rt, std::span<Value>(args));
}

// Lets gtest show values readably.
inline void PrintTo(const Value& v, std::ostream* os) {
  switch (v.type()) {
    case Type::kCharacter: *os << "C\"" << v.text() << "\""; break;
    case Type::kMemo: *os << "M\"" << v.text() << "\""; break;
    case Type::kNumber: *os << "N(" << v.number() << ", w" << v.width() << ", d" << v.decimals() << ")"; break;
    case Type::kDate: *os << "D(" << v.day() << ")"; break;
    case Type::kLogical: *os << (v.logical() ? ".T." : ".F."); break;
    case Type::kArray: *os << "A[" << v.array().size() << "]"; break;
    case Type::kNil: *os << "NIL"; break;
    case Type::kUnset: *os << "unset"; break;
  }
}

}  // namespace hal

#endif  // HALDOR_TESTS_SUPPORT_BUILTIN_CALL_H_
