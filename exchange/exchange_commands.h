// The command-line commands that move contacts and appointments between
// the tables and other programs' files, and answer scripts' queries: each
// declares its options on its CLI11 command and returns what it runs (an
// entry of the command table, app/command_table.cpp).
#ifndef HALDOR_EXCHANGE_EXCHANGE_COMMANDS_H_
#define HALDOR_EXCHANGE_EXCHANGE_COMMANDS_H_

#include "command/command_entry.h"

namespace hal {

// export contacts --format vcard|csv [--query EXPR] [-o FILE]
CommandAction DeclareExportContacts(CLI::App& command);

// import contacts FILE [--update] [--partial]
CommandAction DeclareImportContacts(CLI::App& command);

// find TEXT
CommandAction DeclareFindContacts(CLI::App& command);

// export calendar [--from DATE] [--to DATE] [--user ID] [-o FILE]
CommandAction DeclareExportCalendar(CLI::App& command);

// import calendar FILE [--user ID] [--partial]
CommandAction DeclareImportCalendar(CLI::App& command);

// agenda [--days N] [--user ID]
CommandAction DeclareAgenda(CLI::App& command);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_EXCHANGE_COMMANDS_H_
