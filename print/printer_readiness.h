// The readiness check every print run passes before it starts, and the
// status test behind it.
#ifndef HALDOR_PRINT_PRINTER_READINESS_H_
#define HALDOR_PRINT_PRINTER_READINESS_H_

#include <string_view>

namespace hal {

class Runtime;

// ISPRN(n): true when parallel port n (0, 1, 2 for LPT1, LPT2, LPT3) is
// installed (n is below the number of parallel ports that lead somewhere)
// and its status byte is exactly 0x90, not busy and selected with every
// other bit clear.
bool IsParallelPortReady(Runtime& rt, int n);

// P_READY([port]): true when printing may start on `port` (any case;
// surrounding blanks ignored). LPT1, LPT2 and LPT3 are tested with
// IsParallelPortReady; a serial port (a name containing "COM") is not
// tested but must lead somewhere. Any other name, "" included, gives false
// at once without a message. While the port is not ready the menu "Printer
// (PORT) apparently not ready" offers "Try again" (test again), "Abort" (or
// Esc: false), "Ignore" (true) and "Change Printer Port" (the chooser; the
// new name is then checked from the start, so Esc there gives false).
bool CheckPrinterReady(Runtime& rt, std::string_view port = "LPT1");

}  // namespace hal

#endif  // HALDOR_PRINT_PRINTER_READINESS_H_
