// Runs a program of the build as a child process, the way a script does:
// its standard input from a text, its standard output and error captured
// apart, its exit status.
#ifndef HALDOR_TESTS_SUPPORT_PROGRAM_RUN_H_
#define HALDOR_TESTS_SUPPORT_PROGRAM_RUN_H_

#include <string>
#include <vector>

namespace hal::testing {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs argv (argv[0] a path, or a name looked up on PATH) with `input` on
// its standard input, and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input = "");

#ifdef HALDOR_BINARY_DIR
// The path of the `haldor` program of this build (test programs know it).
inline std::string HaldorProgram() { return std::string(HALDOR_BINARY_DIR) + "/haldor"; }
#endif

// True when `program` is found on PATH.
bool ProgramInstalled(const std::string& program);

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_PROGRAM_RUN_H_
