// Byte-level file access by handle: FCREATE, FOPEN, FREAD, FREADSTR,
// FWRITE, FSEEK, FCLOSE and FERROR. Texts read and written may hold any
// byte, 0 included. Handles are small positive numbers, never reused while
// the table lives, so a stale handle cannot reach a file opened later; -1
// is the failure answer of FCREATE and FOPEN. Every file still open is
// closed when the table goes.
#ifndef HALDOR_RUNTIME_OUTPUT_FILE_HANDLES_H_
#define HALDOR_RUNTIME_OUTPUT_FILE_HANDLES_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "runtime/core/file_descriptor.h"

namespace hal {

class FileHandleTable {
 public:
  // FOPEN modes.
  static constexpr int kRead = 0;
  static constexpr int kWrite = 1;
  static constexpr int kReadWrite = 2;

  FileHandleTable() = default;
  ~FileHandleTable();
  FileHandleTable(const FileHandleTable&) = delete;
  FileHandleTable& operator=(const FileHandleTable&) = delete;

  // FCREATE(name): creates the file, or empties it when it exists (matched
  // without regard to case), open for reading and writing. Returns the
  // handle, or -1 with error() set.
  int Create(std::string_view name);

  // FOPEN(name, mode): opens an existing file (matched without regard to
  // case) for reading (0), writing (1) or both (2). Sharing bits above the
  // low two bits are accepted and ignored. Returns the handle, or -1 with
  // error() set (ENOENT for a missing file, EINVAL for an unknown mode).
  int Open(std::string_view name, int mode);

  // FREAD(handle, @buffer, count): reads up to `count` bytes from the
  // current position into the front of *buffer (which grows when shorter)
  // and returns how many were read; fewer than `count` at the end of the
  // file. 0 with error() set on failure.
  int64_t Read(int handle, std::string* buffer, int64_t count);

  // FREADSTR(handle, count): reads up to `count` bytes, stopping before the
  // first zero byte. The position moves past what is returned only, so the
  // zero byte is the next byte read.
  std::string ReadString(int handle, int64_t count);

  // FWRITE(handle, text [, count]): writes `text`, or its first `count`
  // bytes when count >= 0 and smaller than the text. Returns the bytes
  // written; fewer (error() set) when the disk is full or the handle bad.
  int64_t Write(int handle, std::string_view text, int64_t count = -1);

  // FSEEK(handle, offset [, origin]): moves from the start (0), the current
  // position (1) or the end (2); returns the new position. A position
  // before the start, a bad origin or a bad handle gives -1 with error()
  // set and leaves the position where it was.
  int64_t Seek(int handle, int64_t offset, int origin = 0);

  // FCLOSE(handle): true when the handle was open and closed cleanly.
  bool Close(int handle);

  // FERROR(): the system error number of the last operation, 0 after one
  // that succeeded.
  int error() const { return error_; }

  // Number of open handles.
  size_t open_count() const { return fds_.size(); }

 private:
  int Add(FileDescriptor fd);
  int Fd(int handle);

  std::map<int, FileDescriptor> fds_;  // handle -> descriptor
  int next_handle_ = 1;
  int error_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_FILE_HANDLES_H_
