// The contact commands: export, import and find.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "exchange/exchange_commands.h"

namespace hal {

namespace {

struct ExportOptions {
  std::string format;
  std::string query;
  std::string output;
};

struct ImportOptions {
  std::string file;
  bool update = false;
  bool partial = false;
};

}  // namespace

CommandAction DeclareExportContacts(CLI::App& command) {
  auto options = std::make_shared<ExportOptions>();
  command.add_option("--format", options->format, "vcard or csv")
      ->required()
      ->check(CLI::IsMember({"vcard", "csv"}))
      ->type_name("FORMAT");
  command.add_option("--query", options->query, "Only the contacts for which this condition is true")
      ->type_name("EXPR");
  command.add_option("-o,--output", options->output, "Write to FILE instead of standard output")->type_name("FILE");
  return [options](const CommandStreams& streams) {
    return ReportCommandError(streams, "export contacts: not available yet");
  };
}

CommandAction DeclareImportContacts(CLI::App& command) {
  auto options = std::make_shared<ImportOptions>();
  command.add_option("file", options->file, "A vCard (3.0 or 4.0) or CSV file with a header line")
      ->required()
      ->type_name("FILE");
  command.add_flag("--update", options->update, "Replace a contact that is already present instead of skipping it");
  command.add_flag("--partial", options->partial, "Import the good records of a malformed file");
  return [options](const CommandStreams& streams) {
    return ReportCommandError(streams, "import contacts: not available yet");
  };
}

CommandAction DeclareFindContacts(CLI::App& command) {
  auto text = std::make_shared<std::string>();
  command.add_option("text", *text, "The text to look for (letter case ignored)")->required()->type_name("TEXT");
  return [text](const CommandStreams& streams) { return ReportCommandError(streams, "find: not available yet"); };
}

}  // namespace hal
