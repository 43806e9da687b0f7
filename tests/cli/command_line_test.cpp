/*
 * Tests the choice between the interactive program and the commands, first inside this process and
 * then by running the program itself. In the first part RunWithTestTable gives RunCommandLine a
 * small table whose commands note in g_seen what they were called with; the fixture points g_seen
 * at a new Seen for each test and restores the current directory. The last test starts the real
 * program as a child and compares its status, output and error text.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace hal {
namespace {

// What the commands of the test table saw.
struct Seen {
  std::string command;
  std::string value;
  std::string cwd;
};
Seen* g_seen = nullptr;  // test-local: the table's functions are plain pointers

std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

CommandAction DeclareShow(CLI::App& command) {
  // The option is bound by reference and filled after this function has returned. The shared
  // pointer, copied into the action, keeps the string alive until the action reads it.
  auto value = std::make_shared<std::string>();
  command.add_option("value", *value)->required();
  return [value](const CommandStreams&) {
    *g_seen = {"show", *value, CurrentDirectory()};
    return 0;
  };
}

CommandAction DeclareFailing(CLI::App&) {
  return [](const CommandStreams& streams) {
    g_seen->command = "fail";
    return ReportCommandError(streams, "it did not work");
  };
}

// A name of two words makes a command inside a group. "group second" uses DeclareShow, so it
// reports itself as "show".
constexpr CommandEntry kTestCommands[] = {
    {"show", "Shows a value", DeclareShow},
    {"group first", "The group's first", DeclareFailing},
    {"group second", "The group's second", DeclareShow},
};

int RunWithTestTable(std::vector<std::string> args, bool* interactive_ran = nullptr) {
  args.insert(args.begin(), "haldor");
  std::vector<const char*> argv;
  // The pointers lead into args, so args has to be complete before this loop and unchanged until
  // the call returns.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return RunCommandLine(static_cast<int>(argv.size()), argv.data(), kTestCommands, [&] {
    if (interactive_ran != nullptr) *interactive_ran = true;
    // A value by which the tests recognise the interactive function's own result, passed through.
    return 7;
  });
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen_;
    cwd_ = CurrentDirectory();
  }
  void TearDown() override {
    // The -d option changes the directory of the whole test process, so without this the next test
    // would start in the wrong place.
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
    g_seen = nullptr;
  }
  Seen seen_;
  std::string cwd_;
};

TEST_F(CommandLineTest, NoCommandRunsTheInteractiveProgram) {
  bool ran = false;
  EXPECT_EQ(RunWithTestTable({}, &ran), 7);
  EXPECT_TRUE(ran);
}

TEST_F(CommandLineTest, DataDirectoryBecomesCurrentForTheInteractiveProgramAndCommands) {
  testing::TempDir dir;
  bool ran = false;
  EXPECT_EQ(RunWithTestTable({"-d", dir.path()}, &ran), 7);
  EXPECT_TRUE(ran);
  EXPECT_EQ(CurrentDirectory(), dir.path());
  // Back to the starting directory, so that the second run's change is its own and not left over
  // from the first.
  ASSERT_EQ(chdir(cwd_.c_str()), 0);
  // -d also after the command's words.
  EXPECT_EQ(RunWithTestTable({"group", "second", "x", "-d", dir.path()}), 0);
  EXPECT_EQ(seen_.command, "show");
  EXPECT_EQ(seen_.value, "x");
  EXPECT_EQ(seen_.cwd, dir.path());
}

TEST_F(CommandLineTest, CommandStatusIsReturned) {
  EXPECT_EQ(RunWithTestTable({"show", "abc"}), 0);
  EXPECT_EQ(seen_.value, "abc");
  EXPECT_EQ(RunWithTestTable({"group", "first"}), kCommandFailed);
  EXPECT_EQ(seen_.command, "fail");
}

TEST_F(CommandLineTest, BadCommandLinesRunNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"nosuch"}, {"show"}, {"show", "a", "b"}, {"group"}, {"group", "third"}, {"show", "a", "--nosuch"},
  };
  for (const auto& args : cases) {
    bool ran = false;
    // Cleared for each case, or a command run by an earlier one would be blamed on this one.
    seen_ = {};
    EXPECT_EQ(RunWithTestTable(args, &ran), kUsageError) << args[0];
    EXPECT_FALSE(ran);
    EXPECT_EQ(seen_.command, "");
  }
}

TEST_F(CommandLineTest, MissingDataDirectoryFailsBeforeTheCommand) {
  EXPECT_EQ(RunWithTestTable({"-d", "/nonexistent/haldor", "show", "a"}), kCommandFailed);
  EXPECT_EQ(seen_.command, "");
}

// The real program: help, version and errors as a script sees them, with
// no terminal.
struct ProgramCase {
  std::vector<std::string> args;
  int status;
  const char* out_has;  // "" for empty output
  const char* err_has;
};

TEST(HaldorProgramTest, HelpVersionAndErrorsWithoutATerminal) {
  const std::vector<ProgramCase> cases = {
      {{"--version"}, 0, "haldor 1.0", ""},
      {{"--help"}, 0, "export", ""},
      {{"export", "contacts", "--help"}, 0, "--format", ""},
      {{"import", "contacts", "--help"}, 0, "--update", ""},
      {{"find", "--help"}, 0, "TEXT", ""},
      {{"agenda", "--help"}, 0, "--days", ""},
      {{"export", "calendar", "--help"}, 0, "--from", ""},
      {{"import", "calendar", "--help"}, 0, "--user", ""},
      {{"export", "contacts"}, kUsageError, "", "--format is required"},
      {{"export", "contacts", "--format", "ldif"}, kUsageError, "", "ldif"},
      {{"frobnicate"}, kUsageError, "", "frobnicate"},
  };
  for (const ProgramCase& c : cases) {
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), testing::HaldorProgram());
    testing::ProgramRun run = testing::RunProgram(argv);
    const std::string what = argv[1] + (argv.size() > 2 ? " " + argv[2] : "");
    EXPECT_EQ(run.status, c.status) << what;
    // Empty output is compared whole, because a search for "" would succeed on any text.
    if (*c.out_has == '\0') {
      EXPECT_EQ(run.out, "") << what;
    } else {
      EXPECT_NE(run.out.find(c.out_has), std::string::npos) << what << ": " << run.out;
    }
    if (*c.err_has == '\0') {
      EXPECT_EQ(run.err, "") << what;
    } else {
      EXPECT_NE(run.err.find(c.err_has), std::string::npos) << what << ": " << run.err;
      EXPECT_EQ(run.err.rfind("haldor: ", 0), 0u) << run.err;
      // The first line break is also the last character, so the message is exactly one line.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
  }
}

}  // namespace
}  // namespace hal
