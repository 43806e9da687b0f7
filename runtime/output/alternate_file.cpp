/*
 * Gathers text in memory and writes it to the open descriptor in large pieces. Write() appends
 * until 64 KB have collected, then calls Flush(); Close() flushes before it lets the descriptor
 * go, and SetTo() closes the current file before opening the next.
 */
#include "runtime/output/alternate_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/core/ascii_text.h"
#include "runtime/core/full_io.h"
#include "runtime/output/file_ops.h"

namespace hal {

namespace {

constexpr size_t kBufferLimit = 64 * 1024;

}  // namespace

AlternateFile::~AlternateFile() { Close(); }

bool AlternateFile::SetTo(std::string_view name) {
  bool closed = Close();
  name = TrimBlanks(name);
  if (name.empty()) return closed;
  std::string path = TypedFileName(name);
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.valid()) {
    error_ = errno;
    return false;
  }
  fd_ = std::move(fd);
  path_ = path;
  error_ = closed ? 0 : error_;
  return closed;
}

bool AlternateFile::Close() {
  if (!fd_.valid()) return true;
  bool ok = Flush();
  if (!fd_.Close() && ok) {
    error_ = errno;
    ok = false;
  }
  path_.clear();
  buffer_.clear();
  return ok;
}

bool AlternateFile::NewLine() { return Write("\r\n"); }

bool AlternateFile::Write(std::string_view text) {
  if (!fd_.valid()) return true;
  buffer_.append(text);
  // A nonzero error_ makes the next write flush at once, however little is buffered.
  if (buffer_.size() < kBufferLimit && error_ == 0) return true;
  return Flush();
}

bool AlternateFile::Flush() {
  if (!fd_.valid()) return true;
  size_t done = 0;
  if (!WriteFully(fd_.get(), buffer_.data(), buffer_.size(), &done)) {
    error_ = errno;
    // Only the bytes that got out are dropped, so a retry repeats nothing.
    buffer_.erase(0, done);
    return false;
  }
  buffer_.clear();
  error_ = 0;
  return true;
}

}  // namespace hal
