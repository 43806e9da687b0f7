// The printer ports the program knows (LPT1, LPT2, LPT3, COM1), where each
// one leads on this system, and the status byte of each.
//
// A port's destination comes from the environment variable named after it
// (HALDOR_LPT1, HALDOR_LPT2, HALDOR_LPT3, HALDOR_COM1) in the text form of
// printer_destination.h. Without the variable, LPT1 leads to the spooler's
// default queue when a spooler is installed (lp is on PATH and lpstat -d
// names a default queue); every other port leads nowhere and is never
// ready. A variable whose text is not a valid form also leads nowhere.
#ifndef HALDOR_RUNTIME_OUTPUT_PRINTER_PORTS_H_
#define HALDOR_RUNTIME_OUTPUT_PRINTER_PORTS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/output/printer_destination.h"

namespace hal {

class PrinterPorts {
 public:
  // Looks an environment variable up; nullopt when it is not set.
  using Environment = std::function<std::optional<std::string>(const std::string& name)>;

  // Ports configured from the process environment.
  PrinterPorts();
  // Ports configured from `env` (tests pass a table).
  explicit PrinterPorts(Environment env);
  PrinterPorts(const PrinterPorts&) = delete;
  PrinterPorts& operator=(const PrinterPorts&) = delete;

  // The port a name stands for, in upper case ("LPT1"), when `name` (any
  // case, surrounding blanks ignored) is one of the four port names; ""
  // otherwise, i.e. when the name is a file name.
  static std::string PortName(std::string_view name);

  // The name of environment variable that maps `port` ("HALDOR_LPT1").
  static std::string VariableFor(const std::string& port);

  // Where `port` (a name PortName() accepted) leads.
  PrinterDestination DestinationOf(const std::string& port);

  // The status byte of `port` (printer_status.h); kPrinterNoDestination for
  // a port that leads nowhere and for a name that is not a port.
  uint8_t Status(const std::string& port);

  // The status byte of parallel port n: 0, 1, 2 for LPT1, LPT2, LPT3 (the
  // numbering of the readiness test); kPrinterNoDestination for any other n.
  uint8_t ParallelStatus(int n);

  // True when `port` (any case) leads somewhere: its variable names a
  // destination, or, for LPT1 without one, the spooler has a default queue.
  bool HasDestination(const std::string& port);

  // The parallel ports installed, as the readiness test counts them: how
  // many of LPT1, LPT2, LPT3 lead somewhere.
  int InstalledParallelPorts();

  // The status byte of a destination: a parallel port device answers with
  // its status lines; any other device, a file or a spooler queue is ready
  // when it can take output.
  uint8_t StatusOf(const PrinterDestination& destination);

  // The spooler's default queue, "" when there is no spooler or no default.
  // Asked of the spooler once and remembered.
  const std::string& DefaultQueue();

  // Replaces the environment and forgets what was remembered.
  void set_environment(Environment env);

  // Reads the status byte of a device destination; by default the device's
  // parallel port status lines (tests pass a table of status bytes).
  using DeviceStatusReader = std::function<uint8_t(const std::string& path)>;
  void set_device_status_reader(DeviceStatusReader reader) { device_status_ = std::move(reader); }

 private:
  Environment env_;
  DeviceStatusReader device_status_;
  bool default_queue_known_ = false;
  std::string default_queue_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_PRINTER_PORTS_H_
