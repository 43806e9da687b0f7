/*
 * Runs a shell command with the console's backend suspended, then resumes it and presents the
 * screen buffer again, handing back the command's status.
 */
#include "runtime/screen/shell_command.h"

#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"

namespace hal {

int RunCommand(Runtime& rt, const std::string& command) {
  Console& console = rt.console();
  console.Refresh();
  ConsoleBackend& backend = console.backend();
  backend.Suspend();
  const int status = RunShellCommand(command);
  backend.Resume();
  backend.Present(console.screen());
  return status;
}

}  // namespace hal
