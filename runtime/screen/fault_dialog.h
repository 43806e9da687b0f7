// The run time's own reports on row 0 of the screen, for faults the
// program does not handle itself:
//
//   an unhandled fault:  "Proc NAME line N, description"; the program ends
//   a failed open:       "Proc NAME line N, FILE (errno): cause" and "Retry? (Y/N)"
//   a printer not ready: "Proc NAME line N, printer not ready" and "Retry? (Y/N)"
//
// NAME is the innermost procedure's name and N its line when the program
// keeps one (0 otherwise). Before each report output is switched back to
// the screen: SET DEVICE TO SCREEN, the printer and alternate copies off,
// SET CONSOLE ON; after a Retry the switches are put back as they were, so
// that a print run goes on printing. Only Y, y, N and n answer the
// question; Y clears row 0 and lets the caller try again, N ends the
// program (ProgramEnd).
#ifndef HALDOR_RUNTIME_SCREEN_FAULT_DIALOG_H_
#define HALDOR_RUNTIME_SCREEN_FAULT_DIALOG_H_

#include <string>
#include <string_view>

namespace hal {

class Runtime;

class FaultDialog {
 public:
  explicit FaultDialog(Runtime& rt) : rt_(rt) {}
  FaultDialog(const FaultDialog&) = delete;
  FaultDialog& operator=(const FaultDialog&) = delete;

  // For the main program's top-level catch: shows the fault's report on
  // row 0, hands the terminal back to the system (the report is repeated
  // on the standard error stream, where it stays visible) and returns the
  // exit status the program should end with.
  int ReportUnhandled(std::string_view description);

  // A file that could not be opened, with the system error number and,
  // when given, the cause in words: returns when the user chose to retry;
  // throws ProgramEnd on N.
  void OnOpenFailure(std::string_view file, int error, std::string_view cause = "");

  // The printer does not take output: asks until a retry delivers what
  // waits for it (returns) or the user answers N (the job is given up and
  // ProgramEnd thrown).
  void OnPrinterNotReady();

  // Brings console output back after a failed copy to the printer or the
  // alternate file (the OutputRouter said false): asks as above per
  // failure until the copies are delivered.
  void RecoverOutput();

  // The name and line shown in the heading.
  std::string procedure() const;
  int line() const { return 0; }

 private:
  // The switches the reports change; saved before, restored after a retry.
  struct OutputSwitches {
    bool device_printer, printer, alternate, console;
  };
  OutputSwitches SwitchToScreen();
  void Restore(const OutputSwitches& saved);
  void ShowOnRowZero(std::string_view message, bool with_prompt);
  // Shows the question and reads the answer; clears row 0 after Y.
  bool Ask(std::string_view message);

  Runtime& rt_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_FAULT_DIALOG_H_
