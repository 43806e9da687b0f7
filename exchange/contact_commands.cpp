// The contact commands: export, import and find.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "exchange/contact_export.h"
#include "exchange/contact_find.h"
#include "exchange/contact_import.h"
#include "exchange/exchange_commands.h"
#include "exchange/input_file.h"
#include "exchange/output_target.h"
#include "exchange/progress_line.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

struct ExportOptions {
  std::string format;
  std::string query;
  std::string output;
};

// The flags sit in the import's own options, so the parser writes straight into what
// ImportContacts receives.
struct ImportOptions {
  std::string file;
  ContactImportOptions import;
};

int RunExport(const ExportOptions& options, const CommandStreams& streams) {
  std::string error;
  // The output is opened before the runtime is set up; if that fails, the contact table is never
  // opened.
  std::unique_ptr<OutputTarget> out = OutputTarget::Open(CallerPath(streams, options.output), &error);
  if (out == nullptr) return ReportCommandError(streams, "export contacts: " + error);
  Runtime rt;
  ContactExportResult result;
  {
    // The block ends the progress line's life before anything is printed about the outcome.
    ProgressLine progress(streams.err, streams.show_progress, "Exporting contacts");
    // Any format other than csv means vCard here; the parser's check in DeclareExportContacts lets
    // only the two names through.
    result = ExportContacts(rt, options.format == "csv" ? ContactFormat::kCsv : ContactFormat::kVcard, options.query,
                            *out, progress);
  }
  // A write that fails inside ExportContacts stops its loop without setting an error, so Finish
  // has to be asked before the run counts as a success.
  if (result.error.empty()) result.error = out->Finish();
  if (!result.error.empty()) return ReportCommandError(streams, "export contacts: " + result.error);
  return kCommandSucceeded;
}

int RunImport(const ImportOptions& options, const CommandStreams& streams) {
  std::string text;
  if (std::string error = ReadInputFile(CallerPath(streams, options.file), options.file, &text); !error.empty())
    return ReportCommandError(streams, "import contacts: " + error);
  Runtime rt;
  ContactImportReport report;
  {
    ProgressLine progress(streams.err, streams.show_progress, "Importing contacts");
    report = ImportContacts(rt, text, options.import, progress);
  }
  // Replaced contacts count as written too, so a run with --update that changed 3 and added none
  // still prints its report when it ends in an error.
  const bool wrote = report.added + report.updated > 0;
  if (report.error.empty() || wrote || options.import.partial)
    std::fprintf(streams.out, "%s\n", DescribeImport(report).c_str());
  if (report.error.empty()) return kCommandSucceeded;
  // The added words tell the user the table is as before, so they appear only when nothing was
  // added or updated and --partial was not given.
  return ReportCommandError(streams, "import contacts: " + options.file + ": " + report.error +
                                         (wrote || options.import.partial ? "" : "; nothing imported"));
}

int RunFind(const std::string& text, const CommandStreams& streams) {
  std::string error;
  std::unique_ptr<OutputTarget> out = OutputTarget::Open("", &error);
  Runtime rt;
  ContactFindResult result = FindContacts(rt, text, *out);
  // As in RunExport, an error of the search wins over Finish, which is then not called.
  if (result.error.empty()) result.error = out->Finish();
  if (!result.error.empty()) return ReportCommandError(streams, "find: " + result.error);
  return kCommandSucceeded;
}

}  // namespace

CommandAction DeclareExportContacts(CLI::App& command) {
  // The options outlive this function through the pointer the action captures, because the parser
  // writes to them later, by reference.
  auto options = std::make_shared<ExportOptions>();
  command.add_option("--format", options->format, "vcard or csv")
      ->required()
      ->check(CLI::IsMember({"vcard", "csv"}))
      ->type_name("FORMAT");
  command.add_option("--query", options->query, "Only the contacts for which this condition is true")
      ->type_name("EXPR");
  command.add_option("-o,--output", options->output, "Write to FILE instead of standard output")->type_name("FILE");
  return [options](const CommandStreams& streams) { return RunExport(*options, streams); };
}

CommandAction DeclareImportContacts(CLI::App& command) {
  auto options = std::make_shared<ImportOptions>();
  command.add_option("file", options->file, "A vCard (3.0 or 4.0) or CSV file with a header line")
      ->required()
      ->type_name("FILE");
  command.add_flag("--update", options->import.update,
                   "Replace a contact that is already present instead of skipping it");
  command.add_flag("--partial", options->import.partial, "Import the contacts before a fault in a malformed file");
  return [options](const CommandStreams& streams) { return RunImport(*options, streams); };
}

CommandAction DeclareFindContacts(CLI::App& command) {
  // Even a single string is held by a shared pointer, since a local one would be gone when the
  // parser fills it.
  auto text = std::make_shared<std::string>();
  command.add_option("text", *text, "The text to look for (letter case ignored)")->required()->type_name("TEXT");
  return [text](const CommandStreams& streams) { return RunFind(*text, streams); };
}

}  // namespace hal
