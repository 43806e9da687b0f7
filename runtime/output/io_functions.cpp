/*
 * Connects expression functions to the file services and the printer. Each lambda checks its
 * arguments, calls the matching service and wraps the result in a Value. Arguments of the wrong
 * type yield a default, such as false, an empty text or a skipped array, while an overlong memo
 * file raises a fault.
 */
#include "runtime/output/io_functions.h"

#include "runtime/core/fault.h"
#include "runtime/core/memo_limit.h"
#include "runtime/lang/function_registry.h"
#include "runtime/output/file_ops.h"
#include "runtime/output/printer.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

// Gives nullptr for an argument that is absent or not an array, which FillDirectoryArrays() takes
// as "skip this one". So a caller can ask for sizes alone by passing a non-array as the second
// argument.
ArrayValue* ArrayArg(std::span<Value> args, size_t i) {
  return i < args.size() && args[i].is_array() ? &args[i].array() : nullptr;
}

// A name made up only of dots and blanks, such as "..", has no separator but still names no
// ordinary file, so it is refused too.
bool InCurrentDirectory(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find_first_not_of(" .") != std::string::npos;
}

}  // namespace

void RegisterIoFunctions(FunctionRegistry& registry) {
  registry.Register({"FILE",
                     [](Runtime&, std::span<Value> args) {
                       return Value::Logical(!args.empty() && args[0].is_text() && FileExists(args[0].text()));
                     },
                     FunctionKind::kBuiltin, 1, 1});
  registry.Register({"ADIR",
                     [](Runtime&, std::span<Value> args) {
                       // A first argument that is not text is treated like a missing one and lists
                       // by "*.*".
                       std::string skeleton = !args.empty() && args[0].is_text() ? args[0].text() : "*.*";
                       int n = FillDirectoryArrays(skeleton, ArrayArg(args, 1), ArrayArg(args, 2), ArrayArg(args, 3),
                                                   ArrayArg(args, 4), ArrayArg(args, 5));
                       return Value::Number(n);
                     },
                     FunctionKind::kBuiltin, 0, 6, FunctionEffect::kState, Type::kNumber});  // fills arrays
  // An argument is accepted but ignored; the answer is for the current directory's disk.
  registry.Register({"DISKSPACE", [](Runtime&, std::span<Value>) { return Value::Number(DiskSpace()); },
                     FunctionKind::kBuiltin, 0, 1});
  registry.Register({"MEMOREAD",
                     [](Runtime&, std::span<Value> args) {
                       if (args.empty() || !args[0].is_text()) return Value::Chars("");
                       // The name is resolved before the directory test, so the test sees the path
                       // that will be read, with blanks trimmed.
                       std::string name = TypedFileName(args[0].text());
                       if (!InCurrentDirectory(name)) return Value::Chars("");
                       bool cut = false;
                       std::string text = MemoRead(name, &cut);
                       if (cut) {
                         // A shortened text would look like the whole file to the expression, so
                         // the call fails instead.
                         throw RuntimeFault(FaultKind::kBadArgument,
                                            "MEMOREAD(): " + name + " is longer than the longest memo (" +
                                                std::to_string(kMaxMemoLength) + " characters)");
                       }
                       return Value::Chars(std::move(text));
                     },
                     FunctionKind::kBuiltin, 1, 1});
  // The printer advances its position when output is queued, so PROW() and PCOL() already count
  // text not yet delivered.
  registry.Register({"PROW", [](Runtime& rt, std::span<Value>) { return Value::Number(rt.printer().prow()); },
                     FunctionKind::kBuiltin, 0, 0});
  registry.Register({"PCOL", [](Runtime& rt, std::span<Value>) { return Value::Number(rt.printer().pcol()); },
                     FunctionKind::kBuiltin, 0, 0});
  // Asks the port itself.
  registry.Register({"ISPRINTER", [](Runtime& rt, std::span<Value>) { return Value::Logical(rt.printer().IsReady()); },
                     FunctionKind::kBuiltin, 0, 0, FunctionEffect::kState, Type::kLogical});
}

}  // namespace hal
