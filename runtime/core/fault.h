// Run-time faults: the errors the program does not handle itself. They are
// thrown as exceptions and reported by the run time ("Proc NAME line N,
// description") before the program ends; code that expects a fault (TYPE(),
// a VALID test) catches it.
#ifndef HALDOR_RUNTIME_CORE_FAULT_H_
#define HALDOR_RUNTIME_CORE_FAULT_H_

#include <stdexcept>
#include <string>

namespace hal {

enum class FaultKind {
  kSyntax,        // an expression text that does not parse
  kUndefined,     // a name that is neither a field nor a variable
  kTypeMismatch,  // an operator or function given the wrong type
  kDivideByZero,
  kBadArgument,  // a function argument out of range
  kBadIndex,     // an array subscript out of range
  kNotCallable,  // a function that expression texts may not call, or none by that name
  kTooComplex,   // an expression nested too deeply or too long
  kOpenFailed,   // a file that could not be opened
  kPrinterNotReady,
  kData,   // a damaged table, memo or index
  kInUse,  // a file another user holds (shared-use lock refused): NETERR()
  kOther,
};

class RuntimeFault : public std::runtime_error {
 public:
  RuntimeFault(FaultKind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
  FaultKind kind() const { return kind_; }
  // The text shown after "Proc NAME line N, ".
  std::string description() const { return what(); }

 private:
  FaultKind kind_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_FAULT_H_
