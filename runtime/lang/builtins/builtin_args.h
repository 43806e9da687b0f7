// Checked access to the arguments of a built-in function call. Every
// accessor names the function and the argument in the fault it throws, so a
// nonsense expression text ends with a clear message instead of a crash.
#ifndef HALDOR_RUNTIME_LANG_BUILTINS_BUILTIN_ARGS_H_
#define HALDOR_RUNTIME_LANG_BUILTINS_BUILTIN_ARGS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

class BuiltinArgs {
 public:
  // `function` is the upper-case name used in fault messages.
  BuiltinArgs(std::string_view function, std::span<Value> args) : function_(function), args_(args) {}
  BuiltinArgs(const BuiltinArgs&) = delete;
  BuiltinArgs& operator=(const BuiltinArgs&) = delete;

  size_t size() const { return args_.size(); }

  // True when argument `i` (0-based) was passed and is neither unset nor NIL;
  // optional arguments that are absent take their defaults.
  bool Has(size_t i) const;

  // Argument `i` as it is. Throws kBadArgument when it was not passed.
  Value& At(size_t i) const;

  // Argument `i` as character or memo text. Throws kTypeMismatch for any
  // other type and kBadArgument when it is missing.
  const std::string& Text(size_t i) const;

  // Argument `i` as a number (kTypeMismatch otherwise).
  double Number(size_t i) const;

  // Argument `i` as an integer: the number truncated toward zero and held to
  // +/-2^53 (NaN counts as 0), so casts from it are always defined.
  int64_t Integer(size_t i) const;
  // The same, or `fallback` when the argument is absent.
  int64_t IntegerOr(size_t i, int64_t fallback) const;

  // Argument `i` as a date's day number (kTypeMismatch otherwise).
  int32_t Date(size_t i) const;

  // Argument `i` as an array (kTypeMismatch otherwise).
  ArrayValue& Array(size_t i) const;

  // Throws kTypeMismatch for argument `i` ("Type mismatch in NAME(),
  // argument i+1").
  [[noreturn]] void Mismatch(size_t i) const;

  // Throws kBadArgument with "NAME(): " + `what`.
  [[noreturn]] void Bad(std::string_view what) const;

 private:
  std::string_view function_;
  std::span<Value> args_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_BUILTINS_BUILTIN_ARGS_H_
