// A dBase III memo file (.DBT): 512-byte blocks; block 0 is the header whose
// first four bytes (little endian) give the next free block. A memo text
// starts at a block boundary and ends with 0x1A 0x1A; the record's memo
// field holds the number of its first block. Line ends (CR LF) are kept as
// written.
//
// Texts are only ever added at the end of the file, never rewritten in
// place: the record's block number is the one thing that switches a field
// from the old text to the new, so a crash at any moment leaves either the
// whole old text or the whole new one. The cost is that a changed memo
// leaves its old blocks unused until the table is packed with memo
// compaction (DbfTable::Pack).
#ifndef HALDOR_RUNTIME_STORAGE_DBF_DBT_MEMO_H_
#define HALDOR_RUNTIME_STORAGE_DBF_DBT_MEMO_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/file_descriptor.h"
#include "runtime/core/file_io.h"

namespace hal {

class DbtMemo {
 public:
  static constexpr uint32_t kBlockSize = 512;

  struct Options {
    bool read_only = false;
    bool shared = false;          // lock the file while adding blocks
    bool sync_each_write = true;  // fdatasync before Append() returns
    std::shared_ptr<FileIo> io;   // nullptr: the operating system's calls
  };

  // Opens the memo file at `path` (the exact name: callers resolve case).
  // Throws RuntimeFault(kOpenFailed) when it cannot be opened and
  // RuntimeFault(kData) when it is too short to hold its header.
  static std::unique_ptr<DbtMemo> Open(const std::string& path, const Options& options);

  // Writes the header block of an empty memo file into the open, empty file
  // `fd`. Returns false with errno set when the write fails.
  static bool WriteEmpty(int fd, FileIo& io);

  ~DbtMemo();
  DbtMemo(const DbtMemo&) = delete;
  DbtMemo& operator=(const DbtMemo&) = delete;

  // The text that starts at `block`, up to its first 0x1A, and never more
  // than kMaxMemoLength bytes (runtime/core/memo_limit.h). Block 0 is no
  // memo: "". When the text cannot be read whole - the block lies at or
  // past the end of the file, the file ends before an end mark, or no end
  // mark comes within kMaxMemoLength bytes - `damage` (when given) receives
  // why, and the text is what could be read ("" past the end); without
  // `damage` a block past the end throws RuntimeFault(kData). `damage` is
  // cleared for a sound text.
  std::string Read(uint32_t block, std::string* damage = nullptr) const;

  // Adds `text` at the end of the file and returns its first block; "" is
  // stored as no memo and returns 0. In shared use the file is locked while
  // the blocks are placed, so two users never take the same blocks. Throws
  // RuntimeFault(kBadArgument) for a text that holds 0x1A (it would end the
  // memo early) or is longer than kMaxMemoLength, RuntimeFault(kInUse) when
  // another user's write did not end in time, RuntimeFault(kOther) when the
  // disk refuses the write (the file is then cut back to its old length);
  // the memos already stored are not touched in any case.
  uint32_t Append(std::string_view text);

  // Makes everything written so far durable.
  void Sync();

  // The next free block as the header gives it now.
  uint32_t next_free_block() const;

  const std::string& path() const { return path_; }
  const std::string& label() const { return label_; }
  int fd() const { return fd_.get(); }

 private:
  DbtMemo(std::string path, FileDescriptor fd, Options options);
  uint64_t FileSize() const;

  std::string path_;
  std::string label_;
  FileDescriptor fd_;
  Options options_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_DBT_MEMO_H_
