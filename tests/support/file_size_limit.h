// Limits the size files may grow to in this process for the life of the
// object, so that a write past it fails (EFBIG) as it would on a full disk;
// the signal such a write raises is ignored meanwhile. Puts back the old
// limit and signal handling afterwards.
#ifndef HALDOR_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
#define HALDOR_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_

#include <signal.h>
#include <sys/resource.h>

namespace hal::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old_action_);
    ::getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit small = old_limit_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    ::sigaction(SIGXFSZ, &old_action_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_limit_{};
  struct sigaction old_action_ {};
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
