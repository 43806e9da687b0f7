/*
 * Holds up a printout until the printer is ready or the user gives up, then turns on the output
 * switch the caller asked for. A ready printer skips the box entirely. The switch stays on after
 * the return, so turning it off is left to the caller.
 */
#include "print/printer_error_box.h"

#include <string>

#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "ui/helpers/screen_text.h"
#include "ui/windows/shadow_box.h"

namespace hal {

namespace {

constexpr double kToneFrequency = 660;
constexpr double kToneTicks = 1;

}  // namespace

bool ConfirmPrinterOk(Runtime& rt, PrintOkSwitch on_success) {
  bool ok = true;
  Printer& printer = rt.printer();
  if (!printer.IsReady()) {
    Console& console = rt.console();
    Keyboard& keyboard = console.keyboard();
    const std::string saved_color = console.SetColor(console.IsColor() ? "+W/R" : "+W/N");
    const std::string box = ui::OpenShadowBox(rt, 9, 11, 14, 67, 3, "Printer Error");
    ui::SayOnScreen(console, 10, 13, "Common problems include: out of paper, paper jammed,");
    ui::SayOnScreen(console, 11, 13, "off-line, printer unplugged, cable loose or unplugged");
    ui::SayOnScreen(console, 12, 13, "Please check your printer and press any key to resume");
    ui::SayOnScreen(console, 13, 17, "(Press Esc key to abort this print operation)");
    const bool console_was_on = rt.switches().console;
    rt.switches().console = false;
    keyboard.set_last_key(0);
    // Readiness is tested again only after a key, so a printer that recovers by itself does not
    // close the box until one is pressed.
    while (!printer.IsReady() && keyboard.last_key() != key::kEsc) {
      console.Tone(kToneFrequency, kToneTicks);
      console.Tone(kToneFrequency, kToneTicks);
      keyboard.Inkey(0);
    }
    rt.switches().console = console_was_on;
    ui::CloseShadowBox(rt, box);
    console.SetColor(saved_color);
    // The key alone decides: Esc aborts even if the printer became ready in the meantime.
    ok = keyboard.last_key() != key::kEsc;
  }
  if (ok) {
    if (on_success == PrintOkSwitch::kDevice) {
      rt.switches().device_printer = true;
    } else {
      rt.switches().printer = true;
    }
  }
  return ok;
}

}  // namespace hal
