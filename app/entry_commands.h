// The record screen's Add and Update commands.
#ifndef HALDOR_APP_ENTRY_COMMANDS_H_
#define HALDOR_APP_ENTRY_COMMANDS_H_

namespace hal {

class RecordCommands;

// Binds "Add" to XSay4 and "Update" to XSay5 (contact_entry.h).
void BindEntryCommands(RecordCommands& commands);

}  // namespace hal

#endif  // HALDOR_APP_ENTRY_COMMANDS_H_
