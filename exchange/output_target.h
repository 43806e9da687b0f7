// Where an export writes: standard output, or a file that is replaced
// whole only when the export has succeeded (written aside, then renamed
// over the old one), so a failed export never leaves half a file.
#ifndef HALDOR_EXCHANGE_OUTPUT_TARGET_H_
#define HALDOR_EXCHANGE_OUTPUT_TARGET_H_

#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/posix_file_io.h"
#include "runtime/core/replacement_file.h"

namespace hal {

class OutputTarget {
 public:
  // Standard output for "" and "-", else the file `path`. Returns nullptr
  // with `error` set when the file cannot be created.
  static std::unique_ptr<OutputTarget> Open(const std::string& path, std::string* error);
  // A file not finished is left as it was before.
  ~OutputTarget();
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  // Buffers `bytes`, writing them out in large pieces. False (with the
  // reason for Finish) once a write has failed.
  bool Write(std::string_view bytes);

  // Writes what is buffered and, for a file, puts it in place. Returns ""
  // or what went wrong.
  std::string Finish();

 private:
  OutputTarget() = default;
  bool Flush();

  int fd_ = 1;
  std::string path_;  // "" for standard output
  PosixFileIo io_;
  std::unique_ptr<ReplacementFile> file_;
  std::string buffer_;
  std::string error_;
};

}  // namespace hal

#endif  // HALDOR_EXCHANGE_OUTPUT_TARGET_H_
