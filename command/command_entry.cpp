/*
 * Formats command errors and resolves file names given by the caller.
 */
#include "command/command_entry.h"

namespace hal {

std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // Runs after the trailing trim, so only inner breaks become blanks: "a\nb\n" gives "a b".
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

int ReportCommandError(const CommandStreams& streams, const std::string& message) {
  std::fprintf(streams.err, "haldor: %s\n", OneLine(message).c_str());
  return kCommandFailed;
}

std::string CallerPath(const CommandStreams& streams, const std::string& name) {
  // With caller directory "/tmp", "out.csv" becomes "/tmp/out.csv".
  if (name.empty() || name == "-" || name[0] == '/' || streams.caller_directory.empty()) return name;
  return streams.caller_directory + "/" + name;
}

}  // namespace hal
