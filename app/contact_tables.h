// The contact data as the program opens it: NAME.DBF in work area 1 with
// the indexes LNAME, COMPANY and ACCT, STATE.DBF in work area 2 with ST,
// and the building of whichever of those index files is missing.
#ifndef HALDOR_APP_CONTACT_TABLES_H_
#define HALDOR_APP_CONTACT_TABLES_H_

#include <string>

#include "contacts/contact_indexes.h"

namespace hal {

class Runtime;

inline constexpr const char* kIndexNotice = "We need to create the Index files. Please wait...";

// USE file in the current work area, asking Retry? (Y/N) through the run
// time's open-failure dialog while the table cannot be opened (missing,
// damaged, held by another user), with the system's error number and the
// cause in words; a damaged file is first told whole in a message box that
// names haldor repair. Returns once it is open; N ends the program
// (ProgramEnd).
void UseTable(Runtime& rt, const std::string& file);

// Opens NAME.DBF in area 1 and STATE.DBF in area 2 and builds each index
// file of kContactIndexes that does not exist (under any letter case) or
// cannot be used as it is - damaged, of an older format, holding another
// key than its own, or out of step with a table another program changed -
// showing its progress line centred on row 16 - and, when LNAME.NTX is
// built, kIndexNotice on row 8 first. The indexes of one table are built
// together from one pass over it. Sound index files are left as they are.
// Then closes all tables and clears the screen.
void CreateMissingIndexes(Runtime& rt);

// Opens the tables for the record screen: area 1 NAME.DBF with LNAME,
// COMPANY and ACCT (last-name order), area 2 STATE.DBF with ST, each on its
// first record; area 1 is left current. Each index is opened on the key
// kContactIndexes gives it, and rebuilt on that key when it holds another.
// A table found damaged (open for reading only) is said so in a message box
// before this returns.
void OpenContactTables(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_CONTACT_TABLES_H_
