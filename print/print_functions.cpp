/*
 * Makes four printer routines callable by name from expression texts. Each entry is a small
 * adapter that checks its loosely typed arguments, replaces or drops unsuitable ones, calls the
 * C++ routine and wraps the answer as a Value.
 */
#include "print/print_functions.h"

#include <cmath>
#include <string>
#include <vector>

#include "print/port_chooser.h"
#include "print/printer_error_box.h"
#include "print/printer_readiness.h"
#include "runtime/lang/function_registry.h"
#include "runtime/output/printer_ports.h"

namespace hal {

void RegisterPrintFunctions(FunctionRegistry& registry) {
  registry.Register(FunctionInfo{"PRNPORT",
                                 [](Runtime& rt, std::span<Value> args) {
                                   std::vector<std::string> names;
                                   for (const Value& arg : args) {
                                     // Arguments that are not port names are dropped silently. If
                                     // none is left, the chooser gets an empty list and offers its
                                     // defaults, just as for a call without arguments.
                                     if (arg.is_text() && !PrinterPorts::PortName(arg.text()).empty()) {
                                       names.push_back(arg.text());
                                     }
                                   }
                                   return Value::Chars(ChoosePrinterPort(rt, names));
                                 },
                                 FunctionKind::kProgram, 0, static_cast<int>(kChooserMaxPorts)});
  registry.Register(FunctionInfo{"P_READY",
                                 [](Runtime& rt, std::span<Value> args) {
                                   // A missing or non-text argument means LPT1, but an empty text
                                   // is passed on as it is and gives false.
                                   const bool named = !args.empty() && args[0].is_text();
                                   return Value::Logical(CheckPrinterReady(rt, named ? args[0].text() : "LPT1"));
                                 },
                                 FunctionKind::kProgram, 0, 1});
  registry.Register(FunctionInfo{"ISPRN",
                                 [](Runtime& rt, std::span<Value> args) {
                                   if (args.empty() || !args[0].is_number() || std::isnan(args[0].number())) {
                                     return Value::Logical(false);
                                   }
                                   // The fraction is cut off, so 2.9 asks about port 2. The range
                                   // is tested before the cast because converting an infinite or
                                   // oversized double to int is undefined.
                                   const double n = std::trunc(args[0].number());
                                   return Value::Logical(n >= 0 && n <= 2 &&
                                                         IsParallelPortReady(rt, static_cast<int>(n)));
                                 },
                                 FunctionKind::kProgram, 0, 1});
  registry.Register(FunctionInfo{"PRINTOK",
                                 [](Runtime& rt, std::span<Value> args) {
                                   // Only the presence of an argument counts, not its value: a
                                   // logical false also selects the printer switch.
                                   const PrintOkSwitch on =
                                       args.empty() ? PrintOkSwitch::kDevice : PrintOkSwitch::kPrinter;
                                   return Value::Logical(ConfirmPrinterOk(rt, on));
                                 },
                                 FunctionKind::kProgram, 0, 1});
}

}  // namespace hal
