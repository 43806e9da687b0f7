/*
 * Gathers an export's bytes and passes them on in blocks to standard output or a replacement file.
 * Open picks the target, Write fills the buffer, and Finish must come last, since only it commits
 * the file. The first failed write is remembered, and Write and Finish report it from then on.
 */
#include "exchange/output_target.h"

#include <cerrno>
#include <cstring>

#include "runtime/core/full_io.h"

namespace hal {

namespace {

constexpr size_t kFlushSize = 1 << 16;

}  // namespace

std::unique_ptr<OutputTarget> OutputTarget::Open(const std::string& path, std::string* error) {
  std::unique_ptr<OutputTarget> target(new OutputTarget());
  if (path.empty() || path == "-") return target;
  ReplacementFile::Options options;
  options.keep_mode = true;
  // io_ is declared before file_, so it is destroyed after it.
  target->file_ = ReplacementFile::Create(path, options, target->io_);
  if (target->file_ == nullptr) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  target->fd_ = target->file_->fd();
  target->path_ = path;
  return target;
}

OutputTarget::~OutputTarget() = default;

bool OutputTarget::Write(std::string_view bytes) {
  if (!error_.empty()) return false;
  buffer_.append(bytes);
  return buffer_.size() < kFlushSize || Flush();
}

bool OutputTarget::Flush() {
  if (!WriteFully(fd_, buffer_.data(), buffer_.size())) {
    error_ = std::string("cannot write ") + (path_.empty() ? "standard output" : path_) + ": " + std::strerror(errno);
    return false;
  }
  buffer_.clear();
  return true;
}

std::string OutputTarget::Finish() {
  if (error_.empty()) Flush();
  if (!error_.empty()) return error_;
  // Reached only with no error recorded, so an incomplete file is never committed.
  if (file_ != nullptr && !file_->Commit()) return "cannot write " + path_ + ": " + std::strerror(errno);
  return "";
}

}  // namespace hal
