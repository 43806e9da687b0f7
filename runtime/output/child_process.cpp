#include "runtime/output/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/core/file_descriptor.h"
#include "runtime/core/full_io.h"
#include "runtime/core/steady_time.h"

namespace hal {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Collects the child's exit status; waits at most until `deadline` (ms on
// the monotonic clock) and kills it when it is still running then.
void Reap(pid_t pid, long long deadline, ChildResult* result) {
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return;
    if (SteadyMilliseconds() >= deadline) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result->timed_out = true;
      return;
    }
    ::usleep(2000);
  }
  if (WIFEXITED(status)) result->exit_code = WEXITSTATUS(status);
}

}  // namespace

std::string FindOnPath(const std::string& program) {
  if (program.empty()) return "";
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty PATH entry means the current directory: "/bin::/usr/bin" gives "./" plus the
    // program as its second candidate.
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

ChildResult RunChild(const std::vector<std::string>& argv, int stdin_fd, bool capture_stdout, int timeout_ms) {
  ChildResult result;
  if (argv.empty()) return result;
  // Everything the child needs is prepared before fork(): after it, the
  // child only calls async-signal-safe functions.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipe_fds[2] = {-1, -1};
  if (capture_stdout && ::pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
  FileDescriptor out_read(pipe_fds[0]), out_write(pipe_fds[1]);
  FileDescriptor devnull(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!devnull.valid()) return result;

  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(stdin_fd >= 0 ? stdin_fd : devnull.get(), 0);
    ::dup2(capture_stdout ? out_write.get() : devnull.get(), 1);
    ::dup2(devnull.get(), 2);
    ::signal(SIGPIPE, SIG_DFL);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  devnull.reset();
  out_write.reset();  // the child's copy is the only writer left: its exit ends the output
  if (pid < 0) return result;
  result.started = true;
  long long deadline = SteadyMilliseconds() + timeout_ms;

  if (capture_stdout) {
    char buf[4096];
    for (;;) {
      long long left = deadline - SteadyMilliseconds();
      if (left <= 0) break;
      pollfd p{out_read.get(), POLLIN, 0};
      int n = ::poll(&p, 1, static_cast<int>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      ssize_t got = ReadSome(out_read.get(), buf, sizeof buf);
      if (got <= 0) break;
      if (result.output.size() < (1u << 20)) result.output.append(buf, static_cast<size_t>(got));
    }
    out_read.reset();
  }
  Reap(pid, deadline, &result);
  // A program that is not there makes the child exit with 127 from execvp.
  if (result.exit_code == 127 && FindOnPath(argv[0]).empty()) result.started = false;
  return result;
}

}  // namespace hal
