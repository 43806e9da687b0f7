// The printer status byte the readiness test reads, laid out as the PC
// printer service reports it. A port is ready only when the byte is exactly
// kPrinterReady: not busy and selected, every other bit clear.
//
//   bit 7  not busy          bit 3  I/O error
//   bit 6  acknowledge       bits 1-2 unused
//   bit 5  out of paper      bit 0  time-out
//   bit 4  selected
//
// Ports that are not real parallel ports report what can be told about them:
// kPrinterReady when the destination can take output, kPrinterNoDestination
// (time-out: nothing answers) when the port leads nowhere, and
// kPrinterUnreachable (I/O error) when its destination cannot be reached (a
// device that does not open, a spooler command that is not installed).
#ifndef HALDOR_RUNTIME_OUTPUT_PRINTER_STATUS_H_
#define HALDOR_RUNTIME_OUTPUT_PRINTER_STATUS_H_

#include <cstdint>

namespace hal {

inline constexpr uint8_t kPrinterNotBusy = 0x80;
inline constexpr uint8_t kPrinterAcknowledge = 0x40;
inline constexpr uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr uint8_t kPrinterSelected = 0x10;
inline constexpr uint8_t kPrinterIoError = 0x08;
inline constexpr uint8_t kPrinterTimeout = 0x01;

inline constexpr uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;  // 0x90
inline constexpr uint8_t kPrinterNoDestination = kPrinterTimeout;             // 0x01
inline constexpr uint8_t kPrinterUnreachable = kPrinterIoError;               // 0x08

// True only for the exact ready byte.
inline constexpr bool IsPrinterReady(uint8_t status) { return status == kPrinterReady; }

// Converts the parallel port's status register (as the Linux lp driver's
// LPGETSTATUS returns it) into the status byte above. The register's
// acknowledge and error lines are active low, so they are flipped; the busy
// line is already inverted by the hardware; the low three bits carry nothing.
inline constexpr uint8_t StatusFromParallelRegister(int reg) {
  return static_cast<uint8_t>((reg & 0xF8) ^ (kPrinterAcknowledge | kPrinterIoError));
}

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_PRINTER_STATUS_H_
