/*
 * Stores and fetches memo texts as runs of 512-byte blocks, through one open descriptor and with
 * no cached state: file length and header are read afresh when needed. Open() checks the length
 * before handing out an object. Append() validates the text, takes the append lock in shared use,
 * places the blocks by file length, then updates the header and syncs if asked. The block number
 * it returns is what Read() later needs to scan forward to the first 0x1A.
 */
#include "runtime/storage/dbf/dbt_memo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/core/fault.h"
#include "runtime/core/full_io.h"
#include "runtime/core/memo_limit.h"
#include "runtime/core/open_failure.h"
#include "runtime/core/path_names.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/core/write_failure.h"
#include "runtime/storage/dbf/lock_layout.h"
#include "runtime/storage/dbf/range_lock.h"

namespace hal {
namespace {

// Unlocks the append byte when it goes out of scope.
class AppendGuard {
 public:
  explicit AppendGuard(int fd) : fd_(fd) {}
  ~AppendGuard() {
    // Runs on normal return and on a throw alike, so a failed append has finished undoing its
    // writes before another user can get the byte.
    if (fd_ >= 0) UnlockRange(fd_, LockLayout::kAppendByte, 1);
  }
  AppendGuard(const AppendGuard&) = delete;
  AppendGuard& operator=(const AppendGuard&) = delete;

 private:
  int fd_;
};

}  // namespace

// `label_` is built from the member `path_`, not the moved-from parameter, which relies on `path_`
// being declared first.
DbtMemo::DbtMemo(std::string path, FileDescriptor fd, Options options)
    : path_(std::move(path)), label_(BaseName(path_)), fd_(std::move(fd)), options_(std::move(options)) {
  if (!options_.io) options_.io = std::make_shared<PosixFileIo>();
}

DbtMemo::~DbtMemo() = default;

std::unique_ptr<DbtMemo> DbtMemo::Open(const std::string& path, const Options& options) {
  FileDescriptor fd(::open(path.c_str(), (options.read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC));
  if (!fd.valid()) {
    // Saved at once, because building the strings below may change errno.
    const int error = errno;
    const std::string label = BaseName(path);
    throw OpenFailure(FaultKind::kOpenFailed, "Cannot open " + label + ": " + std::strerror(error), error,
                      label + ": " + std::strerror(error));
  }
  std::unique_ptr<DbtMemo> memo(new DbtMemo(path, std::move(fd), options));
  const uint64_t size = memo->FileSize();
  if (size == 0) {
    throw OpenFailure(FaultKind::kData, "The memo file " + memo->label_ + " is empty", EILSEQ,
                      "the memo file " + memo->label_ + " is empty");
  }
  // Only the four bytes of the next free block are required here; a file shorter than a whole
  // header block still opens.
  if (size < 4) {
    throw OpenFailure(FaultKind::kData, memo->label_ + " is damaged: the header is cut short", EILSEQ,
                      "the memo file " + memo->label_ + " is damaged");
  }
  return memo;
}

// Writes a full block, so the file is 512 bytes long and Append() puts the first text in block 1.
bool DbtMemo::WriteEmpty(int fd, FileIo& io) {
  std::string header(kBlockSize, '\0');
  header[0] = 1;      // the first free block follows the header
  header[16] = 0x03;  // dBase III memo file
  return io.WriteAt(fd, header.data(), header.size(), 0);
}

uint64_t DbtMemo::FileSize() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

// Returns 0 when the four bytes cannot be read, a value no text can have since block 0 is the
// header. Append() does not consult it.
uint32_t DbtMemo::next_free_block() const {
  unsigned char b[4] = {0, 0, 0, 0};
  size_t got = 0;
  if (!ReadFullyAt(fd_.get(), b, 4, 0, &got) || got != 4) return 0;
  // Put together byte by byte, so the result does not depend on the machine's byte order: 05 01 00
  // 00 gives 5 + 256 = 261.
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

std::string DbtMemo::Read(uint32_t block, std::string* damage) const {
  if (damage != nullptr) damage->clear();
  if (block == 0) return "";
  const uint64_t size = FileSize();
  // Widened before multiplying: block 8388608 times 512 is 2^32, which would wrap to 0 in 32 bits
  // and read the header as a memo.
  uint64_t at = static_cast<uint64_t>(block) * kBlockSize;
  if (at >= size) {
    if (damage == nullptr)
      throw RuntimeFault(FaultKind::kData,
                         label_ + " is damaged: memo block " + std::to_string(block) + " is past the end of the file");
    std::string why = "memo block " + std::to_string(block) + " is past the end of " + label_;
    *damage = std::move(why);
    return "";
  }
  std::string text;
  char buf[kBlockSize * 8];
  // One byte past the longest text: its end mark.
  while (at < size && text.size() <= kMaxMemoLength) {
    // The last limit keeps `text` from growing past kMaxMemoLength + 1 bytes; once it holds
    // exactly the maximum, one more byte is read to see whether it is the end mark.
    size_t want = static_cast<size_t>(
        std::min<uint64_t>({uint64_t{sizeof buf}, size - at, uint64_t{kMaxMemoLength + 1 - text.size()}}));
    size_t n = 0;
    ReadFullyAt(fd_.get(), buf, want, at, &n);
    // Nothing more could be read, so what was gathered is reported below as having no end mark.
    if (n == 0) break;
    const void* end = std::memchr(buf, 0x1A, static_cast<size_t>(n));
    if (end != nullptr) {
      text.append(buf, static_cast<const char*>(end) - buf);
      return text;
    }
    text.append(buf, n);
    at += n;
  }
  std::string why;
  // Over the limit means kMaxMemoLength + 1 bytes came without a mark; the extra byte is dropped.
  // Otherwise the data ended first.
  if (text.size() > kMaxMemoLength) {
    text.resize(kMaxMemoLength);
    why = "the memo at block " + std::to_string(block) + " of " + label_ + " is longer than " +
          std::to_string(kMaxMemoLength) + " characters or has lost its end mark";
  } else {
    why = "the memo at block " + std::to_string(block) + " of " + label_ + " has no end mark";
  }
  if (damage != nullptr) *damage = std::move(why);
  return text;
}

uint32_t DbtMemo::Append(std::string_view text) {
  // Tested before the read-only check, so storing an empty text returns 0 even on a read-only
  // file.
  if (text.empty()) return 0;
  if (options_.read_only) throw RuntimeFault(FaultKind::kOther, label_ + " is open for reading only");
  if (text.find('\x1A') != std::string_view::npos)
    throw RuntimeFault(FaultKind::kBadArgument, "A memo text cannot hold the character 26 (Ctrl-Z)");
  if (text.size() > kMaxMemoLength)
    throw RuntimeFault(FaultKind::kBadArgument,
                       "A memo text cannot be longer than " + std::to_string(kMaxMemoLength) + " characters");
  // Two end marks are counted in before rounding up: 510 characters need 512 bytes and one block,
  // 511 need 513 and two.
  const uint64_t needed = text.size() + 2;
  const uint64_t blocks = (needed + kBlockSize - 1) / kBlockSize;
  std::string data(static_cast<size_t>(blocks * kBlockSize), '\0');
  std::memcpy(data.data(), text.data(), text.size());
  data[text.size()] = '\x1A';
  data[text.size() + 1] = '\x1A';

  std::unique_ptr<AppendGuard> guard;
  if (options_.shared) {
    // Must come before the length is measured, or two users could compute the same first block. On
    // a timeout nothing has been written yet.
    if (!LockRangeWaiting(fd_.get(), LockLayout::kAppendByte, 1, LockMode::kExclusive, LockLayout::kAppendWaitMs))
      throw RuntimeFault(FaultKind::kInUse, label_ + " is busy; the memo was not saved");
    guard = std::make_unique<AppendGuard>(fd_.get());
  }
  // New blocks go after everything in the file, whatever the header says:
  // a header left behind by a crash or another program must never lead us to
  // write over a memo still in use.
  const uint64_t size = FileSize();
  // Rounds up to a block boundary: 1024 bytes give block 2, 1025 give block 3. The minimum of 1
  // keeps block 0 for the header.
  uint64_t first = (size + kBlockSize - 1) / kBlockSize;
  if (first == 0) first = 1;
  // A refused write leaves the file as it was: cut back to its old length,
  // its header's next free block put back.
  unsigned char old_head[4] = {0, 0, 0, 0};
  size_t head_got = 0;
  ReadFullyAt(fd_.get(), old_head, 4, 0, &head_got);
  bool head_written = false;
  auto fail = [&] {
    // Kept for the message, since the undo calls below may overwrite errno. The old header goes
    // back only once the file has been cut, so it never names a block still occupied by leftovers.
    const int saved = errno;
    if (::ftruncate(fd_.get(), static_cast<off_t>(size)) == 0 && head_written && head_got == 4)
      options_.io->WriteAt(fd_.get(), old_head, 4, 0);
    throw WriteFailure("Cannot write " + label_ + ": " + std::strerror(saved) + "; the memo was not saved");
  };
  // A text at the end of the file whose end mark was lost would run on into
  // the new blocks and change. If the last block holds no end mark, add one
  // just past the old end (after every existing byte, so nothing is
  // overwritten) before placing the new text.
  if (size > kBlockSize) {
    // Start of the last block, whole or partial: 1024 bytes give 512, 1300 give 1024 with 276
    // bytes to search.
    uint64_t tail_at = (size - 1) / kBlockSize * kBlockSize;
    char tail[kBlockSize];
    size_t n = 0;
    ReadFullyAt(fd_.get(), tail, static_cast<size_t>(size - tail_at), tail_at, &n);
    if (n > 0 && std::memchr(tail, 0x1A, n) == nullptr) {
      const char mark = 0x1A;
      if (!options_.io->WriteAt(fd_.get(), &mark, 1, size)) fail();
      // The mark may open a new block: with 1024 bytes it lands at offset 1024, so the text moves
      // from block 2 to block 3.
      first = (size + 1 + kBlockSize - 1) / kBlockSize;
    }
  }
  // The sum becomes the next free block and has to fit the header's four bytes.
  if (first + blocks > 0xFFFFFFFFull) throw RuntimeFault(FaultKind::kOther, label_ + " is full");
  // Text before header, so the header does not count blocks that were not written.
  if (!options_.io->WriteAt(fd_.get(), data.data(), data.size(), first * kBlockSize)) fail();
  uint32_t next = static_cast<uint32_t>(first + blocks);
  unsigned char h[4] = {static_cast<unsigned char>(next), static_cast<unsigned char>(next >> 8),
                        static_cast<unsigned char>(next >> 16), static_cast<unsigned char>(next >> 24)};
  // Set before the write, because a failed one may already have changed some of the four bytes.
  head_written = true;
  if (!options_.io->WriteAt(fd_.get(), h, 4, 0)) fail();
  // One sync after both writes covers text and header; with it switched off, durability waits for
  // Sync().
  if (options_.sync_each_write && !options_.io->SyncData(fd_.get())) fail();
  return static_cast<uint32_t>(first);
}

void DbtMemo::Sync() {
  if (!options_.read_only && !options_.io->SyncData(fd_.get()))
    throw RuntimeFault(FaultKind::kOther, "Cannot write " + label_ + ": " + std::strerror(errno));
}

}  // namespace hal
