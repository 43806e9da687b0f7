#include "app/program_commands.h"

#include <memory>

#include "app/entry_commands.h"
#include "app/record_commands.h"
#include "find/search_command.h"
#include "find/search_memory.h"

namespace hal {

void BindProgramCommands(RecordCommands& commands) {
  // Next, Prev, Delete and Exit are the record screen's own. The other
  // commands are bound here as their modules join the program, e.g.
  //   commands.Bind("Add", [](RecordContext& c) { XSay4(c); });
  BindEntryCommands(commands);
  BindSearchCommand(commands, std::make_shared<SearchMemory>());
}

}  // namespace hal
