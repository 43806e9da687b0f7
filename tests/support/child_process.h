// A second process for tests of shared use: a forked child that runs a
// body and exits with its result, and a one-way pipe for "go on" signals
// between the two processes.
#ifndef HALDOR_TESTS_SUPPORT_CHILD_PROCESS_H_
#define HALDOR_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <sys/types.h>

#include <functional>

namespace hal::testing {

class Signal {
 public:
  Signal();
  ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void Send();
  // Waits for one Send(); false after 20 seconds without one (the other
  // side failed), so a broken test ends instead of hanging.
  bool Wait();

 private:
  int fds_[2];
};

// Runs `body` in a forked child; its return value is the exit status. A
// fault's text goes to standard error and exits with 98, so a failing run
// says why. Fork before starting threads of the test's own (the screen
// harness's Start()).
pid_t SpawnChild(const std::function<int()>& body);

// Waits for the child; its exit status, -1 when it did not exit normally.
int JoinChild(pid_t pid);

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_CHILD_PROCESS_H_
