/*
 * Ties the record screen's Add and Update to the contact entry functions, handing each just the
 * run time from the command context.
 */
#include "app/entry_commands.h"

#include "app/contact_entry.h"
#include "app/record_commands.h"

namespace hal {

void BindEntryCommands(RecordCommands& commands) {
  commands.Bind("Add", [](RecordContext& c) { AddContact(c.rt); });
  commands.Bind("Update", [](RecordContext& c) { UpdateContact(c.rt); });
}

}  // namespace hal
