// The calendar commands. They need the appointment store and answer "not
// available yet" until it is built.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "exchange/exchange_commands.h"

namespace hal {

namespace {

struct CalendarOptions {
  std::string file;
  std::string from;
  std::string to;
  std::string user;
  std::string output;
  int days = 7;
  bool partial = false;
};

// The options live as long as the action that reads them.
CommandAction NotAvailableYet(const std::string& words, std::shared_ptr<CalendarOptions> options) {
  return [words, options](const CommandStreams& streams) {
    return ReportCommandError(streams, words + ": not available yet");
  };
}

}  // namespace

CommandAction DeclareExportCalendar(CLI::App& command) {
  auto options = std::make_shared<CalendarOptions>();
  command.add_option("--from", options->from, "First day (MM/DD/YYYY or YYYY-MM-DD)")->type_name("DATE");
  command.add_option("--to", options->to, "Last day")->type_name("DATE");
  command.add_option("--user", options->user, "Only this user's appointments")->type_name("ID");
  command.add_option("-o,--output", options->output, "Write to FILE instead of standard output")->type_name("FILE");
  return NotAvailableYet("export calendar", options);
}

CommandAction DeclareImportCalendar(CLI::App& command) {
  auto options = std::make_shared<CalendarOptions>();
  command.add_option("file", options->file, "The iCalendar file")->required()->type_name("FILE");
  command.add_option("--user", options->user, "The user the appointments belong to")->type_name("ID");
  command.add_flag("--partial", options->partial, "Import the good entries of a malformed file");
  return NotAvailableYet("import calendar", options);
}

CommandAction DeclareAgenda(CLI::App& command) {
  auto options = std::make_shared<CalendarOptions>();
  command.add_option("--days", options->days, "How many days, today included")
      ->check(CLI::Range(1, 3660))
      ->capture_default_str();
  command.add_option("--user", options->user, "Only this user's appointments")->type_name("ID");
  return NotAvailableYet("agenda", options);
}

}  // namespace hal
