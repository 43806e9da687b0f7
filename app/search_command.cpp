/*
 * Registers a handler that reads the four search arrays from the program's variables each time the
 * command runs, so a search uses their values of that moment.
 */
#include "app/search_command.h"

#include <utility>

#include "app/record_commands.h"
#include "find/record_search.h"
#include "find/search_memory.h"
#include "runtime/lang/variable_value.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"

namespace hal {

void BindSearchCommand(RecordCommands& commands, std::shared_ptr<SearchMemory> memory) {
  // The closure shares ownership, so the last condition lives as long as the binding.
  commands.Bind("Search", [memory = std::move(memory)](RecordContext& c) {
    Runtime& rt = c.rt;
    SearchForRecord(rt, *memory,
                    SearchFieldsFromArrays(VariableValue(rt, "FLDSX"), VariableValue(rt, "TYPX"),
                                           VariableValue(rt, "LENX"), VariableValue(rt, "DESX")));
    rt.console().SetCursorOn(true);
  });
}

}  // namespace hal
