// Another user of the same files: a child process that opens what it is
// told to, holds it while the test goes on, and lets go when released.
// Locks on tables are per open file, so the other user must be a process
// of its own (or at least an open of its own); a child is the real thing.
#ifndef HALDOR_TESTS_CALENDAR_OTHER_USER_H_
#define HALDOR_TESTS_CALENDAR_OTHER_USER_H_

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <memory>

#include "runtime/runtime.h"

namespace hal::testing {

class OtherUser {
 public:
  // Forks; the child runs `body` on a run time of its own (its answer says
  // whether it got what it wanted), reports, and keeps that run time, with
  // whatever it opened and locked, until Release().
  explicit OtherUser(const std::function<bool(Runtime& rt)>& body) {
    if (::pipe(report_) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report_[0]);
      ::close(release_[1]);
      char answer = '0';
      std::unique_ptr<Runtime> rt;
      try {
        rt = std::make_unique<Runtime>();
        answer = body(*rt) ? '1' : '0';
      } catch (...) {
        answer = 'x';
      }
      (void)!::write(report_[1], &answer, 1);
      char ignored;
      (void)!::read(release_[0], &ignored, 1);
      ::_exit(answer == '1' ? 0 : 1);
    }
    ::close(report_[1]);
    ::close(release_[0]);
  }
  ~OtherUser() { Release(); }
  OtherUser(const OtherUser&) = delete;
  OtherUser& operator=(const OtherUser&) = delete;

  // Waits until the child has run its body; returns the body's answer.
  bool Ready() {
    if (answer_ == 0) {
      if (pid_ <= 0 || ::read(report_[0], &answer_, 1) != 1) answer_ = 'x';
    }
    return answer_ == '1';
  }

  // Lets the child end and waits for it; returns whether it exited with 0.
  bool Release() {
    if (pid_ <= 0) return false;
    Ready();
    // A byte rather than the end of the pipe: another child may hold a copy of it.
    const char go = 'g';
    (void)!::write(release_[1], &go, 1);
    ::close(release_[1]);
    ::close(report_[0]);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  int report_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  char answer_ = 0;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_CALENDAR_OTHER_USER_H_
