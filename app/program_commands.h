// The commands the program's modules provide to the record screen's bar.
// Each module adds one line to BindProgramCommands() for its command.
#ifndef HALDOR_APP_PROGRAM_COMMANDS_H_
#define HALDOR_APP_PROGRAM_COMMANDS_H_

namespace hal {

class RecordCommands;

// Binds every command of the bar but Next, Prev, Delete and Exit, which the
// record screen provides itself.
void BindProgramCommands(RecordCommands& commands);

}  // namespace hal

#endif  // HALDOR_APP_PROGRAM_COMMANDS_H_
