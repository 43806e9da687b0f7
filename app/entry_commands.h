// The record screen's Add and Update commands.
#ifndef HALDOR_APP_ENTRY_COMMANDS_H_
#define HALDOR_APP_ENTRY_COMMANDS_H_

namespace hal {

class RecordCommands;

// Binds "Add" to AddContact and "Update" to UpdateContact (contact_entry.h).
void BindEntryCommands(RecordCommands& commands);

}  // namespace hal

#endif  // HALDOR_APP_ENTRY_COMMANDS_H_
