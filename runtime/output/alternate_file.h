// The alternate file: a text file that receives a copy of console output
// (? and ??) while SET ALTERNATE is ON, also while SET CONSOLE OFF keeps
// that output off the screen. Lines are written as CR LF followed by the
// line's text, as on the printer.
#ifndef HALDOR_RUNTIME_OUTPUT_ALTERNATE_FILE_H_
#define HALDOR_RUNTIME_OUTPUT_ALTERNATE_FILE_H_

#include <string>
#include <string_view>

#include "runtime/core/file_descriptor.h"

namespace hal {

class AlternateFile {
 public:
  AlternateFile() = default;
  // Writes out what is buffered and closes the file.
  ~AlternateFile();
  AlternateFile(const AlternateFile&) = delete;
  AlternateFile& operator=(const AlternateFile&) = delete;

  // SET ALTERNATE TO name: closes the current file, then creates or empties
  // the named one (an existing file matched without regard to case;
  // surrounding blanks ignored). A blank name only closes. Returns false,
  // error() set, when closing or opening failed; no file is open then.
  bool SetTo(std::string_view name);
  // SET ALTERNATE TO with no name: writes out the rest and closes. Returns
  // false, error() set, when the rest could not be written.
  bool Close();

  bool is_open() const { return fd_.valid(); }
  // The file's path as opened; "" when none is open.
  const std::string& path() const { return path_; }

  // ?: CR LF. Without an open file these do nothing and succeed.
  bool NewLine();
  // ?? and the items of ?.
  bool Write(std::string_view text);
  // Writes out what is buffered. On failure (a full disk) the bytes stay
  // buffered and a later call tries again.
  bool Flush();

  // The system error number of the last failure; 0 after success.
  int error() const { return error_; }

 private:
  FileDescriptor fd_;
  std::string path_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_OUTPUT_ALTERNATE_FILE_H_
