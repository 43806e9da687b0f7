/*
 * Hooks two callbacks into the console, one for streamed text and one for positioned text, and
 * passes failed deliveries to the fault dialog.
 */
#include "runtime/console_output.h"

#include <string_view>

#include "runtime/console.h"
#include "runtime/fault_dialog.h"
#include "runtime/output_router.h"
#include "runtime/runtime.h"

namespace hal {

void ConnectConsoleOutput(Runtime& rt) {
  Console& console = rt.console();
  // Both taps keep a reference to `rt`, so it must outlive them.
  console.set_output_tap([&rt](std::string_view bytes) {
    OutputRouter router(rt);
    // ? writes its line break as a write of its own.
    const bool ok = bytes == "\r\n" ? router.NewLine() : router.Write(bytes);
    if (!ok) FaultDialog(rt).RecoverOutput();
  });
  console.set_say_tap([&rt](int row, int col, std::string_view text) {
    if (!rt.printer().SayAt(row, col, text)) FaultDialog(rt).RecoverOutput();
  });
}

}  // namespace hal
