// The commands of the `haldor` command line, one line each: a module adds
// its command here with the function that declares its options and action.
#include "cli/command_line.h"
#include "exchange/exchange_commands.h"
#include "maintenance/maintenance_commands.h"

namespace hal {

namespace {

constexpr CommandEntry kCommands[] = {
    {"export contacts", "Write the contacts as vCard or CSV", DeclareExportContacts},
    {"import contacts", "Add the contacts of a vCard or CSV file", DeclareImportContacts},
    {"find", "List the contacts whose name, company, city or phone contains TEXT", DeclareFindContacts},
    {"export calendar", "Write the appointments and to-do items as iCalendar", DeclareExportCalendar},
    {"import calendar", "Add the appointments and to-do items of an iCalendar file", DeclareImportCalendar},
    {"agenda", "List the appointments from today on, grouped by day", DeclareAgenda},
    {"check", "Report what is wrong with the tables, memo files and indexes, changing nothing", DeclareCheckData},
    {"repair", "Mend the tables, memo files and indexes where that needs no guess", DeclareRepairData},
};

}  // namespace

std::span<const CommandEntry> ProgramCommands() { return kCommands; }

}  // namespace hal
