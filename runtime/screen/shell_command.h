// RUN command with the terminal handed over: the display gives the
// terminal back to the system while the command runs, then takes it again
// and redraws the screen as the program left it.
#ifndef HALDOR_RUNTIME_SCREEN_SHELL_COMMAND_H_
#define HALDOR_RUNTIME_SCREEN_SHELL_COMMAND_H_

#include <string>

namespace hal {

class Runtime;

// Runs the program's own command text through the system's shell and waits
// for it; returns its exit status, -1 when it could not be started.
int RunCommand(Runtime& rt, const std::string& command);

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_SHELL_COMMAND_H_
