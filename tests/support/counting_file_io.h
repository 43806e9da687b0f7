// A FileIo that does the real thing and counts the reads that pass through
// it: tests pin how often the table layer goes to the disk.
#ifndef HALDOR_TESTS_SUPPORT_COUNTING_FILE_IO_H_
#define HALDOR_TESTS_SUPPORT_COUNTING_FILE_IO_H_

#include "runtime/core/posix_file_io.h"

namespace hal::testing {

class CountingFileIo : public PosixFileIo {
 public:
  bool ReadAt(int fd, void* data, size_t size, uint64_t offset, size_t* got) override {
    ++reads;
    return PosixFileIo::ReadAt(fd, data, size, offset, got);
  }

  int reads = 0;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_COUNTING_FILE_IO_H_
