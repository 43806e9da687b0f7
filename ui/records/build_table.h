// BLDDBF: creating a table from a compact field list such as
// "CATEGORY,C,10:ITEM,C,60:PRIORITY,C,2:DOBY,D:DONE,L:LONG_DESC,C,231".
#ifndef HALDOR_UI_RECORDS_BUILD_TABLE_H_
#define HALDOR_UI_RECORDS_BUILD_TABLE_H_

#include <string>

#include "runtime/lang/value.h"

namespace hal {
class Runtime;
}

namespace hal::ui {

// `fields` is one text of descriptions separated by ":" or an array of
// descriptions; a description is name, type, width and decimals separated
// by ",". L, D and M get their fixed widths; only N keeps decimals. A
// description with an empty name or another type letter is skipped; the
// list ends at the first empty description. Refuses (false) when a table is
// open in the current work area, when `file` exists as given or with ".dbf"
// added, or when no field is left; otherwise creates the table (and its
// memo file when it has memo fields) and returns whether it now exists.
bool CreateTableFromFieldList(Runtime& rt, const std::string& file, const Value& fields);

}  // namespace hal::ui

#endif  // HALDOR_UI_RECORDS_BUILD_TABLE_H_
