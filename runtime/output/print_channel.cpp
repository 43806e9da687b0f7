#include "runtime/output/print_channel.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/core/cp437.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/full_io.h"
#include "runtime/core/steady_time.h"
#include "runtime/output/child_process.h"

namespace hal {

namespace {

constexpr int kDeviceStallMs = 20000;  // a device taking nothing this long is not ready
constexpr int kSpoolTimeoutMs = 60000;

// Writes to a descriptor; a non-blocking one (a device) is waited for, up to
// kDeviceStallMs without progress.
size_t WriteFd(int fd, std::string_view bytes, int* error) {
  size_t done = 0;
  long long last_progress = SteadyMilliseconds();
  while (done < bytes.size()) {
    size_t n = 0;
    bool ok = WriteFully(fd, bytes.data() + done, bytes.size() - done, &n);
    done += n;
    if (ok) break;
    if (n > 0) last_progress = SteadyMilliseconds();
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (SteadyMilliseconds() - last_progress >= kDeviceStallMs) {
        *error = ETIMEDOUT;
        return done;
      }
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 50) < 0 && errno != EINTR) ::usleep(50000);
      continue;
    }
    *error = errno;
    return done;
  }
  return done;
}

// A file or a device, written as the bytes come.
class FdChannel : public PrintChannel {
 public:
  explicit FdChannel(FileDescriptor fd) : fd_(std::move(fd)) {}

  size_t Write(std::string_view bytes) override {
    if (!fd_.valid()) {
      error_ = EBADF;
      return 0;
    }
    error_ = 0;
    return WriteFd(fd_.get(), bytes, &error_);
  }

  bool Finish() override {
    if (!fd_.Close()) {
      error_ = errno;
      return false;
    }
    return true;
  }

 private:
  FileDescriptor fd_;
};

// A job for the spooler: collected in an unnamed temporary file, then given
// to `lp` on its standard input when the job ends.
class SpoolChannel : public PrintChannel {
 public:
  SpoolChannel(FileDescriptor fd, std::string queue) : fd_(std::move(fd)), queue_(std::move(queue)) {}

  size_t Write(std::string_view bytes) override {
    error_ = 0;
    size_t n = WriteFd(fd_.get(), bytes, &error_);
    size_ += n;
    return n;
  }

  bool Finish() override {
    if (!fd_.valid()) return true;
    if (size_ == 0) {
      fd_.reset();
      return true;
    }
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) {
      error_ = errno;
      return false;
    }
    std::vector<std::string> argv = {"lp"};
    if (!queue_.empty()) {
      argv.push_back("-d");
      argv.push_back(queue_);
    }
    ChildResult r = RunChild(argv, fd_.get(), false, kSpoolTimeoutMs);
    if (!r.started) {
      error_ = ENOENT;
    } else if (r.timed_out) {
      error_ = ETIMEDOUT;
    } else if (r.exit_code != 0) {
      error_ = EIO;
    } else {
      fd_.reset();
      return true;
    }
    ::lseek(fd_.get(), 0, SEEK_END);
    return false;
  }

 private:
  FileDescriptor fd_;
  std::string queue_;
  size_t size_ = 0;
};

// Converts the CP437 bytes of a job to UTF-8 on their way to another
// channel. A character is converted whole; when the channel below takes
// only part of its UTF-8 form, the rest is held back and goes first at the
// next Write() or Finish(), and the character counts as taken.
class Utf8TextChannel : public PrintChannel {
 public:
  explicit Utf8TextChannel(std::unique_ptr<PrintChannel> below) : below_(std::move(below)) {}

  size_t Write(std::string_view bytes) override {
    error_ = 0;
    if (!SendHeldBack()) return 0;
    size_t taken = 0;
    std::string converted;
    while (taken < bytes.size()) {
      // A block at a time, so a failure is found within it.
      const std::string_view block = bytes.substr(taken, 4096);
      converted = Cp437TextToUtf8(block);
      const size_t sent = below_->Write(converted);
      if (sent == converted.size()) {
        taken += block.size();
        continue;
      }
      // Find how many whole characters the sent bytes cover.
      size_t out = 0;
      size_t in = 0;
      while (in < block.size()) {
        const size_t width = Cp437TextToUtf8(block.substr(in, 1)).size();
        if (out + width > sent) break;
        out += width;
        ++in;
      }
      if (out < sent) {  // part of one character went out
        held_back_ = converted.substr(sent, out + Cp437TextToUtf8(block.substr(in, 1)).size() - sent);
        ++in;
      }
      error_ = below_->error() != 0 ? below_->error() : EIO;
      return taken + in;
    }
    return taken;
  }

  bool Finish() override {
    error_ = 0;
    if (!SendHeldBack()) return false;
    if (below_->Finish()) return true;
    error_ = below_->error();
    return false;
  }

 private:
  bool SendHeldBack() {
    if (held_back_.empty()) return true;
    const size_t sent = below_->Write(held_back_);
    held_back_.erase(0, sent);
    if (held_back_.empty()) return true;
    error_ = below_->error() != 0 ? below_->error() : EIO;
    return false;
  }

  std::unique_ptr<PrintChannel> below_;
  std::string held_back_;
};

FileDescriptor OpenSpoolFile(int* error) {
  const char* tmp = ::getenv("TMPDIR");
  std::string dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  std::string pattern = dir + "/haldor-print-XXXXXX";
  FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!fd.valid()) {
    *error = errno;
    return fd;
  }
  ::unlink(pattern.c_str());  // nobody else needs the name; it vanishes with the descriptor
  return fd;
}

std::unique_ptr<PrintChannel> OpenByteChannel(const PrinterDestination& destination, bool empty_file, int* error) {
  using Kind = PrinterDestination::Kind;
  *error = 0;
  switch (destination.kind) {
    case Kind::kNone: *error = ENXIO; return nullptr;
    case Kind::kFile: {
      int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (empty_file ? O_TRUNC : O_APPEND);
      FileDescriptor fd(::open(destination.target.c_str(), flags, 0666));
      if (!fd.valid()) {
        *error = errno;
        return nullptr;
      }
      return std::make_unique<FdChannel>(std::move(fd));
    }
    case Kind::kDevice: {
      FileDescriptor fd(::open(destination.target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      if (!fd.valid()) {
        *error = errno;
        return nullptr;
      }
      return std::make_unique<FdChannel>(std::move(fd));
    }
    case Kind::kQueue: {
      if (!destination.target.empty() && !IsPlainQueueName(destination.target)) {
        *error = EINVAL;
        return nullptr;
      }
      FileDescriptor fd = OpenSpoolFile(error);
      if (!fd.valid()) return nullptr;
      return std::make_unique<SpoolChannel>(std::move(fd), destination.target);
    }
  }
  *error = ENXIO;
  return nullptr;
}

}  // namespace

std::unique_ptr<PrintChannel> OpenPrintChannel(const PrinterDestination& destination, bool empty_file, int* error,
                                               bool utf8_file) {
  using Kind = PrinterDestination::Kind;
  std::unique_ptr<PrintChannel> channel = OpenByteChannel(destination, empty_file, error);
  if (channel == nullptr) return nullptr;
  const bool utf8 =
      (destination.kind == Kind::kQueue && !destination.raw) || (destination.kind == Kind::kFile && utf8_file);
  if (!utf8) return channel;
  return std::make_unique<Utf8TextChannel>(std::move(channel));
}

}  // namespace hal
