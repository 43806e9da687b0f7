/*
 * Turns the results of CheckData and RepairData into lines of text and an exit status. The Run
 * functions take any directory and stream; the Declare functions wrap them through
 * OnCurrentDirectory as actions for the command table. Both commands succeed only when no problem
 * is left to report.
 */
#include "maintenance/maintenance_commands.h"

#include <sstream>

#include "maintenance/data_check.h"
#include "maintenance/data_repair.h"

namespace hal {

namespace {

// Runs `command` on the current directory and copies what it wrote to the
// command's standard output.
CommandAction OnCurrentDirectory(int (*command)(const std::string&, std::ostream&)) {
  // The function pointer is captured by value, as the action runs after this function has
  // returned. The text reaches the output in one piece, once the command has finished.
  return [command](const CommandStreams& streams) {
    std::ostringstream text;
    const int status = command(".", text);
    std::fputs(text.str().c_str(), streams.out);
    return status;
  };
}

}  // namespace

int RunCheckCommand(const std::string& dir, std::ostream& out) {
  const DataCheck check = CheckData(dir);
  // Kept in a variable because each call of Problems, and so of sound(), builds the list anew.
  const std::vector<std::string> problems = check.Problems();
  for (const std::string& problem : problems) out << problem << "\n";
  if (problems.empty()) {
    out << "All is sound: " << check.tables.size() << " table(s) and " << check.indexes.size() << " index file(s).\n";
    return kCommandSucceeded;
  }
  out << problems.size() << " problem(s) found; haldor repair mends what can be mended without guessing.\n";
  return kCommandFailed;
}

int RunRepairCommand(const std::string& dir, std::ostream& out) {
  const DataRepair repair = RepairData(dir);
  for (const std::string& line : repair.done) out << line << "\n";
  for (const std::string& line : repair.left) out << line << "\n";
  if (repair.refused) {
    out << "Nothing was changed.\n";
    return kCommandFailed;
  }
  if (!repair.done.empty()) out << "The files as they were are kept beside them, each with .bak added to its name.\n";
  // A partly successful repair fails too: with two things done and one left, both notes are
  // printed.
  if (!repair.left.empty()) {
    out << repair.left.size() << " problem(s) could not be mended.\n";
    return kCommandFailed;
  }
  out << "All is sound.\n";
  return kCommandSucceeded;
}

CommandAction DeclareCheckData(CLI::App&) { return OnCurrentDirectory(RunCheckCommand); }

CommandAction DeclareRepairData(CLI::App&) { return OnCurrentDirectory(RunRepairCommand); }

}  // namespace hal
