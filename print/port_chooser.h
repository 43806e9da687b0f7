// The printer port chooser: a small window of port names from which the
// user picks the port all printed output goes to.
#ifndef HALDOR_PRINT_PORT_CHOOSER_H_
#define HALDOR_PRINT_PORT_CHOOSER_H_

#include <span>
#include <string>

namespace hal {

class Runtime;

// The ports offered when the caller names none, in this order.
inline constexpr const char* kChooserDefaultPorts[] = {"LPT1", "LPT2", "COM1"};
// The most names the chooser offers; later ones are ignored.
inline constexpr size_t kChooserMaxPorts = 9;

// PRNPORT([name1, ..., name9]): starts the toolkit, then opens a window over
// rows 8 to 8 + k + 1, columns 30-46 in C_POPCOL, "[Printer Port]" at row 8,
// column 32, and the k names as light-bar prompts at column 34 from row 9.
// A choice sets _SUPERPRN to the name and directs the printer channel to it;
// Esc sets _SUPERPRN to "" and directs the channel to the default port. The
// window closes and the chosen name ("" on Esc) is returned. The channel
// only ever goes to a printer port: a name that is not one (a file name
// among the caller's names) leaves it at the default port, so choosing
// cannot create or empty a file.
std::string ChoosePrinterPort(Runtime& rt, std::span<const std::string> names = {});

}  // namespace hal

#endif  // HALDOR_PRINT_PORT_CHOOSER_H_
