// The `haldor` command line: the commands run without the screen, each a
// line of kCommands (cli/command_table.cpp), and the interactive program
// when no command is named.
//
//   haldor [-d DIR] [--version] [COMMAND ...]
//
// Every command takes --help. On success a command exits with 0; on an
// error it prints one line "haldor: ..." on standard error and exits with
// kCommandFailed (what it was asked could not be done) or kUsageError (the
// command line itself is wrong).
#ifndef HALDOR_CLI_COMMAND_LINE_H_
#define HALDOR_CLI_COMMAND_LINE_H_

#include <functional>
#include <span>

#include "command/command_entry.h"

namespace hal {

// Parses argv against `commands` and runs what it names: `interactive`
// when no command is given, else the command's action. -d DIR changes to
// DIR first. --help (of the program or of any command) and --version print
// on standard output and return 0. A command line that does not parse
// prints one line on standard error and returns kUsageError.
int RunCommandLine(int argc, const char* const* argv, std::span<const CommandEntry> commands,
                   const std::function<int()>& interactive);

// The program's commands (cli/command_table.cpp).
std::span<const CommandEntry> ProgramCommands();

}  // namespace hal

#endif  // HALDOR_CLI_COMMAND_LINE_H_
