// What every command of the `haldor` command line is made of: the streams
// it runs with, the action it runs, its entry in the command table, and
// the one way it reports an error. The commands (exchange/, maintenance/)
// build on this; the front end (cli/) parses the command line and runs them.
//
// On success a command exits with kCommandSucceeded; on an error it prints
// one line "haldor: ..." on standard error and exits with kCommandFailed
// (what it was asked could not be done) or kUsageError (the command line
// itself is wrong).
#ifndef HALDOR_COMMAND_COMMAND_ENTRY_H_
#define HALDOR_COMMAND_COMMAND_ENTRY_H_

#include <cstdio>
#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace hal {

inline constexpr char kProgramVersion[] = "1.0";

inline constexpr int kCommandSucceeded = 0;
inline constexpr int kCommandFailed = 1;
inline constexpr int kUsageError = 2;

// What a command runs with: the data directory is the current directory
// (the front end has changed to the -d DIR), standard output and error.
struct CommandStreams {
  std::FILE* out;
  std::FILE* err;
  // Long imports and exports report progress on `err` only when this is
  // set: standard error is a terminal, not a script's pipe or file.
  bool show_progress;
  // The directory the program was started in, against which the file
  // names on the command line are meant (see CallerPath).
  std::string caller_directory;
};

// A file name from the command line as a path that holds in the data
// directory: a relative name is taken from the caller's directory; an
// absolute one, and "-", stay as they are.
std::string CallerPath(const CommandStreams& streams, const std::string& name);

// What a command does once its options are parsed: returns the exit
// status. An error is reported by the action itself, one line on
// `streams.err` (see ReportCommandError).
using CommandAction = std::function<int(const CommandStreams& streams)>;

// One command of the command line.
struct CommandEntry {
  // The words that name it: "find", or "export contacts" (a group word and
  // the command; the group is created with its first command).
  const char* words;
  // One line for --help.
  const char* summary;
  // Declares the command's arguments and options on `command` (bound to
  // variables the returned action captures) and returns that action.
  CommandAction (*declare)(CLI::App& command);
};

// Prints "haldor: " + message on `streams.err` and returns kCommandFailed.
int ReportCommandError(const CommandStreams& streams, const std::string& message);

// `text` on one line for a message: line breaks become blanks, trailing
// blanks and line breaks go.
std::string OneLine(std::string text);

}  // namespace hal

#endif  // HALDOR_COMMAND_COMMAND_ENTRY_H_
