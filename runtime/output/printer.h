// The printer channel: where printed output goes (SET PRINTER TO), the
// printer's row and column (PROW(), PCOL()), and the output operations of ?,
// ??, EJECT and @ ... SAY while the device is the printer.
//
// Every printed line is written as CR LF followed by its text, so output
// begins with a line break. Output is collected and handed to the
// destination in blocks; Flush() and EndJob() hand over the rest.
//
// Output that cannot be delivered (a port that leads nowhere, a printer off
// line, a full disk, a spooler that refuses the job) is never dropped: the
// call returns false, failure() and error() tell why, and the bytes wait
// until RetryPending() or the next output delivers them.
#ifndef HALDOR_RUNTIME_OUTPUT_PRINTER_H_
#define HALDOR_RUNTIME_OUTPUT_PRINTER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/output/print_channel.h"
#include "runtime/output/printer_ports.h"
#include "runtime/output/user_text.h"

namespace hal {

class Printer {
 public:
  enum class Failure {
    kNone,
    kOpen,      // a printer file could not be created or emptied
    kNotReady,  // the port or its destination does not take output
  };

  // The port the printer returns to when SET PRINTER TO names nothing.
  static constexpr std::string_view kDefaultPort = "LPT1";

  // A printer at the default port, its ports configured from the process
  // environment. Nothing is opened until output is written.
  Printer();
  // Ends the current job (a spooled job is submitted).
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The port table (tests replace its environment).
  PrinterPorts& ports() { return ports_; }

  // SET PRINTER TO name: ends the current job, then directs output to a port
  // (LPT1, LPT2, LPT3, COM1 in any case) or to a file, which is created or
  // emptied now (an existing file matched without regard to case). An empty
  // or blank name returns to the default port. Surrounding blanks are
  // ignored. The printer row and column start again at 0. Returns false when
  // the old job could not be delivered (kNotReady; the printer then stays as
  // it was) or the file could not be opened (kOpen; output then fails until
  // the printer is set again; what was written for it meanwhile is dropped
  // when the printer is set to something else). A file gets the bytes as
  // written unless `file_encoding` is kUtf8 (a text file the user named, in
  // a UTF-8 locale): then every character goes in by its glyph.
  bool SetPrinterTo(std::string_view name, TextEncoding file_encoding = TextEncoding::kCp437);

  // The port ("LPT1") or file path output goes to now.
  const std::string& target() const { return target_; }
  // True when output goes to a file named by SET PRINTER TO.
  bool target_is_file() const { return port_.empty(); }

  // ?: CR LF; the row goes one down, the column to 0.
  bool NewLine();
  // ?? and the items of ?: `text` continues the line. Control characters
  // move the row and column as the printer moves: CR to column 0, LF one row
  // down, form feed to row and column 0.
  bool Write(std::string_view text);
  // EJECT: a form feed; row and column become 0.
  bool Eject();
  // @ row, col SAY text on the printer: a row above the current one ejects
  // first; lower rows are reached with CR LF pairs; a column left of the
  // current one returns the carriage (CR) and moves right with blanks, so
  // the text prints over what is on the line. Negative positions count as 0.
  bool SayAt(int row, int col, std::string_view text);

  // Hands everything written so far to the destination.
  bool Flush();
  // Hands everything over and ends the job: a file or device is closed, a
  // spooled job goes to the spooler. The next output starts a new job (a
  // printer file is then appended to). Print runs call this when they end.
  bool EndJob();
  // Tries again to deliver what is waiting (after a "printer not ready"
  // answer of Retry): reopens the destination when needed, and completes a
  // job that EndJob() could not complete.
  bool RetryPending();
  // Gives up the current job: what is waiting is dropped, the destination
  // closed without submitting. For a caller that decided not to retry.
  void AbandonJob();
  // Bytes written but not yet delivered.
  size_t pending() const { return pending_.size(); }

  // PROW(), PCOL().
  int prow() const { return row_; }
  int pcol() const { return col_; }

  // The status byte of what output goes to now: the port's (printer_status.h),
  // or kPrinterReady for a file that can be written.
  uint8_t Status();
  // ISPRINTER(): the current printer (the default port unless SET PRINTER TO
  // chose another) can take output.
  bool IsReady();

  Failure failure() const { return failure_; }
  // The system error number of the last failure; 0 after success.
  int error() const { return error_; }

 private:
  bool Put(std::string_view bytes);
  void Track(std::string_view bytes);
  bool Deliver();
  bool Fail(Failure failure, int error);
  PrinterDestination CurrentDestination();

  PrinterPorts ports_;
  PrinterDestination::Kind channel_kind_ = PrinterDestination::Kind::kNone;
  std::string target_;  // the port or file output goes to
  std::string port_;    // the port, "" when target_ is a file
  std::unique_ptr<PrintChannel> channel_;
  bool finishing_ = false;     // EndJob() could not complete the channel
  bool file_emptied_ = false;  // the printer file was emptied for this target
  bool file_utf8_ = false;     // the printer file takes UTF-8 text
  std::string pending_;        // written, not yet delivered
  int row_ = 0;
  int col_ = 0;
  Failure failure_ = Failure::kNone;
  int error_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_PRINTER_H_
