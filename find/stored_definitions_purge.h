// Deleting stored definitions (saved queries, column lists): the mark and
// remove dialog over their small table.
#ifndef HALDOR_FIND_STORED_DEFINITIONS_PURGE_H_
#define HALDOR_FIND_STORED_DEFINITIONS_PURGE_H_

#include <string_view>

#include "ui/records/definitions_table.h"

namespace hal {

class Runtime;

// When the table of `kind` exists, opens it in a free work area and lets
// the user mark entries and remove them for good with the purge dialog
// PURGEM(.T.), its S key running the record search; closes it and selects
// the previous work area. Without the file only the message `no_file` is
// shown.
void PurgeStoredDefinitions(Runtime& rt, const ui::DefinitionsTableKind& kind, std::string_view no_file);

}  // namespace hal

#endif  // HALDOR_FIND_STORED_DEFINITIONS_PURGE_H_
