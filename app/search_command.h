// The record screen's Search command.
#ifndef HALDOR_APP_SEARCH_COMMAND_H_
#define HALDOR_APP_SEARCH_COMMAND_H_

#include <memory>

namespace hal {

class RecordCommands;
class SearchMemory;

// Binds "Search" to SEARCHME(FLDSX, TYPX, LENX, DESX) over the contact
// table, followed by the cursor shown. `memory` keeps the last condition for
// Continue; pass the same one to every other caller of SearchForRecord that
// should continue the same searches.
void BindSearchCommand(RecordCommands& commands, std::shared_ptr<SearchMemory> memory);

}  // namespace hal

#endif  // HALDOR_APP_SEARCH_COMMAND_H_
