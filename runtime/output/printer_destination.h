// Where a printer port's output goes. Each port name (LPT1, LPT2, LPT3,
// COM1) is mapped to one destination; the text form, used in the
// HALDOR_LPT1 ... HALDOR_COM1 environment variables, is
//
//   queue:NAME      a print queue of the system's spooler (lp -d NAME); the
//                   job's CP437 text is converted to UTF-8 for it
//   queue:          the spooler's default queue, converted as above
//   queue-raw:NAME  a queue that gets the bytes unchanged (raw or PCL
//                   queues, printers that take CP437); NAME may be empty
//   device:/PATH    a device (or FIFO) written directly, e.g. device:/dev/lp0
//   file:/PATH      a plain file; each print job is appended to it
//   none            no destination: the port is never ready
//
// The prefix is matched without regard to case; the rest is taken as it is.
#ifndef HALDOR_RUNTIME_OUTPUT_PRINTER_DESTINATION_H_
#define HALDOR_RUNTIME_OUTPUT_PRINTER_DESTINATION_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {

struct PrinterDestination {
  enum class Kind {
    kNone,    // leads nowhere
    kQueue,   // spooler queue `target`; "" = the spooler's default queue
    kDevice,  // device path `target`
    kFile,    // file path `target`, appended to
  };
  Kind kind = Kind::kNone;
  std::string target;
  // A queue that takes the job's bytes as they are (queue-raw:); other
  // queues get CP437 text converted to UTF-8.
  bool raw = false;

  bool operator==(const PrinterDestination&) const = default;
};

// Reads the text form above. Returns nullopt for text that is none of the
// forms: an unknown prefix, an empty path, or a queue name that is not a
// plain spooler name (see IsPlainQueueName).
std::optional<PrinterDestination> ParseDestination(std::string_view text);

// True for a queue name of letters, digits, '_', '-' and '.', not starting
// with '-', at most 127 characters. Only such names are handed to the
// spooler, so a name can never be read as one of its options.
bool IsPlainQueueName(std::string_view name);

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_PRINTER_DESTINATION_H_
