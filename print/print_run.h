// The one print run every printed output goes through: records, memos,
// lists, labels, letters, the to-do list and the calendar. The run
//
//   1. points the printer channel at the port in _SUPERPRN and checks it
//      with CheckPrinterReady (the "apparently not ready" menu), or creates
//      (empties) the text file the user named;
//   2. switches printer output on and screen output off;
//   3. runs the caller's body, which writes through the PrintJob it gets;
//   4. at the end, normal, stopped or by a fault that leaves the body, ends
//      the job (a spooled job is submitted now), puts the switches back as
//      they were and points the channel back at the port in _SUPERPRN,
//      which closes a text file.
//
// Nothing is printed when no port is chosen (_SUPERPRN empty after Esc in
// the chooser): the user is told "No printer port chosen". A file that
// cannot be created is the message "Cannot create file NAME" with the
// reason, never a success. A text file is written in UTF-8 when the locale
// is UTF-8 (user_text.h); ports keep the program's CP437 bytes.
//
// Typical use:
//
//   PrintOutcome outcome = RunPrint(rt, PrintTarget{}, [&](PrintJob& job) {
//     for (const std::string& line : lines) {
//       if (!job.Line(line)) return;  // delivery failed: the user was told
//       if (job.EscapePressed()) return;
//     }
//     job.Eject();
//   });
//
// Before a file is named as the target, ask AskReplaceFile
// (ui/dialogs/replace_question.h).
#ifndef HALDOR_PRINT_PRINT_RUN_H_
#define HALDOR_PRINT_PRINT_RUN_H_

#include <functional>
#include <string>
#include <string_view>

namespace hal {

class Printer;
class Runtime;

// Where a print run writes.
struct PrintTarget {
  // Empty: the printer port named by _SUPERPRN. Otherwise the text file the
  // user named, created or emptied when the run starts.
  std::string file;
};

enum class PrintOutcome {
  kPrinted,     // the body ran to its end and its output was delivered
  kNotStarted,  // no port, a port not ready, or a file not created: the
                // user was told (or chose Abort) and the body did not run
  kStopped,     // the body ran but its output did not all arrive (a file
                // that could not be written; the user was told) or the job
                // was stopped with Stop() (Esc)
};

// What the body of a print run writes with. Every line starts with its line
// break (CR LF), so output begins with an empty line.
class PrintJob {
 public:
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // ?: a line break, then `text`. Returns false once the run has stopped.
  bool Line(std::string_view text);
  // ??: `text` continues the line.
  bool Write(std::string_view text);
  // EJECT: a form feed.
  bool Eject();

  // Looks for a key without waiting; Esc stops the run (Stop()) and returns
  // true. Other keys are dropped.
  bool EscapePressed();
  // Ends the run early: later output is ignored, the outcome is kStopped.
  void Stop() { stopped_ = true; }
  // True once the run was stopped or its output failed.
  bool stopped() const { return stopped_; }

  // True when the run writes to a text file, false for a printer port.
  bool to_file() const { return !file_.empty(); }
  // The printer channel, for PROW(), PCOL() and @ ... SAY.
  Printer& printer();

 private:
  friend PrintOutcome RunPrint(Runtime& rt, const PrintTarget& target, const std::function<void(PrintJob&)>& body);
  PrintJob(Runtime& rt, std::string file) : rt_(rt), file_(std::move(file)) {}
  // Handles a failed delivery: a port asks the run time's "printer not
  // ready" question (Retry goes on); a file is reported and stops the run.
  bool Delivered(bool ok);
  void ReportFileFailure();

  Runtime& rt_;
  std::string file_;
  bool stopped_ = false;
  bool failed_ = false;
};

// Runs `body` as one print run to `target` (see the top of this file).
// Exceptions from the body pass through after the run has been ended.
PrintOutcome RunPrint(Runtime& rt, const PrintTarget& target, const std::function<void(PrintJob&)>& body);

}  // namespace hal

#endif  // HALDOR_PRINT_PRINT_RUN_H_
