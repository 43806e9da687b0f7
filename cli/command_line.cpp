/*
 * Builds a CLI11 parser from the command table, parses argv, then runs either the command that was
 * named or the interactive program. Each entry's declare function returns an action bound to its
 * parsed options, so the actions gathered in `leaves` run only after the parse. The working
 * directory changes between the two steps, which is why the caller's directory is recorded first.
 */
#include "cli/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace hal {

namespace {

// The words of an entry: "export contacts" -> {"export", "contacts"}.
std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The words of a (sub)command for messages: "export contacts"; empty for
// the program itself.
std::string CommandWords(const CLI::App* app) {
  std::string words;
  // Walks up from the command, putting each name in front: "contacts", then "export contacts". The
  // program itself has no parent, so its name is never added.
  for (; app->get_parent() != nullptr; app = app->get_parent())
    words = app->get_name() + (words.empty() ? "" : " ") + words;
  return words;
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::span<const CommandEntry> commands,
                   const std::function<int()>& interactive) {
  CLI::App app{"Haldor's Name & Address System: with no command, the interactive program.", "haldor"};
  app.set_version_flag("--version", std::string("haldor ") + kProgramVersion, "Print the program's version");
  std::string directory;
  app.add_option("-d,--directory", directory, "The data directory (default: the current directory)")->type_name("DIR");
  app.require_subcommand(0, 1);

  // Group words ("export", "import") get one subcommand each, which then
  // asks for exactly one of its commands.
  std::map<std::string, CLI::App*> groups;
  std::vector<std::pair<CLI::App*, CommandAction>> leaves;
  for (const CommandEntry& entry : commands) {
    std::vector<std::string> words = Words(entry.words);
    CLI::App* parent = &app;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      // The first command of a group creates it and later ones reuse it: "export contacts" adds
      // "export", and "export calendar" then finds it here.
      auto [group, added] = groups.try_emplace(words[i], nullptr);
      if (added) {
        group->second = parent->add_subcommand(words[i], "Commands: " + words[i] + " ...");
        group->second->require_subcommand(1);
        // Lets an option the subcommand does not know, such as -d, pass up to the program, so it
        // may also follow the command's words.
        group->second->fallthrough();
      }
      parent = group->second;
    }
    CLI::App* command = parent->add_subcommand(words.back(), entry.summary);
    command->fallthrough();
    leaves.emplace_back(command, entry.declare(*command));
  }
  // Waits until the whole table is declared, since only then is each group's list of commands
  // complete.
  for (auto& [word, group] : groups) {
    std::string names;
    for (CLI::App* sub : group->get_subcommands({})) names += (names.empty() ? "" : ", ") + sub->get_name();
    group->description("Commands: " + word + " " + names);
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {  // --help, --version
    // CLI::Success derives from CLI::ParseError, so it must be caught first, or --help would end
    // as a usage error.
    return app.exit(done);
  } catch (const CLI::ParseError& e) {
    const CLI::App* where = &app;
    // A command takes precedence over its group, so the message and its --help hint name the most
    // specific words reached.
    for (auto& [command, action] : leaves)
      if (command->parsed()) where = command;
    for (auto& [word, group] : groups)
      if (group->parsed() && where == &app) where = group;
    const std::string words = CommandWords(where);
    const std::string prefix = words.empty() ? "" : words + ": ";
    std::fprintf(stderr, "haldor: %s%s (see haldor %s%s--help)\n", prefix.c_str(), OneLine(e.what()).c_str(),
                 words.c_str(), words.empty() ? "" : " ");
    return kUsageError;
  }

  std::string caller_directory;
  // getcwd allocates the buffer here, hence the free. If it fails the directory stays empty, and
  // CallerPath then returns names unchanged.
  if (char* here = getcwd(nullptr, 0); here != nullptr) {
    caller_directory = here;
    std::free(here);
  }
  if (!directory.empty() && chdir(directory.c_str()) != 0) {
    std::fprintf(stderr, "haldor: cannot use the data directory %s: %s\n", directory.c_str(), std::strerror(errno));
    return kCommandFailed;
  }
  for (auto& [command, action] : leaves) {
    if (!command->parsed()) continue;
    CommandStreams streams{stdout, stderr, isatty(STDERR_FILENO) == 1, caller_directory};
    int status = action(streams);
    std::fflush(stdout);
    return status;
  }
  return interactive();
}

}  // namespace hal
