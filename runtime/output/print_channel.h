// The byte stream of one print job to one destination: a file, a device, or
// a job for the system's spooler.
#ifndef HALDOR_RUNTIME_OUTPUT_PRINT_CHANNEL_H_
#define HALDOR_RUNTIME_OUTPUT_PRINT_CHANNEL_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "runtime/output/printer_destination.h"

namespace hal {

class PrintChannel {
 public:
  // Destroying a channel without Finish() discards its job: a spooled job
  // is not submitted.
  virtual ~PrintChannel() = default;
  PrintChannel(const PrintChannel&) = delete;
  PrintChannel& operator=(const PrintChannel&) = delete;

  // Hands `bytes` on and returns how many were taken: all of them, or fewer
  // when the destination failed (error() then tells why). A device that
  // does not take bytes for a while (printer busy or off line) fails with
  // ETIMEDOUT after some seconds, so a dead printer never hangs the program.
  virtual size_t Write(std::string_view bytes) = 0;

  // Completes the job: closes a file or device; hands a spooled job to the
  // spooler (an empty job is not submitted). Returns false, error() set,
  // when that failed; the job is kept, so Finish() may be called again.
  virtual bool Finish() = 0;

  // The system error number of the last failure, 0 when none.
  int error() const { return error_; }

 protected:
  PrintChannel() = default;
  int error_ = 0;
};

// Opens a job to `destination`. A file is created when missing; it is
// emptied when `empty_file` (SET PRINTER TO a file), appended to otherwise
// (a port mapped to a file collects every job). Spooled output is kept in an
// unnamed temporary file until Finish(). Returns nullptr with *error set
// when the destination cannot be opened (ENXIO for a port leading nowhere).
//
// The job's bytes are CP437. A spooler queue that is not raw gets them as
// UTF-8 text (box lines, accented letters and the like by their glyphs,
// control codes unchanged), and so does a file when `utf8_file` (a text
// file the user named, in a UTF-8 locale); devices, raw queues and other
// files get the bytes unchanged.
std::unique_ptr<PrintChannel> OpenPrintChannel(const PrinterDestination& destination, bool empty_file, int* error,
                                               bool utf8_file = false);

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_PRINT_CHANNEL_H_
