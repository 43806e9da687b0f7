/*
 * Turns a port name into a destination and a destination into a status byte. The port's variable
 * is read afresh on each query, whereas the spooler's default queue is kept in the object until
 * set_environment() clears it. Status() normalizes the name, lets DestinationOf() find where it
 * leads and hands the result to StatusOf(), which checks the queue, device or file.
 */
#include "runtime/output/printer_ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/core/ascii_text.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/path_names.h"
#include "runtime/output/child_process.h"
#include "runtime/output/printer_status.h"

namespace hal {

namespace {

constexpr int kLpstatTimeoutMs = 3000;

// A variable set to empty text comes back as "", not nullopt; DestinationOf() treats the two
// differently.
std::optional<std::string> ProcessEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

uint8_t DeviceStatus(const std::string& path) {
  // O_NONBLOCK: the lp driver then opens even when the printer is off line,
  // so the status lines can be read; a FIFO without a reader refuses.
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return kPrinterUnreachable;
  int reg = 0;
  uint8_t status = kPrinterReady;
  // A device that does not know this request, such as a FIFO, stays ready because it opened. A
  // register of 0xDF gives 0xD8 ^ 0x48 = 0x90, ready.
  if (::ioctl(fd.get(), LPGETSTATUS, &reg) == 0) status = StatusFromParallelRegister(reg);
  return status;
}

}  // namespace

PrinterPorts::PrinterPorts() : env_(ProcessEnvironment), device_status_(DeviceStatus) {}

PrinterPorts::PrinterPorts(Environment env) : env_(std::move(env)), device_status_(DeviceStatus) {}

void PrinterPorts::set_environment(Environment env) {
  env_ = std::move(env);
  default_queue_known_ = false;
  default_queue_.clear();
}

std::string PrinterPorts::PortName(std::string_view name) {
  name = TrimBlanks(name);
  if (name.size() != 4) return "";
  const std::string upper = AsciiUpper(name);
  static constexpr std::string_view kPorts[] = {"LPT1", "LPT2", "LPT3", "COM1"};
  for (std::string_view port : kPorts) {
    if (upper == port) return upper;
  }
  return "";
}

std::string PrinterPorts::VariableFor(const std::string& port) { return "HALDOR_" + port; }

// `port` must be in upper case, since the variable's name and the LPT1 test below depend on case;
// Status() and HasDestination() normalize it first.
PrinterDestination PrinterPorts::DestinationOf(const std::string& port) {
  if (PortName(port).empty()) return {};
  std::optional<std::string> text = env_ ? env_(VariableFor(port)) : std::nullopt;
  // A set variable decides alone: empty or malformed text turns LPT1 off instead of falling back
  // to the default queue.
  if (text.has_value()) return ParseDestination(*text).value_or(PrinterDestination{});
  if (port == "LPT1" && !DefaultQueue().empty()) {
    return PrinterDestination{PrinterDestination::Kind::kQueue, DefaultQueue()};
  }
  return {};
}

const std::string& PrinterPorts::DefaultQueue() {
  if (default_queue_known_) return default_queue_;
  // Set before asking, so a missing spooler or a failed lpstat is remembered too and not tried
  // again on each query.
  default_queue_known_ = true;
  if (FindOnPath("lp").empty() || FindOnPath("lpstat").empty()) return default_queue_;
  ChildResult r = RunChild({"lpstat", "-d"}, -1, true, kLpstatTimeoutMs);
  if (!r.started || r.timed_out || r.exit_code != 0) return default_queue_;
  // "system default destination: NAME"; anything else means no default.
  size_t colon = r.output.find(':');
  if (colon == std::string::npos) return default_queue_;
  std::string name = r.output.substr(colon + 1);
  // The name is the first word after the colon: " office\n" gives start 1 and end 7, so six
  // characters, "office". Nothing but blanks gives "", which IsPlainQueueName() refuses.
  size_t start = name.find_first_not_of(" \t");
  size_t end = name.find_first_of(" \t\r\n", start == std::string::npos ? 0 : start);
  name = start == std::string::npos ? "" : name.substr(start, end == std::string::npos ? end : end - start);
  if (IsPlainQueueName(name)) default_queue_ = name;
  return default_queue_;
}

uint8_t PrinterPorts::Status(const std::string& port) {
  std::string name = PortName(port);
  if (name.empty()) return kPrinterNoDestination;
  return StatusOf(DestinationOf(name));
}

uint8_t PrinterPorts::ParallelStatus(int n) {
  if (n < 0 || n > 2) return kPrinterNoDestination;
  return Status("LPT" + std::to_string(n + 1));
}

bool PrinterPorts::HasDestination(const std::string& port) {
  const std::string name = PortName(port);
  return !name.empty() && DestinationOf(name).kind != PrinterDestination::Kind::kNone;
}

int PrinterPorts::InstalledParallelPorts() {
  int count = 0;
  for (const char* port : {"LPT1", "LPT2", "LPT3"}) count += HasDestination(port) ? 1 : 0;
  return count;
}

uint8_t PrinterPorts::StatusOf(const PrinterDestination& destination) {
  using Kind = PrinterDestination::Kind;
  switch (destination.kind) {
    case Kind::kNone: return kPrinterNoDestination;
    case Kind::kQueue:
      // A named queue needs only lp on PATH; an empty target also needs a default queue to print
      // to.
      if (FindOnPath("lp").empty()) return kPrinterUnreachable;
      if (destination.target.empty() && DefaultQueue().empty()) return kPrinterUnreachable;
      return kPrinterReady;
    case Kind::kDevice: return device_status_(destination.target);
    case Kind::kFile: {
      const std::string& path = destination.target;
      // An existing file must itself be writable; a missing one needs a writable directory, where
      // it can be created.
      if (::access(path.c_str(), F_OK) == 0) {
        return ::access(path.c_str(), W_OK) == 0 ? kPrinterReady : kPrinterUnreachable;
      }
      return ::access(DirectoryName(path).c_str(), W_OK) == 0 ? kPrinterReady : kPrinterUnreachable;
    }
  }
  return kPrinterNoDestination;
}

}  // namespace hal
