#include "print/port_chooser.h"

#include <algorithm>
#include <vector>

#include "runtime/lang/memvar_store.h"
#include "runtime/output/printer.h"
#include "runtime/output/printer_ports.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

constexpr int kTop = 8;
constexpr int kLeft = 30;
constexpr int kRight = 46;

// SET PRINTER TO the chosen port; anything that is not a port name sends
// the channel to the default port instead of naming a file.
void DirectChannel(Runtime& rt, const std::string& name) {
  Printer& printer = rt.printer();
  const std::string port = PrinterPorts::PortName(name);
  if (!printer.SetPrinterTo(port)) {
    // What an earlier job left undelivered was reported when it failed; a
    // new choice of port gives it up rather than keep the old port.
    printer.AbandonJob();
    printer.SetPrinterTo(port);
  }
}

}  // namespace

std::string ChoosePrinterPort(Runtime& rt, std::span<const std::string> names) {
  ui::StartToolkit(rt);
  std::vector<std::string> offered;
  if (names.empty()) {
    offered.assign(std::begin(kChooserDefaultPorts), std::end(kChooserDefaultPorts));
  } else {
    offered.assign(names.begin(), names.begin() + std::min(names.size(), kChooserMaxPorts));
  }
  const int k = static_cast<int>(offered.size());

  Console& console = rt.console();
  const std::string handle =
      ui::OpenPopup(rt, kTop, kLeft, kTop + k + 1, kRight, ui::ToolkitColor(rt, ui::kPopupColor));
  ui::SayOnScreen(console, kTop, kLeft + 2, "[Printer Port]");
  for (int i = 0; i < k; ++i) ui::AddPrompt(rt, kTop + 1 + i, kLeft + 4, offered[i]);
  const int choice = ui::RunPromptMenu(rt, "PRNPORT");
  const std::string chosen = choice >= 1 && choice <= k ? offered[choice - 1] : "";
  DirectChannel(rt, chosen);
  rt.memvars().Assign("_SUPERPRN", Value::Chars(chosen));
  ui::ClosePopup(rt, handle);
  return chosen;
}

}  // namespace hal
