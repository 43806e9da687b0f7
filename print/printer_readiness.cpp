#include "print/printer_readiness.h"

#include <string>
#include <vector>

#include "print/port_chooser.h"
#include "runtime/core/ascii_text.h"
#include "runtime/output/printer.h"
#include "runtime/output/printer_ports.h"
#include "runtime/output/printer_status.h"
#include "runtime/runtime.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/helpers/toolkit_startup.h"

namespace hal {

namespace {

enum NotReadyChoice { kEscape = 0, kTryAgain = 1, kAbort = 2, kIgnore = 3, kChangePort = 4 };

// The parallel port number of an LPT name, -1 for any other name.
int ParallelNumber(const std::string& port) {
  if (port == "LPT1") return 0;
  if (port == "LPT2") return 1;
  if (port == "LPT3") return 2;
  return -1;
}

bool IsSerial(const std::string& port) { return port.find("COM") != std::string::npos; }

// A serial port is not asked for its status; it only has to lead somewhere
// (a COM port without a destination would fail inside the run instead).
bool IsReady(Runtime& rt, const std::string& port) {
  if (IsSerial(port)) return rt.printer().ports().HasDestination(port);
  return IsParallelPortReady(rt, ParallelNumber(port));
}

}  // namespace

bool IsParallelPortReady(Runtime& rt, int n) {
  PrinterPorts& ports = rt.printer().ports();
  if (n < 0 || n >= ports.InstalledParallelPorts()) return false;
  return IsPrinterReady(ports.ParallelStatus(n));
}

bool CheckPrinterReady(Runtime& rt, std::string_view port_name) {
  ui::StartToolkit(rt);
  std::string port = AsciiUpper(TrimBlanks(port_name));
  while (true) {
    if (!IsSerial(port) && ParallelNumber(port) < 0) return false;
    if (IsReady(rt, port)) return true;
    bool change = false;
    while (!change) {
      const std::vector<std::string> choices = {"Try again", "Abort", "Ignore", "Change Printer Port"};
      switch (ui::VerticalMenu(rt, "Printer (" + port + ") apparently not ready", choices)) {
        case kTryAgain:
          if (IsReady(rt, port)) return true;
          break;
        case kIgnore: return true;
        case kChangePort: change = true; break;
        default: return false;  // Abort, Esc
      }
    }
    port = AsciiUpper(ChoosePrinterPort(rt));
  }
}

}  // namespace hal
