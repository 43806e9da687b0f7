/*
 * Runs a child process with its three standard streams redirected to scratch files, waits for it,
 * then reads the captured output back. Files rather than pipes mean that large output cannot block
 * the child while the parent is waiting.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/output/child_process.h"

namespace hal::testing {

namespace {

// A file under /tmp that is removed with the object.
class ScratchFile {
 public:
  ScratchFile() {
    char name[] = "/tmp/haldor_run_XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
  }
  ~ScratchFile() {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  int fd() const { return fd_; }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& input) {
  ScratchFile in, out, err;
  if (write(in.fd(), input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
  // The child's duplicated descriptor shares this file offset, so without the rewind it would
  // start reading at the end of the input.
  lseek(in.fd(), 0, SEEK_SET);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in.fd(), STDIN_FILENO);
    dup2(out.fd(), STDOUT_FILENO);
    dup2(err.fd(), STDERR_FILENO);
    execvp(args[0], args.data());
    // Reached only when execvp fails; _exit ends the forked copy without running the parent's exit
    // handlers or flushing its inherited stdio buffers.
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
  // A child killed by a signal keeps status -1, but its output is still collected.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = out.Read();
  run.err = err.Read();
  return run;
}

bool ProgramInstalled(const std::string& program) { return !FindOnPath(program).empty(); }

}  // namespace hal::testing
