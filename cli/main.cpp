// NAME: the contact manager's main program.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/contact_manager.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "app/startup.h"
#include "calendar/calendar_functions.h"
#include "cli/command_line.h"
#include "find/query_functions.h"
#include "print/label_designer.h"
#include "print/print_functions.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/fault_dialog.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/screen/terminal_backend.h"
#include "ui/dialogs/dialog_functions.h"
#include "ui/helpers/toolkit_functions.h"
#include "ui/records/record_tagging.h"

namespace {

// Hands the terminal back to the system: the terminal backend restores it
// when it is replaced.
void ReleaseTerminal(hal::Runtime& rt) { rt.console().set_backend(std::make_unique<hal::HeadlessBackend>(rt)); }

// The message about missing data files again on the normal screen, where it
// stays readable once the program has gone.
void RepeatMissingFilesMessage() {
  int row = hal::kMissingFilesMessage[0].row;
  for (const hal::MessageLine& line : hal::kMissingFilesMessage) {
    for (; row < line.row; ++row) std::printf("\n");
    const int indent = (80 - static_cast<int>(std::string(line.text).size())) / 2;
    std::printf("%*s%s\n", indent, "", line.text);
    row = line.row + 1;
  }
}

// The interactive program on the terminal, in the current directory.
int RunInteractiveProgram() {
  hal::Runtime rt;
  std::string error;
  std::unique_ptr<hal::TerminalBackend> terminal = hal::TerminalBackend::Open(&error);
  if (terminal == nullptr) {
    std::fprintf(stderr, "NAME: %s\n", error.c_str());
    return 1;
  }
  rt.console().set_backend(std::move(terminal));
  hal::ui::RegisterToolkitFunctions(rt.functions());
  hal::ui::RegisterDialogFunctions(rt.functions());
  hal::ui::RegisterTaggingFunctions(rt.functions());
  hal::calendar::RegisterCalendarFunctions(rt.functions());
  hal::RegisterPrintFunctions(rt.functions());
  hal::RegisterLabelFunctions(rt.functions());
  hal::RegisterQueryFunctions(rt.functions());

  hal::RecordCommands commands;
  hal::BindProgramCommands(commands);
  hal::ProgramResult result{hal::ProgramOutcome::kFault, 1};
  hal::MemvarStore::Frame program(rt.memvars(), "NAME");  // what a last report names
  try {
    result = hal::RunContactManager(rt, commands);
  } catch (const std::exception& e) {
    // Whatever escaped the program's own report (a failure while closing):
    // still reported, and the terminal still given back.
    result.status = hal::FaultDialog(rt).ReportUnhandled(e.what());
  }
  ReleaseTerminal(rt);
  if (result.outcome == hal::ProgramOutcome::kDataFilesMissing) RepeatMissingFilesMessage();
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  return hal::RunCommandLine(argc, argv, hal::ProgramCommands(), RunInteractiveProgram);
}
