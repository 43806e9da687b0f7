// An open dBase III table file (.DBF) and, when it has memo fields, its memo
// file (.DBT). This is the file layer under the work areas: it reads and
// writes whole records by number, converts fields to and from values, adds
// records at the end, takes the shared-use locks, and rewrites the table as
// a whole for PACK and ZAP. It keeps no record pointer; the work area does.
//
// Shared use and locks (Linux open-file-description locks, see
// runtime/storage/dbf/lock_layout.h for the byte ranges):
//   - every open holds the open byte: a read lock for shared use, a write
//     lock for exclusive use; a conflicting open is refused with
//     RuntimeFault(kInUse) ("NAME.DBF is in use"), the caller's NETERR();
//   - LockRecord() (LOCK()) tries once for a write lock on the record's byte;
//   - AppendRecord() serialises appends with the append byte, re-reads the
//     record count under it and leaves the new record locked for the caller;
//   - Refresh() re-reads the record count so records that other users added
//     become visible; the work area calls it when it moves.
//   - in shared use a write over an existing record (a field change, DELETE,
//   RECALL) needs that record's lock or the table lock held by this open:
//   WriteRecord() refuses it otherwise (RuntimeFault(kOther) naming the
//   table), so no user overwrites a record another user is changing. A
//   record is written with one pwrite, so a reader sees either the old
//   record or the new one.
//
// Crash safety:
//   - an append sets the header's append flag, writes its records and the
//     0x1A end mark, and then the record count with the flag cleared in one
//     write, so the count never covers a record that is not on disk; a kill
//     in between leaves uncounted records under the flag, which the next
//     append overwrites;
//   - with SyncMode::kEveryWrite (the default) the record is fdatasync'd
//     before the count is written and the count before AppendRecord() and
//     WriteRecord() return, so a record survives even a power failure once
//     the call returned. Two syncs per append cost milliseconds on a real
//     disk; SyncMode::kDeferred (bulk loads, copies) skips them until Flush()
//     or Close(): a killed process still loses nothing (the page cache
//     survives it), a power failure may lose what came after the last Flush;
//   - a write the disk refuses (full, or an I/O error) is undone before the
//     fault is thrown: an append cuts the file back to its old length and
//     puts back the bytes it changed, a record write puts the old record
//     back, so the table is byte for byte as before; when even that fails
//     the table is taken for damaged (below) and the fault says so;
//   - memo texts go to new blocks before the record that points to them;
//   - Pack() and Zap() write the new files aside, sync them and swap them in
//     by rename (see runtime/storage/dbf/file_replacement.h): a failure or a full disk at
//     any point leaves the old table as it was.
//
// Damage: a header that cannot be trusted is refused at Open() with
// RuntimeFault(kData). A header that counts more records than the file
// holds, or a file that holds whole records past its count without the
// append flag (another program lowered the count), is opened for reading
// only: only the whole records the count covers are read, nothing is ever
// written over the others, and damage() tells why. A memo field whose
// pointer leads past the end of the memo file, or whose text has no end
// mark, reads as what could be read and MemoDamage() tells why; writing that
// memo is refused. A damaged file is never written to.
#ifndef HALDOR_RUNTIME_STORAGE_DBF_DBF_TABLE_H_
#define HALDOR_RUNTIME_STORAGE_DBF_DBF_TABLE_H_

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/core/file_descriptor.h"
#include "runtime/core/file_io.h"
#include "runtime/lang/value.h"
#include "runtime/storage/dbf/change_stamp.h"
#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/dbf/dbf_header.h"
#include "runtime/storage/dbf/dbt_memo.h"

namespace hal {

class DbfTable {
 public:
  enum class SyncMode {
    kEveryWrite,  // every write is durable when its call returns
    kDeferred,    // durable at Flush()/Close(): for bulk work
  };

  struct Options {
    bool exclusive = false;  // USE ... EXCLUSIVE; needed for Pack() and Zap()
    bool read_only = false;  // refuse every write
    SyncMode sync = SyncMode::kEveryWrite;
    const Clock* clock = nullptr;  // stamps the date of last update; nullptr: the system date
    std::shared_ptr<FileIo> io;    // nullptr: the operating system's calls
  };

  // Opens the table at `path`, found without regard to case (NAME.DBF and
  // name.dbf both open), with its memo file found the same way. Throws
  // RuntimeFault: kOpenFailed (no such file, no memo file for a table with
  // memo fields), kInUse (another open holds it against this one), kData (a
  // file that is not a sound dBase III table; nothing is written to it).
  // Failures to open the files and damaged headers come as OpenFailure
  // (runtime/core/open_failure.h), with the system's error number and the
  // cause in words. Finishes a pack or zap that a crash interrupted before
  // opening.
  static std::unique_ptr<DbfTable> Open(const std::string& path, const Options& options);

  // Creates an empty table with `fields` at `path` (and its .DBT when a
  // field is a memo), replacing an existing table of that name as one step.
  // Throws RuntimeFault: kBadArgument for a field list CheckFieldList()
  // refuses, kInUse when the existing table is open elsewhere, kOther when
  // the files cannot be written (an existing table is then left as it was).
  static void Create(const std::string& path, const std::vector<DbfField>& fields, const Options& options);

  // The memo file name belonging to a table file name: the extension (if
  // any) replaced by .DBT, in the letter case of the table's extension.
  static std::string MemoPathFor(const std::string& dbf_path);

  // Flushes deferred writes and closes; locks are released. Errors of a
  // last flush are swallowed here: call Close() to see them.
  ~DbfTable();
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  // Flushes deferred writes (Flush()) and closes the files. Throws
  // RuntimeFault(kOther) when the flush fails; the files are closed anyway.
  void Close();

  // --- structure -----------------------------------------------------------

  const std::string& path() const { return path_; }
  // The file's own name for messages, e.g. "NAME.DBF".
  const std::string& label() const { return label_; }
  const std::vector<DbfField>& fields() const { return header_.fields; }
  int field_count() const { return static_cast<int>(header_.fields.size()); }
  // The 0-based position of the field of that name (any case), or -1.
  int FieldIndex(std::string_view name) const;
  int record_length() const { return header_.record_length; }
  bool has_memo() const { return memo_ != nullptr; }
  // Date of last update as the header gave it at open.
  CivilDate last_update() const { return {header_.update_year, header_.update_month, header_.update_day}; }

  bool exclusive() const { return options_.exclusive; }
  // True when writes are refused: opened read-only, or damaged.
  bool read_only() const { return read_only_; }
  // Why the table is open for reading only because of damage; "" when sound.
  const std::string& damage() const { return damage_; }

  // --- records -------------------------------------------------------------

  // LASTREC(): records in the table, deleted ones included, as of the last
  // Open(), Refresh() or own append.
  uint32_t record_count() const { return count_; }

  // Re-reads the record count and the change stamp from the header (one
  // read while the count stays) so that records other users appended become
  // readable. Returns true when the count changed. Only whole records that
  // are on disk are ever counted.
  bool Refresh();

  // The change stamp as of the last Open(), Refresh() or own change.
  uint64_t change_stamp() const { return stamp_; }

  // The record count and change stamp as the header holds them now, with
  // one read (the cached ones when the read fails). Changes nothing here:
  // Refresh() is what makes new records readable.
  TableStamp ReadStamp() const;

  // A blank record: not deleted, every field blank.
  std::string BlankRecord() const;

  // Reads record `recno` (1-based, up to record_count()) into `record`.
  // Throws RuntimeFault(kBadArgument) for a number out of range and
  // RuntimeFault(kData) when the file ends inside the record.
  void ReadRecord(uint32_t recno, std::string* record) const;

  // Writes `record` (record_length() bytes) over record `recno`. Throws
  // RuntimeFault: kBadArgument (bad number or length), kOther (read-only,
  // damaged, in shared use a record this open has not locked, or the disk
  // refused the write; the old record then stays or is replaced whole,
  // never mixed, as far as the file system allows).
  void WriteRecord(uint32_t recno, std::string_view record);

  // Adds `record` as the new last record and returns its number. In shared
  // use the new record stays locked for the caller. Returns 0 with nothing
  // added when another user's append did not finish in time (NETERR()).
  // Throws RuntimeFault as WriteRecord() does; a failed append adds nothing.
  uint32_t AppendRecord(std::string_view record);

  // APPEND BLANK: AppendRecord(BlankRecord()).
  uint32_t AppendBlank() { return AppendRecord(BlankRecord()); }

  // Adds the records in `records` (whole records one after the other) as
  // one write, and returns the number of the first. Meant for bulk loads and
  // copies: one call costs what one AppendRecord() costs, however many
  // records it adds. The new records are not locked. Returns 0 with nothing
  // added when another user's append did not finish in time.
  uint32_t AppendRecords(std::string_view records);

  // Reads `count` records from `first` on into `records`, one after the
  // other, with one read: for scans (index builds, COUNT, LOCATE, copies),
  // where reading record by record would cost a system call each. Throws as
  // ReadRecord() does when a record of the range is missing.
  void ReadRecords(uint32_t first, uint32_t count, std::string* records) const;

  // The deletion mark of a record buffer.
  static bool IsDeleted(std::string_view record) { return !record.empty() && record[0] == '*'; }
  static void SetDeleted(std::string* record, bool deleted) { (*record)[0] = deleted ? '*' : ' '; }

  // Reads field `field` (0-based) of `record` into `out`: C blank-padded
  // text, N a number with the field's width and decimals, D a day number
  // (0 blank), L a logical, M the memo text from the .DBT. A damaged memo
  // (MemoDamage()) reads as what could be read of it: "" for a pointer that
  // is not a number or leads past the end of the memo file. Throws
  // RuntimeFault(kBadArgument) for a field number out of range or a buffer
  // shorter than a record.
  void GetField(std::string_view record, int field, Value* out) const;
  Value GetField(std::string_view record, int field) const;

  // Why memo field `field` of `record` cannot be read whole: its pointer is
  // not a number or leads past the end of the memo file, its text has no
  // end mark, or it runs past kMaxMemoLength. "" for a sound memo and for
  // fields that are not memos.
  std::string MemoDamage(std::string_view record, int field) const;

  // Replaces field `field` of `record` (the buffer only; WriteRecord() or
  // AppendRecord() stores it). A memo text is written to new blocks of the
  // .DBT at once and its block number put in the buffer; an unchanged memo
  // writes nothing. Returns false with the buffer unchanged when the value's
  // type does not suit the field, a number does not fit the width (nothing
  // is ever stored as asterisks), or a memo text holds Ctrl-Z. Throws
  // RuntimeFault as AppendRecord() does when a memo cannot be written, and
  // RuntimeFault(kData) for a memo field whose old text is damaged
  // (MemoDamage()).
  bool SetField(std::string* record, int field, const Value& value);

  // --- locks ---------------------------------------------------------------

  // LOCK(): tries once to lock record `recno` for this open. Always true in
  // exclusive use; false when another open holds it or there is no such
  // record. Locks held by this open stay held until unlocked.
  bool LockRecord(uint32_t recno);
  void UnlockRecord(uint32_t recno);
  // Whether this open may write record `recno`: exclusive use, or the
  // record's lock or the table lock held by this open.
  bool HoldsLock(uint32_t recno) const {
    return options_.exclusive || table_locked_ || locked_records_.count(recno) != 0;
  }
  // Throws RuntimeFault(kOther) "NAME.DBF: record n is not locked" unless
  // HoldsLock(recno).
  void RequireLock(uint32_t recno) const;
  // FLOCK(): tries once to lock every record at once.
  bool LockTable();
  // UNLOCK: releases every record lock and the table lock of this open.
  void UnlockAll();

  // --- whole table ---------------------------------------------------------

  // Makes deferred writes durable: the records, the memo file, the header.
  void Flush();

  // PACK: removes every record marked deleted, keeping the order of the
  // others. With `compact_memo` the memo file is rewritten too, holding only
  // the texts of the remaining records (the space of changed and deleted
  // memos is given back). Needs exclusive use (RuntimeFault(kInUse)
  // otherwise) and a sound table. Throws RuntimeFault(kOther) when the new
  // files cannot be written; the table is then exactly as before and stays
  // open. Returns the number of records removed.
  uint32_t Pack(bool compact_memo);

  // Memo compaction without packing: rewrites the memo file with only the
  // texts the records point to, keeping every record (marked ones too) in
  // its place. The same safety and the same needs as Pack(); this is what a
  // copy to a temporary table, ZAP and APPEND FROM would do, without the
  // moment in between where the table is empty.
  void CompactMemo();

  // ZAP: removes every record (and every memo text). Exclusive use only;
  // failure leaves the table as it was, as for Pack().
  void Zap();

  // The open memo file, or nullptr when the table has no memo fields.
  DbtMemo* memo() const { return memo_.get(); }

 private:
  DbfTable(std::string path, FileDescriptor fd, Options options);

  void LoadHeader();
  // True when a whole record (starting with a deletion mark, blank or '*')
  // sits at the place of record `recno`.
  bool HoldsRecordAt(uint32_t recno) const;
  // True when the header's append flag is set on disk.
  bool AppendFlagSet() const;
  void OpenMemo();
  void CheckWritable() const;
  uint64_t FileSize() const;
  uint64_t RecordOffset(uint32_t recno) const {
    return header_.header_length + static_cast<uint64_t>(recno - 1) * header_.record_length;
  }
  // Appends of at least this many bytes are written from the caller's
  // buffer rather than copied next to their end mark.
  static constexpr size_t kAppendCopyLimit = 64 * 1024;
  // Appends whole records under the append protocol; locks the first for
  // the caller when `lock_new` (single appends in shared use).
  uint32_t Append(std::string_view records, bool lock_new);
  [[noreturn]] void WriteFailed(const std::string& what) const;
  // Writes a new version of the table aside - every record, the records not
  // marked deleted, or none - with a new memo file when `compact_memo`, and
  // swaps it in. Returns the records written.
  enum class Keep { kAll, kUnmarked, kNone };
  uint32_t Rewrite(Keep keep, bool compact_memo);

  std::string path_;
  std::string label_;
  FileDescriptor fd_;
  Options options_;
  std::unique_ptr<Clock> own_clock_;
  DbfHeader header_;
  uint32_t count_ = 0;
  uint64_t stamp_ = 0;
  bool read_only_ = false;
  bool date_written_ = false;
  bool table_locked_ = false;
  std::string damage_;
  std::set<uint32_t> locked_records_;
  std::unique_ptr<DbtMemo> memo_;
  std::string append_buffer_;  // a record and its end mark, reused by every append
  // After this open's own append in exclusive use, where nobody else writes:
  // the file's length and header bytes 0 to 23 as that append left them, so
  // the next append reads nothing back. Forgotten by every other write.
  bool tail_known_ = false;
  uint64_t tail_size_ = 0;
  char tail_head_[TableStamp::kPrefixBytes] = {};
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_DBF_TABLE_H_
