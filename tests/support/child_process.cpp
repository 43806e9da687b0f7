/*
 * A Signal must be built before SpawnChild so that both processes hold its pipe after the fork;
 * each byte sent satisfies one Wait.
 */
#include "tests/support/child_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace hal::testing {

Signal::Signal() {
  if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
}

Signal::~Signal() {
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void Signal::Send() {
  char c = 1;
  if (::write(fds_[1], &c, 1) != 1) ::_exit(90);
}

bool Signal::Wait() {
  struct pollfd p = {fds_[0], POLLIN, 0};
  if (::poll(&p, 1, 20000) != 1) return false;
  char c;
  return ::read(fds_[0], &c, 1) == 1;
}

pid_t SpawnChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  // Once the body returns or throws a std::exception, the child leaves through _exit, so it
  // neither returns into the caller's test run nor flushes stdio buffers inherited from the
  // parent.
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
      code = 98;
    }
    ::_exit(code);
  }
  return pid;
}

int JoinChild(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace hal::testing
