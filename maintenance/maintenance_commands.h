// The check and repair commands of the command line:
//
//   haldor [-d DIR] check    reports what is wrong with the data, changes nothing
//   haldor [-d DIR] repair   mends what can be mended without guessing
#ifndef HALDOR_MAINTENANCE_MAINTENANCE_COMMANDS_H_
#define HALDOR_MAINTENANCE_MAINTENANCE_COMMANDS_H_

#include <ostream>
#include <string>

#include "command/command_entry.h"

namespace hal {

// Checks the data directory `dir` (CheckData) and writes one line per
// problem on `out`, then a summary line. Returns 0 only when everything is
// sound, kCommandFailed otherwise.
int RunCheckCommand(const std::string& dir, std::ostream& out);

// Repairs the data directory `dir` (RepairData) and writes one line per
// thing done and per thing left, then a summary line. Returns 0 when nothing
// is left wrong, kCommandFailed when something is (or when another program
// holds a table, in which case nothing was changed).
int RunRepairCommand(const std::string& dir, std::ostream& out);

// check / repair as entries of the command table: they work on the current
// directory, where the front end's -d DIR has taken them.
CommandAction DeclareCheckData(CLI::App& command);
CommandAction DeclareRepairData(CLI::App& command);

}  // namespace hal

#endif  // HALDOR_MAINTENANCE_MAINTENANCE_COMMANDS_H_
