// Stored list definitions: PLIST.DBF in the current directory, one record
// per definition (DESC the user's description, LIST the FIELD_LIST). Records
// marked deleted and not yet packed are not offered. The file is open only
// during one save, restore or delete, in a free work area; the list's own
// area is current again afterwards.
#ifndef HALDOR_PRINT_LIST_DEFINITIONS_H_
#define HALDOR_PRINT_LIST_DEFINITIONS_H_

#include <string_view>
#include <vector>

#include "print/list_columns.h"

namespace hal {

class Runtime;

inline constexpr std::string_view kListsFile = "PLIST.DBF";
inline constexpr std::string_view kListsStructure = "DESC,C,45:LIST,C,200";
inline constexpr size_t kStoredListWidth = 200;

// The program's texts.
inline constexpr std::string_view kListDescriptionPrompt = "Enter a description for this List ";
inline constexpr std::string_view kNoListsStored = "No lists stored in this directory";
inline constexpr std::string_view kInvalidList = "Invalid list for current datafile";
inline constexpr std::string_view kNoListsFile = "No PLIST.DBF found.";
inline constexpr std::string_view kListTooLong = "This list is too long to be stored (more than 200 characters).";

// SFLI_L2DBF: asks for a description (45 characters, upper case; blank
// cancels) and appends it with `selection`'s FIELD_LIST, creating PLIST.DBF
// first when it does not exist. A FIELD_LIST longer than 200 characters is
// refused with a message, never stored cut.
void SaveListDefinition(Runtime& rt, const ListSelection& selection);

// SFLI_DBF2L: offers the stored descriptions ("[Pick List]") and rebuilds
// `selection` from the one chosen against `fields`; a list naming a field
// the table lacks says "Invalid list for current datafile" and asks "Try
// again ? ". Esc leaves the selection as it was.
void RestoreListDefinition(Runtime& rt, const std::vector<ListField>& fields, ListSelection* selection);

// Delete stored definitions: PURGEM(.T.) over PLIST.DBF.
void DeleteListDefinitions(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_PRINT_LIST_DEFINITIONS_H_
