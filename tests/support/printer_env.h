// Printer ports for screen tests: a table in place of the environment
// variables that map the ports, and a table of status bytes for device
// destinations, so readiness can be set per port.
#ifndef HALDOR_TESTS_SUPPORT_PRINTER_ENV_H_
#define HALDOR_TESTS_SUPPORT_PRINTER_ENV_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/output/printer.h"
#include "runtime/output/printer_ports.h"
#include "runtime/output/printer_status.h"

namespace hal::testing {

class PrinterEnv {
 public:
  // Every port of `printer` leads nowhere until Map() says otherwise; no
  // spooler on the machine is asked.
  explicit PrinterEnv(Printer& printer) : ports_(printer.ports()) {
    ports_.set_device_status_reader([status = status_](const std::string& path) {
      auto it = status->find(path);
      return it == status->end() ? kPrinterUnreachable : it->second;
    });
    Apply();
  }
  PrinterEnv(const PrinterEnv&) = delete;
  PrinterEnv& operator=(const PrinterEnv&) = delete;

  // Maps `port` ("LPT1") to a destination in its text form ("file:/x").
  PrinterEnv& Map(const std::string& port, const std::string& destination) {
    vars_[PrinterPorts::VariableFor(port)] = destination;
    Apply();
    return *this;
  }
  // Maps `port` to a device whose status byte is `status`.
  PrinterEnv& Device(const std::string& port, uint8_t status) {
    (*status_)["/dev/" + port] = status;
    return Map(port, "device:/dev/" + port);
  }

 private:
  void Apply() {
    std::map<std::string, std::string> vars = vars_;
    vars.emplace("HALDOR_LPT1", "none");  // not the machine's default queue
    ports_.set_environment([vars](const std::string& name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    });
  }

  PrinterPorts& ports_;
  std::map<std::string, std::string> vars_;
  std::shared_ptr<std::map<std::string, uint8_t>> status_ = std::make_shared<std::map<std::string, uint8_t>>();
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_PRINTER_ENV_H_
