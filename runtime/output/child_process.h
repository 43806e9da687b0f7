// Running another program without a shell: the printer spooler's commands
// (lp, lpstat). The program is found on PATH and started with an argument
// vector, so no text given to it can become a second command or an option
// it was not meant to be.
#ifndef HALDOR_RUNTIME_OUTPUT_CHILD_PROCESS_H_
#define HALDOR_RUNTIME_OUTPUT_CHILD_PROCESS_H_

#include <string>
#include <vector>

namespace hal {

struct ChildResult {
  bool started = false;    // false: no such program, or fork failed
  bool timed_out = false;  // the child ran past the time limit and was killed
  int exit_code = -1;      // the exit status; -1 when it did not exit normally
  std::string output;      // what it wrote on stdout, when asked to capture it
};

// The full path of `program` on PATH (as execvp would find it), or "" when
// there is none. A name containing '/' is taken as it is when executable.
std::string FindOnPath(const std::string& program);

// Runs argv[0] (looked up on PATH) with the arguments argv[1..]. Its stdin
// reads from `stdin_fd` (from /dev/null when -1); its stdout is captured
// into the result when `capture_stdout`, else discarded; its stderr is
// discarded, so nothing it says lands on the program's screen. Waits at
// most `timeout_ms` milliseconds, then kills the child (that one process
// only) and reports timed_out.
ChildResult RunChild(const std::vector<std::string>& argv, int stdin_fd, bool capture_stdout, int timeout_ms);

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_CHILD_PROCESS_H_
