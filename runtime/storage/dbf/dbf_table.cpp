#include "runtime/storage/dbf/dbf_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/full_io.h"
#include "runtime/core/open_failure.h"
#include "runtime/core/path_names.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/core/replacement_file.h"
#include "runtime/core/same_file.h"
#include "runtime/core/write_failure.h"
#include "runtime/storage/dbf/field_codec.h"
#include "runtime/storage/dbf/file_replacement.h"
#include "runtime/storage/dbf/lock_layout.h"
#include "runtime/storage/dbf/range_lock.h"
#include "runtime/storage/dbf/record_batches.h"

namespace hal {
namespace {

[[noreturn]] void Fault(FaultKind kind, const std::string& text) { throw RuntimeFault(kind, text); }

// Releases the append byte of a file when it goes out of scope.
class AppendLockGuard {
 public:
  explicit AppendLockGuard(int fd) : fd_(fd) {}
  ~AppendLockGuard() { UnlockRange(fd_, LockLayout::kAppendByte, 1); }
  AppendLockGuard(const AppendLockGuard&) = delete;
  AppendLockGuard& operator=(const AppendLockGuard&) = delete;

 private:
  int fd_;
};

// The failure of an open() of the file `label`, with errno as it left it.
[[noreturn]] void CannotOpen(const std::string& label) {
  const int error = errno;
  if (error == ENOENT) throw OpenFailure(FaultKind::kOpenFailed, label + " does not exist", error, "it does not exist");
  throw OpenFailure(FaultKind::kOpenFailed, "Cannot open " + label + ": " + std::strerror(error), error,
                    std::strerror(error));
}

// Reads exactly `size` bytes at `offset`; false when the file ends before them.
bool ReadAll(FileIo& io, int fd, char* buf, size_t size, uint64_t offset) {
  size_t got = 0;
  return io.ReadAt(fd, buf, size, offset, &got) && got == size;
}

}  // namespace

DbfTable::DbfTable(std::string path, FileDescriptor fd, Options options)
    : path_(std::move(path)), label_(BaseName(path_)), fd_(std::move(fd)), options_(std::move(options)) {
  if (!options_.io) options_.io = std::make_shared<PosixFileIo>();
  if (options_.clock == nullptr) {
    own_clock_ = std::make_unique<SystemClock>();
    options_.clock = own_clock_.get();
  }
  read_only_ = options_.read_only;
}

DbfTable::~DbfTable() {
  try {
    Close();
  } catch (const RuntimeFault&) {
  }
}

void DbfTable::Close() {
  if (!fd_.valid()) return;
  std::string error;
  try {
    Flush();
  } catch (const RuntimeFault& f) {
    error = f.description();
  }
  memo_.reset();
  fd_.reset();
  if (!error.empty()) Fault(FaultKind::kOther, error);
}

std::string DbfTable::MemoPathFor(const std::string& dbf_path) {
  size_t slash = dbf_path.find_last_of('/');
  size_t dot = dbf_path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return dbf_path + ".DBT";
  std::string ext = dbf_path.substr(dot + 1);
  bool lower = !ext.empty() && std::islower(static_cast<unsigned char>(ext[0]));
  return dbf_path.substr(0, dot) + (lower ? ".dbt" : ".DBT");
}

std::unique_ptr<DbfTable> DbfTable::Open(const std::string& path, const Options& options) {
  const std::string resolved = ResolveFileName(path);
  const std::string label = BaseName(resolved);
  std::shared_ptr<FileIo> io = options.io ? options.io : std::make_shared<PosixFileIo>();
  const bool writable_fd = options.exclusive || !options.read_only;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (HasInterruptedReplacement(resolved)) {
      // A pack or zap was cut off after it committed: finish it first. That
      // needs the table to ourselves.
      FileDescriptor rfd(::open(resolved.c_str(), O_RDWR | O_CLOEXEC));
      if (!rfd.valid()) CannotOpen(label);
      if (!TryLockRange(rfd.get(), LockLayout::kOpenByte, 1, LockMode::kExclusive))
        Fault(FaultKind::kInUse, label + " is in use");
      FinishInterruptedReplacement(resolved, *io);
      continue;
    }
    FileDescriptor opened(::open(resolved.c_str(), (writable_fd ? O_RDWR : O_RDONLY) | O_CLOEXEC));
    if (!opened.valid()) CannotOpen(label);
    const int fd = opened.get();
    std::unique_ptr<DbfTable> table(new DbfTable(resolved, std::move(opened), options));
    table->options_.io = io;
    LockMode mode = options.exclusive ? LockMode::kExclusive : LockMode::kShared;
    if (!TryLockRange(fd, LockLayout::kOpenByte, 1, mode)) Fault(FaultKind::kInUse, label + " is in use");
    // The name may have been given to a new file (a pack) between our open
    // and our lock: then start again with the file the name holds now.
    if (!SameFile(fd, resolved) || HasInterruptedReplacement(resolved)) continue;
    table->LoadHeader();
    table->OpenMemo();
    if (options.exclusive) {
      // New versions a pack or zap was writing when it was cut off, before
      // it committed: nobody will ever use them.
      ::unlink(AsidePath(resolved).c_str());
      if (table->memo_) ::unlink(AsidePath(table->memo_->path()).c_str());
      // A commit note still being written when the pack was cut off: the
      // swap never began, so the old files stand and the note means nothing.
      ::unlink(AsidePath(CommitNotePath(resolved)).c_str());
    }
    return table;
  }
  Fault(FaultKind::kInUse, label + " is in use");
}

uint64_t DbfTable::FileSize() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

void DbfTable::LoadHeader() {
  // The record count must be read before the file size: another user's
  // append writes its record before the count, so a count read first is
  // always covered by the size read after it, never the other way round.
  char prefix[DbfHeader::kPrefixSize];
  size_t first = 0;
  options_.io->ReadAt(fd_.get(), prefix, sizeof prefix, 0, &first);
  uint64_t size = FileSize();
  size_t want = first;
  if (first >= 12) {
    size_t hl = static_cast<unsigned char>(prefix[8]) | static_cast<unsigned char>(prefix[9]) << 8;
    want = static_cast<size_t>(std::min<uint64_t>(size, std::max<size_t>(hl, first)));
  }
  std::string bytes(want, '\0');
  if (want > 0 && !ReadAll(*options_.io, fd_.get(), bytes.data(), want, 0)) bytes.clear();
  if (bytes.size() >= first) std::memcpy(bytes.data(), prefix, first);  // keep the count read first
  try {
    header_ = DbfHeader::Parse(bytes, label_);
  } catch (const RuntimeFault& fault) {
    const bool foreign = !bytes.empty() && static_cast<uint8_t>(bytes[0]) != DbfHeader::kPlain &&
                         static_cast<uint8_t>(bytes[0]) != DbfHeader::kWithMemo;
    throw OpenFailure(FaultKind::kData, fault.what(), EILSEQ,
                      foreign ? "it is not a dBase III table" : "the header is damaged");
  }
  count_ = header_.record_count;
  stamp_ = header_.change_stamp;
  uint64_t whole = (size - header_.header_length) / header_.record_length;
  if (whole > count_ && HoldsRecordAt(count_ + 1)) {
    // Another user's append may be between writing its record and its
    // count: once appends are quiet, look again.
    if (LockRangeWaiting(fd_.get(), LockLayout::kAppendByte, 1, LockMode::kShared, LockLayout::kAppendWaitMs)) {
      if (std::optional<TableStamp> now = TableStamp::Read(*options_.io, fd_.get())) count_ = now->record_count;
      size = FileSize();
      whole = (size - header_.header_length) / header_.record_length;
      UnlockRange(fd_.get(), LockLayout::kAppendByte, 1);
    }
  }
  if (count_ > whole) {
    damage_ = label_ + " is damaged: its header counts " + std::to_string(count_) + " records but the file holds " +
              std::to_string(whole);
    count_ = static_cast<uint32_t>(whole);
    read_only_ = true;
  } else if (whole > count_ && HoldsRecordAt(count_ + 1) && !AppendFlagSet()) {
    // Records past the count would be overwritten by the next append.
    damage_ = label_ + " is damaged: the file holds " + std::to_string(whole) + " records but its header counts " +
              std::to_string(count_);
    read_only_ = true;
  }
}

bool DbfTable::AppendFlagSet() const {
  char flag = 0;
  return ReadAll(*options_.io, fd_.get(), &flag, 1, DbfHeader::kAppendFlagOffset) && flag != 0;
}

bool DbfTable::HoldsRecordAt(uint32_t recno) const {
  char mark = 0;
  if (!ReadAll(*options_.io, fd_.get(), &mark, 1, RecordOffset(recno))) return false;
  const uint64_t size = FileSize();
  return (mark == ' ' || mark == '*') && RecordOffset(recno) + header_.record_length <= size;
}

void DbfTable::OpenMemo() {
  if (!header_.has_memo()) return;
  std::string found = FindFileAnyCase(MemoPathFor(path_));
  if (found.empty()) {
    const std::string memo = BaseName(MemoPathFor(path_));
    throw OpenFailure(FaultKind::kOpenFailed, memo + " does not exist", ENOENT,
                      "the memo file " + memo + " is missing");
  }
  DbtMemo::Options mo;
  mo.read_only = options_.read_only;
  mo.shared = !options_.exclusive;
  mo.sync_each_write = options_.sync == SyncMode::kEveryWrite;
  mo.io = options_.io;
  memo_ = DbtMemo::Open(found, mo);
}

int DbfTable::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < header_.fields.size(); ++i) {
    const std::string& f = header_.fields[i].name;
    if (EqualsNoCase(f, name)) return static_cast<int>(i);
  }
  return -1;
}

void DbfTable::CheckWritable() const {
  if (!fd_.valid()) Fault(FaultKind::kOther, label_ + " is closed");
  if (!damage_.empty()) Fault(FaultKind::kData, damage_ + "; it is open for reading only");
  if (read_only_) Fault(FaultKind::kOther, label_ + " is open for reading only");
}

void DbfTable::WriteFailed(const std::string& what) const {
  Fault(FaultKind::kOther, "Cannot write " + label_ + " (" + what + "): " + std::strerror(errno));
}

TableStamp DbfTable::ReadStamp() const {
  std::optional<TableStamp> now;
  if (fd_.valid()) now = TableStamp::Read(*options_.io, fd_.get());
  return now ? *now : TableStamp{count_, stamp_};
}

bool DbfTable::Refresh() {
  if (!fd_.valid() || options_.exclusive) return false;
  std::optional<TableStamp> now = TableStamp::Read(*options_.io, fd_.get());
  if (!now) return false;
  stamp_ = now->change_stamp;
  uint32_t n = now->record_count;
  if (n == count_) return false;  // the file only grows in shared use: nothing new to check
  const uint64_t size = FileSize();
  uint64_t whole = size >= header_.header_length ? (size - header_.header_length) / header_.record_length : 0;
  if (n > whole) n = static_cast<uint32_t>(whole);
  if (n == count_) return false;
  count_ = n;
  return true;
}

std::string DbfTable::BlankRecord() const { return std::string(header_.record_length, ' '); }

void DbfTable::ReadRecord(uint32_t recno, std::string* record) const {
  if (recno < 1 || recno > count_) Fault(FaultKind::kBadArgument, label_ + " has no record " + std::to_string(recno));
  record->resize(header_.record_length);
  if (!ReadAll(*options_.io, fd_.get(), record->data(), record->size(), RecordOffset(recno)))
    Fault(FaultKind::kData, label_ + " is damaged: record " + std::to_string(recno) + " is cut short");
}

void DbfTable::WriteRecord(uint32_t recno, std::string_view record) {
  CheckWritable();
  if (record.size() != header_.record_length)
    Fault(FaultKind::kBadArgument, label_ + ": a record buffer of the wrong length");
  if (recno > count_) Refresh();
  if (recno < 1 || recno > count_) Fault(FaultKind::kBadArgument, label_ + " has no record " + std::to_string(recno));
  RequireLock(recno);
  tail_known_ = false;  // the header bytes change
  // The stamp is read, moved on and written under the append byte, so that
  // two users' changes never leave the same stamp behind.
  std::unique_ptr<AppendLockGuard> guard;
  if (!options_.exclusive) {
    if (!LockRangeWaiting(fd_.get(), LockLayout::kAppendByte, 1, LockMode::kExclusive, LockLayout::kAppendWaitMs))
      Fault(FaultKind::kInUse, label_ + " is in use: another user's change did not finish in time");
    guard = std::make_unique<AppendLockGuard>(fd_.get());
  }
  // The record and header bytes 1 to 23 (date, count, stamp) as they are,
  // to put back when the disk refuses a write: a record is never left half
  // old, half new, and a failed write leaves nothing changed.
  const uint64_t at = RecordOffset(recno);
  std::string& old = append_buffer_;
  old.resize(header_.record_length);
  char head[TableStamp::kPrefixBytes];
  if (!ReadAll(*options_.io, fd_.get(), old.data(), old.size(), at) ||
      !ReadAll(*options_.io, fd_.get(), head, sizeof head, 0))
    Fault(FaultKind::kData, label_ + " is damaged: record " + std::to_string(recno) + " is cut short");
  char old_head[TableStamp::kPrefixBytes];
  std::memcpy(old_head, head, sizeof head);
  const uint64_t disk_stamp =
      options_.exclusive ? stamp_ : TableStamp::Decode(std::string_view(head, sizeof head))->change_stamp;
  bool head_touched = false;
  auto fail = [&](const char* what) {
    const int saved = errno;
    bool undone = options_.io->WriteAt(fd_.get(), old.data(), old.size(), at);
    if (head_touched) {
      undone = options_.io->WriteAt(fd_.get(), old_head + DbfHeader::kDateOffset,
                                    sizeof old_head - DbfHeader::kDateOffset, DbfHeader::kDateOffset) &&
               undone;
    }
    const std::string cause = std::strerror(saved);
    if (!undone) {
      damage_ = label_ + " is damaged: record " + std::to_string(recno) + " may be written only in part";
      read_only_ = true;
      Fault(FaultKind::kData, "Cannot write " + label_ + " (" + what + "): " + cause +
                                  "; the table could not be put back as it was and is open for reading only");
    }
    throw WriteFailure("Cannot write " + label_ + " (" + what + "): " + cause + "; the record is as it was");
  };
  if (!options_.io->WriteAt(fd_.get(), record.data(), record.size(), at)) fail("record");
  // Date (first written by this open) and stamp with one write of header
  // bytes 1 to 23.
  if (!date_written_) DbfHeader::EncodeDate(options_.clock->Today(), head + DbfHeader::kDateOffset);
  TableStamp::EncodeStamp(disk_stamp + 1, head + TableStamp::kStampOffset);
  head_touched = true;
  if (!options_.io->WriteAt(fd_.get(), head + DbfHeader::kDateOffset, sizeof head - DbfHeader::kDateOffset,
                            DbfHeader::kDateOffset))
    fail("header");
  if (options_.sync == SyncMode::kEveryWrite && !options_.io->SyncData(fd_.get())) fail("record");
  stamp_ = disk_stamp + 1;
  date_written_ = true;
}

uint32_t DbfTable::AppendRecord(std::string_view record) {
  if (record.size() != header_.record_length)
    Fault(FaultKind::kBadArgument, label_ + ": a record buffer of the wrong length");
  return Append(record, true);
}

uint32_t DbfTable::AppendRecords(std::string_view records) {
  if (records.empty() || records.size() % header_.record_length != 0)
    Fault(FaultKind::kBadArgument, label_ + ": a record buffer of the wrong length");
  return Append(records, false);
}

uint32_t DbfTable::Append(std::string_view records, bool lock_new) {
  CheckWritable();
  const uint32_t added = static_cast<uint32_t>(records.size() / header_.record_length);
  std::unique_ptr<AppendLockGuard> guard;
  const bool shared = !options_.exclusive;
  if (shared) {
    if (!LockRangeWaiting(fd_.get(), LockLayout::kAppendByte, 1, LockMode::kExclusive, LockLayout::kAppendWaitMs))
      return 0;
    guard = std::make_unique<AppendLockGuard>(fd_.get());
  }
  // The header as it is now: the count and stamp other users left, and the
  // bytes between them, which the header write below puts back unchanged
  // but for the append flag. Then the file's length and the byte where the
  // first new record goes: the old end mark, or the deletion mark of a
  // record past the count. In exclusive use after this open's own append
  // all of it is as that append left it (nobody else writes), so nothing is
  // read back.
  char prefix[TableStamp::kPrefixBytes];
  uint64_t old_size = 0;
  char old_mark = 0;
  bool had_mark = false;
  const bool tail_known = !shared && tail_known_;
  tail_known_ = false;
  if (tail_known) {
    std::memcpy(prefix, tail_head_, sizeof prefix);
    old_size = tail_size_;
  } else if (!ReadAll(*options_.io, fd_.get(), prefix, sizeof prefix, 0)) {
    WriteFailed("header");
  }
  const TableStamp disk = *TableStamp::Decode(std::string_view(prefix, sizeof prefix));
  const uint32_t n = shared ? disk.record_count : count_;
  const uint64_t stamp = (shared ? disk.change_stamp : stamp_) + 1;
  if (n > 0xFFFFFFFFu - added) Fault(FaultKind::kOther, label_ + " is full");
  const uint32_t first = n + 1;
  const uint32_t last = n + added;
  const uint64_t at = RecordOffset(first);
  if (tail_known) {
    old_mark = '\x1A';
    had_mark = true;
  } else {
    old_size = FileSize();
    had_mark = old_size > at && ReadAll(*options_.io, fd_.get(), &old_mark, 1, at);
  }
  // In shared use the count just read must be covered. Whole records past
  // the count (a count lowered by another program) must never be written
  // over.
  if (shared && old_size < at) {
    damage_ = label_ + " is damaged: its header counts more records than the file holds";
    read_only_ = true;
    Fault(FaultKind::kData, damage_ + "; it is open for reading only");
  }
  const bool record_past_count =
      had_mark && (old_mark == ' ' || old_mark == '*') && at + header_.record_length <= old_size;
  if (record_past_count && prefix[DbfHeader::kAppendFlagOffset] == 0) {
    damage_ = label_ + " is damaged: the file holds records past the " + std::to_string(n) + " its header counts";
    read_only_ = true;
    Fault(FaultKind::kData, damage_ + "; it is open for reading only");
  }
  lock_new = lock_new && shared;
  if (lock_new && !TryLockRange(fd_.get(), LockLayout::kRecordBase + first, 1, LockMode::kExclusive)) return 0;

  // What the append changes, so that a failed write can be undone to the
  // byte: the file's length, the byte where the first new record goes (the
  // old end mark) and header bytes 1 to 23.
  char old_head[TableStamp::kPrefixBytes];
  std::memcpy(old_head, prefix, sizeof prefix);
  bool first_byte_written = false;
  bool head_written = false;
  auto fail = [&](const char* what) {
    const int saved = errno;
    // The header first: while it may count the new records they must stay.
    // Then everything past the old end goes (shortening a file needs no
    // space) and the old end mark is put back.
    bool undone =
        !head_written || options_.io->WriteAt(fd_.get(), old_head + DbfHeader::kDateOffset,
                                              sizeof old_head - DbfHeader::kDateOffset, DbfHeader::kDateOffset);
    undone = undone && ::ftruncate(fd_.get(), static_cast<off_t>(old_size)) == 0;
    if (undone && first_byte_written && had_mark) undone = options_.io->WriteAt(fd_.get(), &old_mark, 1, at);
    if (lock_new) UnlockRange(fd_.get(), LockLayout::kRecordBase + first, 1);
    const std::string cause = std::strerror(saved);
    if (!undone) {
      damage_ = label_ + " is damaged: a write the disk refused could not be undone";
      read_only_ = true;
      Fault(FaultKind::kData, "Cannot write " + label_ + " (" + what + "): " + cause +
                                  "; the table could not be put back as it was and is open for reading only");
    }
    throw WriteFailure("Cannot write " + label_ + " (" + what + "): " + cause + "; nothing was added");
  };
  const bool sync = options_.sync == SyncMode::kEveryWrite;
  const char end_mark = '\x1A';
  // The append flag first, then the records and the end mark, the count
  // (clearing the flag) after them: the count never covers a record that is
  // not in the file, and records past the count are known for an unfinished
  // append. The first byte (over the old end mark) goes after the rest, so
  // a write the disk refuses part way leaves nothing but bytes past the old
  // end, which are cut off again; outside readers stop at the old end mark
  // until then.
  const char on = 1;
  if (!options_.io->WriteAt(fd_.get(), &on, 1, DbfHeader::kAppendFlagOffset)) fail("header");  // one byte: all or none
  head_written = true;
  if (records.size() < kAppendCopyLimit) {
    // A record or a few: copied with the end mark behind them, one write.
    std::string& bytes = append_buffer_;
    bytes.assign(records.substr(1));
    bytes.push_back(end_mark);
    if (!options_.io->WriteAt(fd_.get(), bytes.data(), bytes.size(), at + 1)) fail("new record");
  } else {
    // A batch goes from the caller's buffer, the end mark behind it with a
    // write of its own: cheaper than copying the batch.
    if (!options_.io->WriteAt(fd_.get(), records.data() + 1, records.size() - 1, at + 1) ||
        !options_.io->WriteAt(fd_.get(), &end_mark, 1, at + records.size()))
      fail("new record");
  }
  if (!options_.io->WriteAt(fd_.get(), records.data(), 1, at)) fail("new record");
  first_byte_written = true;
  if (sync && !options_.io->SyncData(fd_.get())) fail("new record");
  // Date, count, the flag cleared and the stamp with one write of header
  // bytes 1 to 23.
  DbfHeader::EncodeDate(options_.clock->Today(), prefix + DbfHeader::kDateOffset);
  for (int i = 0; i < 4; ++i) prefix[DbfHeader::kCountOffset + i] = static_cast<char>((last >> (8 * i)) & 0xFF);
  prefix[DbfHeader::kAppendFlagOffset] = 0;
  TableStamp::EncodeStamp(stamp, prefix + TableStamp::kStampOffset);
  if (!options_.io->WriteAt(fd_.get(), prefix + DbfHeader::kDateOffset, sizeof prefix - DbfHeader::kDateOffset,
                            DbfHeader::kDateOffset))
    fail("header");
  if (sync && !options_.io->SyncData(fd_.get())) fail("header");
  // A deferred batch starts on its way to the disk now, while the caller
  // makes the next one, so that the sync at Flush() or Close() finds most
  // of the bulk load written already. Only a start: durable is what the sync
  // makes it, as before.
  if (!sync && records.size() >= kAppendCopyLimit)
    ::sync_file_range(fd_.get(), static_cast<off64_t>(at), static_cast<off64_t>(records.size()), SYNC_FILE_RANGE_WRITE);
  date_written_ = true;
  count_ = last;
  stamp_ = stamp;
  if (lock_new) locked_records_.insert(first);
  if (!shared) {
    std::memcpy(tail_head_, prefix, sizeof prefix);
    tail_size_ = at + records.size() + 1;
    tail_known_ = true;
  }
  return first;
}

void DbfTable::ReadRecords(uint32_t first, uint32_t count, std::string* records) const {
  if (count == 0 || first < 1 || first > count_ || count > count_ - first + 1)
    Fault(FaultKind::kBadArgument, label_ + " has no records " + std::to_string(first) + " to " +
                                       std::to_string(static_cast<uint64_t>(first) + count - 1));
  records->resize(static_cast<size_t>(count) * header_.record_length);
  if (!ReadAll(*options_.io, fd_.get(), records->data(), records->size(), RecordOffset(first)))
    Fault(FaultKind::kData, label_ + " is damaged: the records from " + std::to_string(first) + " are cut short");
}

void DbfTable::GetField(std::string_view record, int field, Value* out) const {
  if (field < 0 || field >= field_count() || record.size() < header_.record_length)
    Fault(FaultKind::kBadArgument, label_ + ": no field " + std::to_string(field + 1) + " in this record");
  const DbfField& f = header_.fields[static_cast<size_t>(field)];
  std::string_view bytes = record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width));
  if (f.type != 'M') {
    DecodeField(f, bytes, out);
    return;
  }
  // A damaged memo reads as what could be read of it (MemoDamage() says
  // why), so that the record can still be shown and copied.
  std::optional<uint32_t> block = DecodeMemoPointer(bytes);
  std::string damage;
  out->SetMemo(block && memo_ ? memo_->Read(*block, &damage) : std::string());
}

std::string DbfTable::MemoDamage(std::string_view record, int field) const {
  if (field < 0 || field >= field_count() || record.size() < header_.record_length) return "";
  const DbfField& f = header_.fields[static_cast<size_t>(field)];
  if (f.type != 'M') return "";
  std::optional<uint32_t> block =
      DecodeMemoPointer(record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width)));
  if (!block) return "the memo pointer of " + f.name + " is not a number";
  if (!memo_) return "";
  std::string damage;
  memo_->Read(*block, &damage);
  return damage;
}

Value DbfTable::GetField(std::string_view record, int field) const {
  Value v;
  GetField(record, field, &v);
  return v;
}

bool DbfTable::SetField(std::string* record, int field, const Value& value) {
  if (field < 0 || field >= field_count() || record->size() != header_.record_length) return false;
  const DbfField& f = header_.fields[static_cast<size_t>(field)];
  char* dest = record->data() + f.offset;
  if (f.type != 'M') return EncodeField(f, value, dest);
  if (!value.is_text() || value.text().find('\x1A') != std::string::npos) return false;
  // A damaged memo stays as it is until the table is repaired, where its
  // loss is listed; a new text would hide it.
  const std::string damage = MemoDamage(*record, field);
  if (!damage.empty())
    Fault(FaultKind::kData, label_ + ": " + damage + "; the memo cannot be changed until it is repaired");
  std::optional<uint32_t> old = DecodeMemoPointer(std::string_view(dest, 10));
  if (old && memo_ && memo_->Read(*old) == value.text()) return true;
  CheckWritable();
  if (!memo_) Fault(FaultKind::kOther, label_ + " has no memo file");
  uint32_t block = memo_->Append(value.text());
  std::string ptr = EncodeMemoPointer(block);
  std::memcpy(dest, ptr.data(), 10);
  return true;
}

bool DbfTable::LockRecord(uint32_t recno) {
  if (options_.exclusive) return true;
  if (recno > count_) Refresh();
  if (recno < 1 || recno > count_) return false;
  if (locked_records_.count(recno) != 0 || table_locked_) return true;
  if (!TryLockRange(fd_.get(), LockLayout::kRecordBase + recno, 1, LockMode::kExclusive)) return false;
  locked_records_.insert(recno);
  return true;
}

void DbfTable::RequireLock(uint32_t recno) const {
  if (!HoldsLock(recno))
    Fault(FaultKind::kOther,
          label_ + ": record " + std::to_string(recno) + " is not locked; lock it before changing it");
}

void DbfTable::UnlockRecord(uint32_t recno) {
  if (locked_records_.erase(recno) != 0 && !table_locked_) UnlockRange(fd_.get(), LockLayout::kRecordBase + recno, 1);
}

bool DbfTable::LockTable() {
  if (options_.exclusive || table_locked_) return true;
  if (!TryLockRange(fd_.get(), LockLayout::kRecordBase, LockLayout::kRecordSpan, LockMode::kExclusive)) return false;
  table_locked_ = true;
  return true;
}

void DbfTable::UnlockAll() {
  if (options_.exclusive || !fd_.valid()) return;
  UnlockRange(fd_.get(), LockLayout::kRecordBase, LockLayout::kRecordSpan);
  locked_records_.clear();
  table_locked_ = false;
}

void DbfTable::Flush() {
  if (!fd_.valid() || read_only_ || options_.sync != SyncMode::kDeferred) return;
  if (memo_) memo_->Sync();
  if (!options_.io->SyncData(fd_.get())) WriteFailed("sync");
}

void DbfTable::Create(const std::string& path, const std::vector<DbfField>& fields, const Options& options) {
  DbfHeader header = DbfHeader::ForFields(fields);
  const Clock* clock = options.clock;
  SystemClock system_clock;
  if (clock == nullptr) clock = &system_clock;
  char d[3];
  DbfHeader::EncodeDate(clock->Today(), d);
  header.update_year = 1900 + static_cast<unsigned char>(d[0]);
  header.update_month = d[1];
  header.update_day = d[2];
  std::shared_ptr<FileIo> io = options.io ? options.io : std::make_shared<PosixFileIo>();

  const std::string dbf = ResolveFileName(path);
  const std::string label = BaseName(dbf);
  // An existing table is replaced only when nobody has it open; our lock on
  // it keeps others out until the new one is in place.
  FileDescriptor old_fd(::open(dbf.c_str(), O_RDWR | O_CLOEXEC));
  if (old_fd.valid() && !TryLockRange(old_fd.get(), LockLayout::kOpenByte, 1, LockMode::kExclusive))
    Fault(FaultKind::kInUse, label + " is in use");
  if (old_fd.valid() && HasInterruptedReplacement(dbf)) FinishInterruptedReplacement(dbf, *io);
  // A table made new in the place of another carries its stamp on, so that
  // nothing kept about the old one (an index) takes the new one for it.
  if (old_fd.valid()) {
    if (std::optional<TableStamp> old = TableStamp::Read(*io, old_fd.get()))
      header.change_stamp = old->change_stamp + 1;
  }

  std::vector<ReplacementFile*> files;
  std::unique_ptr<ReplacementFile> memo_file;
  if (header.has_memo()) {
    std::string dbt = ResolveFileName(MemoPathFor(dbf));
    memo_file = ReplacementFile::Create(dbt, TableAsideOptions(), *io);
    if (!memo_file || !DbtMemo::WriteEmpty(memo_file->fd(), *io))
      Fault(FaultKind::kOther, "Cannot create " + BaseName(dbt) + ": " + std::strerror(errno));
    files.push_back(memo_file.get());
  }
  std::unique_ptr<ReplacementFile> table_file = ReplacementFile::Create(dbf, TableAsideOptions(), *io);
  std::string bytes = header.Serialize();
  bytes.push_back('\x1A');
  if (!table_file || !io->WriteAt(table_file->fd(), bytes.data(), bytes.size(), 0))
    Fault(FaultKind::kOther, "Cannot create " + label + ": " + std::strerror(errno));
  files.push_back(table_file.get());
  CommitReplacement(dbf, files, *io);
}

uint32_t DbfTable::Pack(bool compact_memo) {
  if (!options_.exclusive) Fault(FaultKind::kInUse, label_ + " must be open for exclusive use to be packed");
  CheckWritable();
  uint32_t before = count_;
  uint32_t kept = Rewrite(Keep::kUnmarked, compact_memo);
  return before - kept;
}

void DbfTable::CompactMemo() {
  if (!options_.exclusive)
    Fault(FaultKind::kInUse, label_ + " must be open for exclusive use to compact its memo file");
  CheckWritable();
  if (memo_) Rewrite(Keep::kAll, true);
}

void DbfTable::Zap() {
  if (!options_.exclusive) Fault(FaultKind::kInUse, label_ + " must be open for exclusive use to be emptied");
  CheckWritable();
  Rewrite(Keep::kNone, memo_ != nullptr);
}

uint32_t DbfTable::Rewrite(Keep keep, bool compact_memo) {
  tail_known_ = false;
  const bool drop_all = keep == Keep::kNone;
  FileIo& io = *options_.io;
  const bool new_memo = compact_memo && memo_ != nullptr;
  std::vector<ReplacementFile*> files;
  std::unique_ptr<ReplacementFile> memo_file;
  std::unique_ptr<DbtMemo> memo_out;
  // Until the swap the old files stand as they were: a write the disk
  // refuses before it is a WriteFailure.
  auto aside_failed = [&](const std::string& name) {
    throw WriteFailure("Cannot write " + name + ": " + std::strerror(errno) + "; " + label_ + " is as it was");
  };
  if (new_memo) {
    const std::string aside = AsidePath(memo_->path());
    memo_file = ReplacementFile::Create(memo_->path(), TableAsideOptions(), io);
    if (!memo_file || !DbtMemo::WriteEmpty(memo_file->fd(), io)) aside_failed(BaseName(aside));
    DbtMemo::Options mo;
    mo.sync_each_write = false;
    mo.io = options_.io;
    memo_out = DbtMemo::Open(memo_file->path(), mo);
    files.push_back(memo_file.get());
  }
  std::unique_ptr<ReplacementFile> table_file = ReplacementFile::Create(path_, TableAsideOptions(), io);
  if (!table_file) aside_failed(BaseName(AsidePath(path_)));
  // The new file carries our exclusive hold from the start, so nobody can
  // open it between the swap and our taking it over.
  TryLockRange(table_file->fd(), LockLayout::kOpenByte, 1, LockMode::kExclusive);

  DbfHeader header = header_;
  char d[3];
  DbfHeader::EncodeDate(options_.clock->Today(), d);
  header.update_year = 1900 + static_cast<unsigned char>(d[0]);
  header.update_month = d[1];
  header.update_day = d[2];
  header.change_stamp = stamp_ + 1;
  // Write the records after room for the header; the header with the final
  // count goes last.
  uint64_t out_at = header_.header_length;
  uint32_t written = 0;
  std::string batch;
  std::string record;
  Value memo_text;
  auto flush_batch = [&] {
    if (batch.empty()) return;
    if (!io.WriteAt(table_file->fd(), batch.data(), batch.size(), out_at)) aside_failed(BaseName(AsidePath(path_)));
    out_at += batch.size();
    batch.clear();
  };
  std::string chunk;
  for (RecordBatches batches(*this, 1, drop_all ? 0 : count_, &chunk); batches.Next();) {
    for (uint32_t k = 0; k < batches.count(); ++k) {
      record.assign(batches.record(k));
      if (keep == Keep::kUnmarked && IsDeleted(record)) continue;
      if (new_memo) {
        for (int i = 0; i < field_count(); ++i) {
          const DbfField& f = header_.fields[static_cast<size_t>(i)];
          if (f.type != 'M') continue;
          const std::string damage = MemoDamage(record, i);
          if (!damage.empty())
            Fault(FaultKind::kData,
                  label_ + ": " + damage + "; the memo file cannot be compacted until it is repaired");
          GetField(record, i, &memo_text);
          std::string ptr = EncodeMemoPointer(memo_out->Append(memo_text.text()));
          std::memcpy(record.data() + f.offset, ptr.data(), 10);
        }
      }
      batch.append(record);
      ++written;
      if (batch.size() >= (1u << 20)) flush_batch();
    }
  }
  batch.push_back('\x1A');
  flush_batch();
  header.record_count = written;
  std::string head = header.Serialize();
  if (!io.WriteAt(table_file->fd(), head.data(), head.size(), 0)) aside_failed(BaseName(AsidePath(path_)));
  memo_out.reset();
  files.push_back(table_file.get());

  try {
    CommitReplacement(path_, files, io);
  } catch (const RuntimeFault& fault) {
    if (HasInterruptedReplacement(path_)) {
      // The swap is half done; the next open finishes it. This handle still
      // points at the old files and must not write to them any more.
      memo_.reset();
      fd_.reset();
      throw;
    }
    throw WriteFailure(fault.description() + "; " + label_ + " is as it was");
  }
  // Take over the new files.
  fd_ = table_file->TakeDescriptor();
  header_ = header;
  count_ = written;
  stamp_ = header.change_stamp;
  date_written_ = true;
  locked_records_.clear();
  table_locked_ = false;
  memo_.reset();
  OpenMemo();
  return written;
}

}  // namespace hal
