// The writes the storage layers make to disk - tables, memo files, index
// files and the files that replace them - behind one small interface so
// that tests can make a write fail (a full disk, an I/O error) at a chosen
// point and check that nothing already saved is harmed. The table layer's
// record reads go through it too, so that tests can count them.
#ifndef HALDOR_RUNTIME_CORE_FILE_IO_H_
#define HALDOR_RUNTIME_CORE_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace hal {

class FileIo {
 public:
  FileIo() = default;
  virtual ~FileIo() = default;
  FileIo(const FileIo&) = delete;
  FileIo& operator=(const FileIo&) = delete;

  // Writes all `size` bytes of `data` at `offset` of the open file `fd`.
  // Returns false with errno set when not every byte was written.
  virtual bool WriteAt(int fd, const void* data, size_t size, uint64_t offset) = 0;

  // Reads up to `size` bytes at `offset` of `fd` into `data`, stopping
  // early only at the end of the file; `*got` receives the bytes read.
  // Returns false with errno set on a read error. The default is
  // ReadFullyAt() (runtime/core/full_io.h).
  virtual bool ReadAt(int fd, void* data, size_t size, uint64_t offset, size_t* got);

  // Makes the file's data durable (fdatasync). False with errno on failure.
  virtual bool SyncData(int fd) = 0;

  // Makes the file's data and metadata durable (fsync): used for files that
  // are written aside and then renamed into place.
  virtual bool Sync(int fd) = 0;

  // Renames `from` to `to`, replacing `to` atomically. False with errno.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_FILE_IO_H_
