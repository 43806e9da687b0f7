// An open file descriptor that closes itself: the one owner of a descriptor
// from open() to close(), so that no path through the code - an early
// return, an exception - leaves one open.
#ifndef HALDOR_RUNTIME_CORE_FILE_DESCRIPTOR_H_
#define HALDOR_RUNTIME_CORE_FILE_DESCRIPTOR_H_

namespace hal {

class FileDescriptor {
 public:
  // Holds nothing.
  FileDescriptor() = default;

  // Takes over `fd` (a negative value: holds nothing).
  explicit FileDescriptor(int fd) : fd_(fd) {}

  // Closes the descriptor held, ignoring errors; call Close() to see them.
  ~FileDescriptor();

  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  // The descriptor held, or -1; it stays owned by this object.
  int get() const { return fd_; }

  // True when a descriptor is held.
  bool valid() const { return fd_ >= 0; }

  // Gives up ownership: returns the descriptor (or -1) without closing it.
  int release();

  // Closes the descriptor held (if any) and takes over `fd`.
  void reset(int fd = -1);

  // Closes the descriptor now. Returns false with errno set when the system
  // reports an error (EINTR is not one: the descriptor is gone then too).
  // Holds nothing afterwards either way; true when nothing was held.
  bool Close();

 private:
  int fd_ = -1;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_FILE_DESCRIPTOR_H_
