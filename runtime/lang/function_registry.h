// Functions an expression text may call by name: the built-ins, and the
// program's own functions its modules register (HELPBROW, IS_IT_TAG,
// _WILDCARD, ...). Only what is registered here is callable from a text;
// nothing that runs a command or writes, renames or erases a file is ever
// registered, because texts arrive in files from other people.
#ifndef HALDOR_RUNTIME_LANG_FUNCTION_REGISTRY_H_
#define HALDOR_RUNTIME_LANG_FUNCTION_REGISTRY_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;

// Arguments arrive as values; arrays inside them are shared, so a function
// may fill a caller's array. Missing trailing arguments are simply absent
// (args.size() is the PCOUNT()).
using NativeFunction = std::function<Value(Runtime& rt, std::span<Value> args)>;

enum class FunctionKind {
  kBuiltin,  // part of the language; TYPE() evaluates it
  kProgram,  // the program's own; TYPE() answers "UI" without calling it
};

// What a call does besides computing its value. Only functions without an
// effect run where a text is merely looked at: TYPE() answers for the others
// from their result type without calling them, and a text that arrives in a
// file where only a value is wanted (an index key) should call none of them.
enum class FunctionEffect {
  kNone,     // a value from its arguments, fields, memvars and the clock
  kState,    // changes state a later call sees or reaches outside the
             // program: a lock, the caller's arrays, the printer port
  kConsole,  // reads or changes the screen, the form switches, the speaker,
             // or takes a key that is waiting
  kWaits,    // may wait for the user
};

struct FunctionInfo {
  std::string name;  // upper case
  NativeFunction fn;
  FunctionKind kind = FunctionKind::kBuiltin;
  int min_args = 0;
  int max_args = -1;  // -1: no upper bound
  FunctionEffect effect = FunctionEffect::kNone;
  // For a function with an effect, the type of what it returns (kNil for
  // nothing): TYPE() answers with it instead of calling the function.
  Type result = Type::kNil;

  // Whether the call only computes a value.
  bool pure() const { return effect == FunctionEffect::kNone; }
};

class FunctionRegistry {
 public:
  FunctionRegistry() = default;
  FunctionRegistry(const FunctionRegistry&) = delete;
  FunctionRegistry& operator=(const FunctionRegistry&) = delete;

  // Adds or replaces a function; the name is stored in upper case.
  void Register(FunctionInfo info);
  // The function of that name in any case, or nullptr.
  const FunctionInfo* Find(std::string_view name) const;
  // True when `fn` may be called from a text that arrives in a file and is
  // run unattended, such as an index key: a built-in that only computes its
  // result from its arguments and the current record (string, number and
  // date functions, RECNO(), DELETED() ...), never touching the console, a
  // dialog, a file or the work areas, and never waiting.
  static bool IsPure(const FunctionInfo& fn);
  // Incremented by every Register(); compiled calls re-resolve when it changes.
  uint64_t generation() const { return generation_; }

 private:
  std::unordered_map<std::string, FunctionInfo> functions_;
  uint64_t generation_ = 1;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_FUNCTION_REGISTRY_H_
