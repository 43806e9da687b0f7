#include "app/entry_commands.h"

#include "app/contact_entry.h"
#include "app/record_commands.h"

namespace hal {

void BindEntryCommands(RecordCommands& commands) {
  commands.Bind("Add", [](RecordContext& c) { XSay4(c.rt); });
  commands.Bind("Update", [](RecordContext& c) { XSay5(c.rt); });
}

}  // namespace hal
