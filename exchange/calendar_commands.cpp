// The calendar commands: export calendar, import calendar and agenda.
#include <CLI/CLI.hpp>
#include <ctime>
#include <memory>
#include <string>

#include "exchange/appointment_exchange.h"
#include "exchange/exchange_commands.h"
#include "exchange/input_file.h"
#include "exchange/iso_date.h"
#include "exchange/output_target.h"
#include "exchange/progress_line.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

// One set of options serves the three commands; each binds only the members it offers, and the
// rest keep these defaults.
struct CalendarOptions {
  std::string file;
  std::string from;
  std::string to;
  std::string user;
  std::string output;
  int days = 7;
  bool partial = false;
};

// A date given on the command line: YYYY-MM-DD, or MM/DD/YY[YY] as the
// program shows dates. 0 when it is neither.
int32_t CommandLineDate(const std::string& text, int current_year) {
  // Text with a slash is left to TextToDate even if the ISO reader accepts it. So 2026-12-24 is
  // settled here and 12/24/26 on the next line, the only one that uses current_year.
  if (int32_t day = DayOfIsoText(text); day != 0 && text.find('/') == std::string::npos) return day;
  return TextToDate(text, current_year);
}

int CurrentYear(const Runtime& rt) { return FromDayNumber(rt.clock().Today()).year; }

int RunExportCalendar(const CalendarOptions& options, const CommandStreams& streams) {
  Runtime rt;
  AppointmentSelection selection;
  selection.user = options.user;
  // Each pair ties an option's text to the bound it fills. An option not given leaves the bound at
  // 0, which means no limit, so a text that yields 0 has to be refused: it would otherwise select
  // everything on that side.
  for (auto [text, day] : {std::pair{&options.from, &selection.from}, std::pair{&options.to, &selection.to}}) {
    if (text->empty()) continue;
    *day = CommandLineDate(*text, CurrentYear(rt));
    if (*day == 0) return ReportCommandError(streams, "export calendar: " + *text + " is not a date (YYYY-MM-DD)");
  }
  std::string error;
  // Opened only after both dates have passed, so a mistyped date ends the command before the
  // output is touched.
  std::unique_ptr<OutputTarget> out = OutputTarget::Open(CallerPath(streams, options.output), &error);
  if (out == nullptr) return ReportCommandError(streams, "export calendar: " + error);
  AppointmentExportResult result;
  {
    ProgressLine progress(streams.err, streams.show_progress, "Exporting appointments");
    result = ExportAppointments(rt, selection, static_cast<long long>(std::time(nullptr)), *out, progress);
  }
  // Finish runs only after an export without error, and its own error then counts as the
  // command's.
  if (result.error.empty()) result.error = out->Finish();
  if (!result.error.empty()) return ReportCommandError(streams, "export calendar: " + result.error);
  return kCommandSucceeded;
}

int RunImportCalendar(const CalendarOptions& options, const CommandStreams& streams) {
  std::string text;
  const std::string path = CallerPath(streams, options.file);
  // The whole file is read before the runtime exists, so an unreadable file ends the command
  // before any table is opened.
  if (std::string error = ReadInputFile(path, options.file, &text); !error.empty())
    return ReportCommandError(streams, "import calendar: " + error);
  Runtime rt;
  AppointmentImportReport report;
  {
    ProgressLine progress(streams.err, streams.show_progress, "Importing appointments");
    report = ImportAppointments(rt, text, options.user, options.partial, progress);
  }
  const bool wrote = report.added > 0;
  // A failed run still prints its counts when appointments were added or --partial was given; the
  // error line follows below.
  if (report.error.empty() || wrote || options.partial) {
    std::fprintf(streams.out, "%s\n", DescribeAppointmentImport(report).c_str());
    for (const std::string& conflict : report.conflicts)
      std::fprintf(streams.out, "Conflict, not added: %s\n", conflict.c_str());
  }
  if (report.error.empty()) return kCommandSucceeded;
  return ReportCommandError(streams, "import calendar: " + options.file + ": " + report.error +
                                         (wrote || options.partial ? "" : "; nothing imported"));
}

int RunAgenda(const CalendarOptions& options, const CommandStreams& streams) {
  Runtime rt;
  std::string error;
  std::unique_ptr<OutputTarget> out = OutputTarget::Open("", &error);
  // Today comes from the runtime's clock and is the first of the days: 7 covers today and the six
  // after it.
  error = WriteAgenda(rt, rt.clock().Today(), options.days, options.user, *out);
  if (error.empty()) error = out->Finish();
  if (!error.empty()) return ReportCommandError(streams, "agenda: " + error);
  return kCommandSucceeded;
}

}  // namespace

// The parser keeps references into the options and fills them when it parses, after this function
// has returned. The shared pointer captured by the action keeps them alive, so the caller must
// hold on to the action while parsing; the values are read when it runs.
CommandAction DeclareExportCalendar(CLI::App& command) {
  auto options = std::make_shared<CalendarOptions>();
  command.add_option("--from", options->from, "First day (YYYY-MM-DD or MM/DD/YYYY)")->type_name("DATE");
  command.add_option("--to", options->to, "Last day")->type_name("DATE");
  command.add_option("--user", options->user, "Only this user's appointments")->type_name("ID");
  command.add_option("-o,--output", options->output, "Write to FILE instead of standard output")->type_name("FILE");
  return [options](const CommandStreams& streams) { return RunExportCalendar(*options, streams); };
}

CommandAction DeclareImportCalendar(CLI::App& command) {
  auto options = std::make_shared<CalendarOptions>();
  command.add_option("file", options->file, "The iCalendar file")->required()->type_name("FILE");
  command.add_option("--user", options->user, "The user the appointments belong to (else the file's X-HALDOR-USER)")
      ->type_name("ID");
  command.add_flag("--partial", options->partial, "Import the events before a fault in a malformed file");
  return [options](const CommandStreams& streams) { return RunImportCalendar(*options, streams); };
}

CommandAction DeclareAgenda(CLI::App& command) {
  auto options = std::make_shared<CalendarOptions>();
  // The range is checked while parsing, so RunAgenda gets 1 to 3660 days; the default of 7 shows
  // in the help text.
  command.add_option("--days", options->days, "How many days, today included")
      ->check(CLI::Range(1, 3660))
      ->capture_default_str();
  command.add_option("--user", options->user, "Only this user's appointments")->type_name("ID");
  return [options](const CommandStreams& streams) { return RunAgenda(*options, streams); };
}

}  // namespace hal
