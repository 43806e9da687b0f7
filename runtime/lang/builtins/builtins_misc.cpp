// EMPTY and MEMORY. (PCOUNT lives with the evaluator's own functions.)
#include <unistd.h>

#include "runtime/lang/builtins/builtin_args.h"
#include "runtime/lang/builtins/builtins.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

Value Empty(Runtime&, std::span<Value> args) {
  BuiltinArgs a("EMPTY", args);
  return Value::Logical(a.size() == 0 || a.At(0).IsEmpty());
}

// MEMORY(n): the memory the system has available, in kilobytes. The
// argument (0 in this program) selects nothing here: every kind of free
// memory the language can ask about is the same pool on this system.
Value Memory(Runtime&, std::span<Value> args) {
  BuiltinArgs a("MEMORY", args);
  if (a.Has(0)) a.Number(0);  // the argument must still be a number
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  double kb = pages > 0 && page_size > 0 ? static_cast<double>(pages) * static_cast<double>(page_size) / 1024.0 : 0;
  return Value::Number(static_cast<double>(static_cast<long long>(kb)));
}

void Add(FunctionRegistry& registry, const char* name, NativeFunction fn, int min_args, int max_args) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args});
}

}  // namespace

void RegisterMiscBuiltins(FunctionRegistry& registry) {
  Add(registry, "EMPTY", Empty, 1, 1);
  Add(registry, "MEMORY", Memory, 0, 1);
}

}  // namespace hal
