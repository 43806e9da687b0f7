// The printer-error box the appointment printouts show when the printer
// does not take output, and the switch it makes once printing may go on.
#ifndef HALDOR_PRINT_PRINTER_ERROR_BOX_H_
#define HALDOR_PRINT_PRINTER_ERROR_BOX_H_

namespace hal {

class Runtime;

// What PRINTOK switches on when printing may go on.
enum class PrintOkSwitch {
  kDevice,   // PRINTOK(): SET DEVICE TO PRINTER (@ ... SAY prints)
  kPrinter,  // PRINTOK(flag): SET PRINTER ON (? and ?? print)
};

// PRINTOK([flag]): when the current printer is ready, switches as asked and
// returns true. Otherwise shows, in "+W/R" ("+W/N" on a monochrome display),
// SHADOWBOX(9, 11, 14, 67, 3, "Printer Error") with the common problems and
// "(Press Esc key to abort this print operation)"; with screen output off,
// sounds two tones of 660 Hz of one tick and waits for a key, again and
// again, until the printer is ready or the key is Esc. The box closes, the
// colour comes back; Esc returns false and switches nothing. A key that was
// the last one before the box opened does not count: only Esc pressed in
// the box aborts.
bool ConfirmPrinterOk(Runtime& rt, PrintOkSwitch on_success = PrintOkSwitch::kDevice);

}  // namespace hal

#endif  // HALDOR_PRINT_PRINTER_ERROR_BOX_H_
