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
#include "runtime/core/path_names.h"
#include "runtime/core/posix_file_io.h"
#include "runtime/core/replacement_file.h"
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

bool SameFile(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  if (::fstat(fd, &a) != 0 || ::stat(path.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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
      if (!rfd.valid()) Fault(FaultKind::kOpenFailed, "Cannot open " + label + ": " + std::strerror(errno));
      if (!TryLockRange(rfd.get(), LockLayout::kOpenByte, 1, LockMode::kExclusive))
        Fault(FaultKind::kInUse, label + " is in use");
      FinishInterruptedReplacement(resolved, *io);
      continue;
    }
    FileDescriptor opened(::open(resolved.c_str(), (writable_fd ? O_RDWR : O_RDONLY) | O_CLOEXEC));
    if (!opened.valid()) {
      if (errno == ENOENT) Fault(FaultKind::kOpenFailed, label + " does not exist");
      Fault(FaultKind::kOpenFailed, "Cannot open " + label + ": " + std::strerror(errno));
    }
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
  const uint64_t size = FileSize();
  size_t want = first;
  if (first >= 12) {
    size_t hl = static_cast<unsigned char>(prefix[8]) | static_cast<unsigned char>(prefix[9]) << 8;
    want = static_cast<size_t>(std::min<uint64_t>(size, std::max<size_t>(hl, first)));
  }
  std::string bytes(want, '\0');
  if (want > 0 && !ReadAll(*options_.io, fd_.get(), bytes.data(), want, 0)) bytes.clear();
  if (bytes.size() >= first) std::memcpy(bytes.data(), prefix, first);  // keep the count read first
  header_ = DbfHeader::Parse(bytes, label_);
  const uint64_t whole = (size - header_.header_length) / header_.record_length;
  count_ = header_.record_count;
  stamp_ = header_.change_stamp;
  if (count_ > whole) {
    damage_ = label_ + " is damaged: its header counts " + std::to_string(count_) + " records but the file holds " +
              std::to_string(whole) + "; it is open for reading only";
    count_ = static_cast<uint32_t>(whole);
    read_only_ = true;
  }
}

void DbfTable::OpenMemo() {
  if (!header_.has_memo()) return;
  std::string found = FindFileAnyCase(MemoPathFor(path_));
  if (found.empty()) Fault(FaultKind::kOpenFailed, BaseName(MemoPathFor(path_)) + " does not exist");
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
  if (!damage_.empty()) Fault(FaultKind::kData, damage_);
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

void DbfTable::WriteNextStamp(uint64_t disk_stamp) {
  char b[TableStamp::kStampSize];
  TableStamp::EncodeStamp(disk_stamp + 1, b);
  if (!options_.io->WriteAt(fd_.get(), b, sizeof b, TableStamp::kStampOffset)) WriteFailed("header");
  stamp_ = disk_stamp + 1;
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

void DbfTable::WriteDateOnce() {
  if (date_written_) return;
  char d[3];
  DbfHeader::EncodeDate(options_.clock->Today(), d);
  if (!options_.io->WriteAt(fd_.get(), d, 3, DbfHeader::kDateOffset)) WriteFailed("header");
  date_written_ = true;
}

void DbfTable::WriteRecord(uint32_t recno, std::string_view record) {
  CheckWritable();
  if (record.size() != header_.record_length)
    Fault(FaultKind::kBadArgument, label_ + ": a record buffer of the wrong length");
  if (recno > count_) Refresh();
  if (recno < 1 || recno > count_) Fault(FaultKind::kBadArgument, label_ + " has no record " + std::to_string(recno));
  // The stamp is read, moved on and written under the append byte, so that
  // two users' changes never leave the same stamp behind.
  std::unique_ptr<AppendLockGuard> guard;
  uint64_t disk_stamp = stamp_;
  if (!options_.exclusive) {
    if (!LockRangeWaiting(fd_.get(), LockLayout::kAppendByte, 1, LockMode::kExclusive, LockLayout::kAppendWaitMs))
      Fault(FaultKind::kInUse, label_ + " is in use: another user's change did not finish in time");
    guard = std::make_unique<AppendLockGuard>(fd_.get());
    disk_stamp = ReadStamp().change_stamp;
  }
  if (!options_.io->WriteAt(fd_.get(), record.data(), record.size(), RecordOffset(recno)))
    WriteFailed("record " + std::to_string(recno));
  WriteNextStamp(disk_stamp);
  WriteDateOnce();
  if (options_.sync == SyncMode::kEveryWrite && !options_.io->SyncData(fd_.get())) WriteFailed("sync");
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
  // bytes between them, which the header write below puts back unchanged.
  char prefix[TableStamp::kPrefixBytes];
  if (!ReadAll(*options_.io, fd_.get(), prefix, sizeof prefix, 0)) WriteFailed("header");
  const TableStamp disk = *TableStamp::Decode(std::string_view(prefix, sizeof prefix));
  const uint32_t n = shared ? disk.record_count : count_;
  const uint64_t stamp = (shared ? disk.change_stamp : stamp_) + 1;
  if (n > 0xFFFFFFFFu - added) Fault(FaultKind::kOther, label_ + " is full");
  // In exclusive use nobody else can have shortened the file since Open()
  // checked it; in shared use the count just read must be covered.
  if (shared && FileSize() < RecordOffset(n + 1)) {
    damage_ = label_ + " is damaged: its header counts more records than the file holds; it is open for reading only";
    read_only_ = true;
    Fault(FaultKind::kData, damage_);
  }
  const uint32_t first = n + 1;
  const uint32_t last = n + added;
  lock_new = lock_new && shared;
  if (lock_new && !TryLockRange(fd_.get(), LockLayout::kRecordBase + first, 1, LockMode::kExclusive)) return 0;
  auto fail = [&](const char* what) {
    int saved = errno;
    if (lock_new) UnlockRange(fd_.get(), LockLayout::kRecordBase + first, 1);
    errno = saved;
    WriteFailed(what);
  };
  std::string& bytes = append_buffer_;
  bytes.assign(records);
  bytes.push_back('\x1A');
  const bool sync = options_.sync == SyncMode::kEveryWrite;
  // The records and the end mark first, the count after them: the count
  // never covers a record that is not in the file.
  if (!options_.io->WriteAt(fd_.get(), bytes.data(), bytes.size(), RecordOffset(first)) ||
      (sync && !options_.io->SyncData(fd_.get())))
    fail("new record");
  // Date, count and stamp with one write of header bytes 1 to 23.
  DbfHeader::EncodeDate(options_.clock->Today(), prefix + DbfHeader::kDateOffset);
  for (int i = 0; i < 4; ++i) prefix[DbfHeader::kCountOffset + i] = static_cast<char>((last >> (8 * i)) & 0xFF);
  TableStamp::EncodeStamp(stamp, prefix + TableStamp::kStampOffset);
  if (!options_.io->WriteAt(fd_.get(), prefix + DbfHeader::kDateOffset, sizeof prefix - DbfHeader::kDateOffset,
                            DbfHeader::kDateOffset) ||
      (sync && !options_.io->SyncData(fd_.get())))
    fail("header");
  date_written_ = true;
  count_ = last;
  stamp_ = stamp;
  if (lock_new) locked_records_.insert(first);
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
  std::optional<uint32_t> block = DecodeMemoPointer(bytes);
  if (!block) Fault(FaultKind::kData, label_ + " is damaged: the memo pointer of " + f.name + " is not a number");
  out->SetMemo(memo_ ? memo_->Read(*block) : std::string());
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
  std::optional<uint32_t> old = DecodeMemoPointer(std::string_view(dest, 10));
  if (old && memo_) {
    try {
      if (memo_->Read(*old) == value.text()) return true;
    } catch (const RuntimeFault&) {
      // A damaged old pointer is simply replaced.
    }
  }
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
    if (std::optional<TableStamp> old = TableStamp::Read(*io, old_fd.get())) header.change_stamp = old->change_stamp + 1;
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
  const bool drop_all = keep == Keep::kNone;
  FileIo& io = *options_.io;
  const bool new_memo = compact_memo && memo_ != nullptr;
  std::vector<ReplacementFile*> files;
  std::unique_ptr<ReplacementFile> memo_file;
  std::unique_ptr<DbtMemo> memo_out;
  if (new_memo) {
    const std::string aside = AsidePath(memo_->path());
    memo_file = ReplacementFile::Create(memo_->path(), TableAsideOptions(), io);
    if (!memo_file || !DbtMemo::WriteEmpty(memo_file->fd(), io))
      Fault(FaultKind::kOther, "Cannot write " + BaseName(aside) + ": " + std::strerror(errno));
    DbtMemo::Options mo;
    mo.sync_each_write = false;
    mo.io = options_.io;
    memo_out = DbtMemo::Open(memo_file->path(), mo);
    files.push_back(memo_file.get());
  }
  std::unique_ptr<ReplacementFile> table_file = ReplacementFile::Create(path_, TableAsideOptions(), io);
  if (!table_file) WriteFailed("new copy");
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
    if (!io.WriteAt(table_file->fd(), batch.data(), batch.size(), out_at)) WriteFailed("new copy");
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
  if (!io.WriteAt(table_file->fd(), head.data(), head.size(), 0)) WriteFailed("new copy");
  memo_out.reset();
  files.push_back(table_file.get());

  try {
    CommitReplacement(path_, files, io);
  } catch (const RuntimeFault&) {
    if (HasInterruptedReplacement(path_)) {
      // The swap is half done; the next open finishes it. This handle still
      // points at the old files and must not write to them any more.
      memo_.reset();
      fd_.reset();
    }
    throw;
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
