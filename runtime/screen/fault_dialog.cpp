/*
 * Puts a fault message on row 0 and turns the user's answer, where one is asked for, into a normal
 * return or a ProgramEnd. Each report first forces output to the screen; the dialogs that ask keep
 * the old switches in a local copy and put it back only after Y. RecoverOutput() settles the
 * printer's failure before the alternate file's, using the same dialogs.
 */
#include "runtime/screen/fault_dialog.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "runtime/core/program_end.h"
#include "runtime/output/alternate_file.h"
#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/failure_messages.h"

namespace hal {

std::string FaultDialog::procedure() const { return rt_.memvars().procedure_name(); }

FaultDialog::OutputSwitches FaultDialog::SwitchToScreen() {
  Switches& s = rt_.switches();
  OutputSwitches saved{s.device_printer, s.printer, s.alternate, s.console};
  s.device_printer = false;
  s.printer = false;
  s.alternate = false;
  s.console = true;
  return saved;
}

void FaultDialog::Restore(const OutputSwitches& saved) {
  Switches& s = rt_.switches();
  s.device_printer = saved.device_printer;
  s.printer = saved.printer;
  s.alternate = saved.alternate;
  s.console = saved.console;
}

void FaultDialog::ShowOnRowZero(std::string_view message, bool with_prompt) {
  Console& console = rt_.console();
  ScreenBuffer& screen = console.screen();
  const uint8_t attr = console.colors().standard();
  screen.Fill(0, 0, 0, ScreenBuffer::kCols - 1, ' ', attr);
  // With the question on the row, a long message stops short of it.
  if (with_prompt && message.size() > static_cast<size_t>(kRetryPromptColumn)) {
    message = message.substr(0, static_cast<size_t>(kRetryPromptColumn));
  }
  screen.PutText(0, 0, message, attr);
  if (with_prompt) {
    screen.PutText(kRetryPromptRow, kRetryPromptColumn, kRetryPrompt, attr);
    screen.SetCursor(kRetryPromptRow, kRetryPromptColumn + static_cast<int>(kRetryPrompt.size()));
  } else {
    // A message of 80 characters or more leaves the cursor in column 79, the last on the row,
    // instead of off the screen.
    screen.SetCursor(0, static_cast<int>(std::min<size_t>(message.size(), ScreenBuffer::kCols - 1)));
  }
  console.Refresh();
}

bool FaultDialog::Ask(std::string_view message) {
  ShowOnRowZero(message, true);
  Keyboard& keyboard = rt_.console().keyboard();
  // Hot keys stay unbound here: the answer is read as INKEY() reads.
  const bool retry = AskRetry([&keyboard]() -> std::optional<int> { return keyboard.Inkey(0); });
  if (retry) {
    ScreenBuffer& screen = rt_.console().screen();
    screen.Fill(0, 0, 0, ScreenBuffer::kCols - 1, ' ', rt_.console().colors().standard());
  }
  return retry;
}

int FaultDialog::ReportUnhandled(std::string_view description) {
  // The saved switches are dropped on purpose: the program is ending, so nothing is put back.
  SwitchToScreen();
  const std::string message = FaultMessage(procedure(), line(), description);
  ShowOnRowZero(message, false);
  rt_.console().backend().Suspend();
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

void FaultDialog::OnOpenFailure(std::string_view file, int error, std::string_view cause) {
  const OutputSwitches saved = SwitchToScreen();
  // On N the throw skips Restore(), so output stays on the screen while ProgramEnd unwinds.
  if (!Ask(OpenFailureMessage(procedure(), line(), file, error, cause))) throw ProgramEnd(1);
  Restore(saved);
}

void FaultDialog::OnPrinterNotReady() {
  Printer& printer = rt_.printer();
  while (true) {
    const OutputSwitches saved = SwitchToScreen();
    const bool retry = Ask(PrinterNotReadyMessage(procedure(), line()));
    if (!retry) {
      printer.AbandonJob();
      throw ProgramEnd(1);
    }
    // The switches go back before the retry, so that another round saves the program's own
    // settings and not the forced screen ones.
    Restore(saved);
    if (printer.RetryPending()) return;
  }
}

void FaultDialog::RecoverOutput() {
  Printer& printer = rt_.printer();
  // The failure is read anew on each pass, so a retry that ends in a different failure gets the
  // dialog that fits it.
  while (printer.failure() != Printer::Failure::kNone) {
    if (printer.failure() == Printer::Failure::kOpen) {
      OnOpenFailure(printer.target(), printer.error());
      // The result can be ignored because the loop condition looks at failure() again.
      printer.RetryPending();
    } else {
      OnPrinterNotReady();
    }
  }
  AlternateFile& alternate = rt_.alternate();
  // Flush() is tried before the question, so the user is asked only when the bytes still cannot be
  // written; a closed file or one without an error is passed over.
  while (alternate.is_open() && alternate.error() != 0 && !alternate.Flush()) {
    OnOpenFailure(alternate.path(), alternate.error());
  }
}

}  // namespace hal
