// A FileIo that does the real thing until a chosen call, which fails as a
// full disk would (ENOSPC) - and every call after it too, until Reset().
// Tests walk the failure point across every write of an operation.
#ifndef HALDOR_TESTS_SUPPORT_FAILING_FILE_IO_H_
#define HALDOR_TESTS_SUPPORT_FAILING_FILE_IO_H_

#include "runtime/core/posix_file_io.h"

namespace hal::testing {

class FailingFileIo : public FileIo {
 public:
  enum class Mode {
    kEveryCall,  // from the chosen call on, every call fails (an I/O error)
    // From the chosen call on, only writes that would make a file longer
    // fail - a full disk: bytes already in a file can still be rewritten,
    // and syncs and renames go through.
    kGrowth,
    // Only the chosen call fails (a passing I/O error); the ones after it
    // go through again.
    kOnce,
  };

  // Calls (WriteAt, SyncData, Sync, Rename) numbered from 0; call `fail_at`
  // and later ones fail as `mode` says. A negative number never fails.
  explicit FailingFileIo(int fail_at = -1, Mode mode = Mode::kEveryCall) : fail_at_(fail_at), mode_(mode) {}

  void Reset(int fail_at) {
    fail_at_ = fail_at;
    calls_ = 0;
  }
  int calls() const { return calls_; }
  bool failed() const { return fail_at_ >= 0 && calls_ > fail_at_; }

  bool WriteAt(int fd, const void* data, size_t size, uint64_t offset) override;
  bool SyncData(int fd) override;
  bool Sync(int fd) override;
  bool Rename(const std::string& from, const std::string& to) override;

 private:
  bool Fails();

  int fail_at_;
  Mode mode_;
  int calls_ = 0;
  PosixFileIo real_;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_FAILING_FILE_IO_H_
