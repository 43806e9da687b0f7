// One work area: at most one open table under an alias, its record pointer
// with the end-of-file and beginning-of-file flags, its open indexes (one
// of them controlling, or none: record order), a filter and the clauses of
// the last LOCATE. Every dBase-style table command acts on one of these;
// WorkAreas (runtime/storage/work_areas.h) numbers them and knows which is
// current.
//
// Position: RECNO() is 1 .. LASTREC() on a record, LASTREC() + 1 at end of
// file, where every field reads blank. BOF() is set by a move back past the
// first visible record (which then is current). A record is visible unless
// SET DELETED is on and it is marked, or the filter is false for it; every
// movement (SKIP, GO TOP/BOTTOM, SEEK, LOCATE, CONTINUE) passes over records
// that are not visible; GOTO n goes to record n whatever it holds.
//
// The open indexes are an IndexSet (runtime/storage/index_set.h), which
// checks them when they are opened, rebuilds them, and keeps them current on
// every change made through this class.
//
// Shared use: the table's locks are DbfTable's; the index files are guarded
// by the IndexLock protocol (runtime/storage/index/index_lock.h). Each move
// or seek first re-reads the table's record count and reloads the index
// files that other users changed, so it sees their records and entries -
// unless it is part of a ReadRun, which does that once for a whole run of
// moves (a page of a list), or the index read lock has been held since the
// last check as a lease (runtime/storage/index/read_leases.h), when nobody
// can have changed anything. Records that moves read are kept while the
// table's record count and change stamp (runtime/storage/dbf/change_stamp.h)
// stay as they were, so a move back to a record read before reads nothing;
// SKIP 0 always reads the record from the table.
#ifndef HALDOR_RUNTIME_STORAGE_WORK_AREA_H_
#define HALDOR_RUNTIME_STORAGE_WORK_AREA_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/value.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/dbf/table_copy.h"
#include "runtime/storage/index/index_options.h"
#include "runtime/storage/index_set.h"
#include "runtime/storage/kept_records.h"

namespace hal {

class Expression;
class Runtime;
class WorkAreas;

// A field given by name with the value to store in it.
struct FieldValue {
  std::string name;
  Value value;
};

class WorkArea {
 public:
  // How USE opens a table.
  struct UseOptions {
    std::string alias;       // "": the file name without its extension
    bool exclusive = false;  // USE ... EXCLUSIVE
    bool read_only = false;
    DbfTable::SyncMode sync = DbfTable::SyncMode::kEveryWrite;
    std::shared_ptr<FileIo> io;  // nullptr: the operating system's calls
    IndexOptions index_options;  // for the indexes opened or built in this area
  };

  // The default extension of index files, INDEXEXT().
  static constexpr const char* kIndexExtension = IndexSet::kExtension;

  // Area `number` (from 1) of `areas`, evaluating texts with `rt`.
  WorkArea(Runtime& rt, WorkAreas& areas, int number);
  // Closes the table and its indexes.
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  int number() const { return number_; }
  // USED(): a table is open here.
  bool used() const { return table_ != nullptr; }
  // ALIAS(): upper case; "" when nothing is open.
  const std::string& alias() const { return alias_; }
  // The open table's path as it was opened; "" when nothing is open.
  std::string path() const { return table_ ? table_->path() : std::string(); }
  // The table is open for exclusive use (USE ... EXCLUSIVE).
  bool exclusive() const { return table_ && table_->exclusive(); }
  // Writes are refused: opened read-only, or damaged.
  bool read_only() const { return table_ && table_->read_only(); }
  // Why the open table is open for reading only because of damage; "" when
  // it is sound or nothing is open (DbfTable::damage()).
  std::string damage() const { return table_ ? table_->damage() : std::string(); }

  // --- opening and closing ---------------------------------------------------

  // USE file: closes what is open here, then opens `file` (".dbf" added when
  // it has no extension, found without regard to case) and goes to its
  // first record. Returns false, with the area left closed and NETERR() set,
  // when another user holds the table against this open (exclusive use on
  // either side). Throws RuntimeFault for every other failure (kOpenFailed,
  // kData, kBadArgument for an alias that another area uses) - the caller's
  // retry dialog.
  bool Use(const std::string& file, const UseOptions& options);
  bool Use(const std::string& file) { return Use(file, UseOptions{}); }

  // USE with no file: closes the table, its indexes, filter and locks.
  // Throws RuntimeFault(kOther) when the table's last flush fails (closed
  // anyway). An index that cannot be flushed is left marked not clean, to
  // be rebuilt when next opened, without a fault.
  void Close();

  // --- indexes ---------------------------------------------------------------

  // SET INDEX TO f1, f2, ...: closes the open indexes and opens these
  // (".ntx" added when a name has no extension); the first becomes
  // controlling; an empty list leaves record order. Each index is examined
  // first (IndexSet::Examine) and rebuilt from its stored key text when it
  // is not fit to use. Throws RuntimeFault: kOpenFailed for a missing file,
  // kData when an index must be rebuilt and its key cannot be read, or its
  // key is refused (IndexSet::Open). Goes to the first record in the new
  // order.
  void SetIndex(const std::vector<std::string>& files);
  // The same with the key each file must have (IndexSet::IndexRequest): a
  // file holding another key, or whose header is unreadable, is rebuilt on
  // the expected one.
  void SetIndexWithKeys(const std::vector<IndexSet::IndexRequest>& files);

  // Whether index `request` can be opened as it is: "" when it can, else
  // why it must be built first (IndexSet::Examine). Throws as
  // IndexSet::Examine().
  std::string IndexProblem(const IndexSet::IndexRequest& request);

  // Builds the index files `builds` on their expected keys in one pass over
  // the table (IndexSet::BuildSeveral), calling `writing(i)` before build
  // i's file is written. The open indexes and the record pointer stay as
  // they were.
  void BuildIndexes(const std::vector<IndexSet::IndexRequest>& builds, const std::function<void(size_t)>& writing);

  // INDEX ON key TO file: builds the index of `key_text` over every record
  // (with SET UNIQUE only the first record of each key), replaces `file`
  // with it, opens it as the only, controlling index, and goes to the first
  // record. The key text is kept exactly as given (INDEXKEY()). Throws
  // RuntimeFault for a key text that does not compile or evaluates to a
  // type no index holds; an existing file is then left as it was.
  void IndexOn(const std::string& key_text, const std::string& file);

  // REINDEX: rebuilds every open index from its key text.
  void Reindex();

  // SET ORDER TO n: 0 is record order, 1.. the open indexes in the order
  // they were given. Throws RuntimeFault(kBadArgument) for a number outside
  // 0 .. index_count(). The record pointer stays where it is.
  void SetOrder(int order);
  // INDEXORD(): 0 in record order.
  int order() const { return indexes_.order(); }
  int index_count() const { return indexes_.count(); }
  // INDEXKEY(n): the key text of index n exactly as it was built, the
  // controlling index for 0; "" when there is none.
  std::string IndexKey(int n) const { return indexes_.KeyText(n); }
  // The path of index n (1-based) as opened.
  std::string IndexPath(int n) const { return indexes_.Path(n); }

  // --- movement --------------------------------------------------------------

  // For its lifetime, the moves and reads of the area are one run of
  // reads: the index read lock is taken once and the record count, change
  // stamp and index files checked once for other users' changes (at the
  // start), so each record the run reads is read at most once. Changes made
  // through the area within the run are seen at once. Runs nest. Hold one
  // only across work that does not wait for the user: other users' changes
  // wait for its end.
  class ReadRun {
   public:
    explicit ReadRun(WorkArea& area);
    ~ReadRun();
    ReadRun(const ReadRun&) = delete;
    ReadRun& operator=(const ReadRun&) = delete;

   private:
    WorkArea& area_;
  };

  // SEEK value in the controlling index: the first visible record whose key
  // begins with the value (character keys; the whole key under SET EXACT,
  // and always for numbers and dates). FOUND() tells the result; on failure
  // the pointer goes to end of file, or under SET SOFTSEEK to the next
  // visible record with a higher key. Seeking "" finds the first record.
  // When the key text is UPPER() terms joined by "+" (the contact keys),
  // its keys hold no lower-case letters, and the value is upper-cased first:
  // a name typed in lower case finds the record.
  // Throws RuntimeFault: kOther without a controlling index, kTypeMismatch
  // for a value of another type than the keys.
  bool Seek(const Value& value);

  // SKIP n: moves n visible records forward (negative: back) in the current
  // order. Past the last record: end of file. Before the first: the first
  // visible record with BOF() set.
  void Skip(int64_t n = 1);
  void GoTop();
  void GoBottom();
  // GOTO n: record n, visible or not; a number outside 1 .. LASTREC() goes
  // to the end-of-file position.
  void Goto(uint32_t recno);

  // Whether the current record would be reached by movement now: the
  // filter holds for it and SET DELETED does not hide it. False at end of
  // file or with nothing open.
  bool CurrentVisible();

  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool found() const { return found_; }
  // RECNO(): the record the area is on; during a scan of this area (an index
  // build, COUNT, LOCATE, a filter test) the record being looked at.
  uint32_t recno() const { return scanning_ ? scan_recno_ : recno_; }
  // LASTREC() / RECCOUNT(): records in the table, marked ones included, as
  // of the last movement, Refresh() or own append.
  uint32_t LastRec() const { return table_ ? table_->record_count() : 0; }
  // In shared use re-reads the table's record count (one read of its
  // header), so that records other users added count and can be reached.
  // The record pointer stays. Returns LastRec().
  uint32_t Refresh();
  // DELETED(): the mark of the record the area is on (or being looked at).
  bool deleted() const { return DbfTable::IsDeleted(view()); }

  // SET FILTER TO text: compiles `text` once; it is evaluated for each
  // record a movement considers, reading memvars at each evaluation. ""
  // clears the filter. Throws RuntimeFault(kSyntax) for a text that does not
  // parse (the old filter then stays). Does not move the pointer.
  void SetFilter(std::string_view text);

  // LOCATE FOR cond [WHILE cond2]: without WHILE searches from the first
  // record, with it from the current one, stopping (FOUND() false, on that
  // record) where cond2 is false. Returns FOUND(). Both texts are compiled
  // once and kept for CONTINUE. Throws RuntimeFault for a text that does not
  // compile or a condition that is not logical.
  bool Locate(std::string_view for_text, std::string_view while_text = "");
  // CONTINUE: resumes the last LOCATE after the current record. Throws
  // RuntimeFault(kOther) when no LOCATE was done in this area.
  bool Continue();

  // Where Find() starts and how it ended.
  enum class FindFrom { kTop, kAfterCurrent };
  enum class FindResult { kFound, kNotFound, kStopped };

  // The first visible record in the current order - from the first, or
  // after the current record - for which `matches` is true; the area goes
  // to it. `matches` is called with the area's fields (and RECNO()) reading
  // the record looked at, in whatever order the records are read: the
  // first records in the current order are tried one by one, then the rest
  // of the table is read in large batches in record order and the matches
  // placed in the current order through the controlling index alone. The
  // whole search holds the index read lock once. `stop`, when given, is
  // asked before each record tried one by one and before each batch; true
  // ends the search with kStopped. When nothing is found, or the search stopped,
  // the pointer stays where it was. An index page found damaged on the way
  // is a notice (TakeWriteNotice()): the index is built again and the search
  // made once more on the sound file.
  FindResult Find(FindFrom from, const std::function<bool()>& matches, const std::function<bool()>& stop = {});

  // Visits the visible records in the current order, from the current
  // record or, with `after_current`, from the one after it, until `stop`
  // returns true for one: the pointer is then on that record and the result
  // is true; past the last record the pointer is at end of file and the
  // result false. While `stop` runs, this area is current and RECNO(),
  // DELETED() and the fields read the record looked at; in record order the
  // records are read in batches. A fault thrown by `stop` leaves the pointer
  // where it was. The scan a caller drives itself (a count that shows its
  // progress, a search that Esc interrupts).
  bool ScanUntil(bool after_current, const std::function<bool()>& stop);

  // COUNT [FOR cond] [WHILE cond2]: the visible records from the first (or,
  // with WHILE, from the current one while cond2 holds) for which cond is
  // true ("" counts all). Leaves the pointer at end of file, or on the
  // record where cond2 became false.
  uint64_t Count(std::string_view for_text = "", std::string_view while_text = "");

  // --- fields ----------------------------------------------------------------

  // FCOUNT() and the structure; 0 / empty when nothing is open.
  int FieldCount() const { return table_ ? table_->field_count() : 0; }
  // The fields in table order (name, type, width, decimals).
  std::span<const DbfField> fields() const {
    return table_ ? std::span<const DbfField>(table_->fields()) : std::span<const DbfField>();
  }
  // FIELDNAME(n), 1-based; "" out of range.
  std::string FieldName(int n) const;
  // The 0-based position of a field (any case); -1 when there is none.
  int FieldIndex(std::string_view name) const { return table_ ? table_->FieldIndex(name) : -1; }

  // Reads field `field` (0-based) of the current record (or the record
  // being scanned); blank at end of file or when nothing is open. Memo
  // fields read as Value::Memo.
  void ReadField(int field, Value* out) const;
  // The field of that name (any case). Throws RuntimeFault(kUndefined) when
  // there is none.
  Value GetField(std::string_view name) const;
  // Why memo field `field` (0-based) of the current record cannot be read
  // whole (DbfTable::MemoDamage()); "" when it can, or it is no memo.
  std::string MemoDamage(int field) const { return table_ ? table_->MemoDamage(view(), field) : std::string(); }

  // What the last change or read wants the user told although it was made:
  // an index that could not be written (it is rebuilt when next opened), or
  // one found damaged and built again. "" when nothing; taking it clears it.
  std::string TakeWriteNotice() { return indexes_.TakeNotice(); }

  // --- changes ---------------------------------------------------------------

  // APPEND BLANK: adds a blank record, locked for the caller in shared use
  // (the area's earlier record locks are released), and goes to it. Returns false with nothing added and NETERR() set
  // when another user's append or index update held the table too long.
  bool AppendBlank();

  // Adds one record holding `values` (the other fields blank) in one write,
  // so a new record is never seen half filled, and goes to it; locked as
  // AppendBlank(). Returns false with NETERR() set as AppendBlank(). Throws
  // RuntimeFault(kBadArgument) naming the field when a name is not a field
  // or a value does not fit it (nothing is added then).
  bool AppendRecordWith(const std::vector<FieldValue>& values);

  // REPLACE field WITH value on the current record, written at once.
  // Returns false with nothing changed when the value does not suit the
  // field or there is no current record (end of file, nothing open). Throws
  // RuntimeFault(kUndefined) for a name that is not a field, and as
  // DbfTable::WriteRecord() does - in shared use RuntimeFault(kOther) when
  // this area does not hold the record's lock (Lock()), with nothing
  // written. The same holds for every change of an existing record below.
  bool Replace(std::string_view field, const Value& value);
  // The same by field position (0-based).
  bool ReplaceField(int field, const Value& value);
  // Several fields of the current record in one write; none is changed when
  // one does not fit (false) or does not exist (RuntimeFault(kUndefined)).
  bool ReplaceFields(const std::vector<FieldValue>& values);

  // DELETE / RECALL: sets / clears the mark of the current record; nothing
  // at end of file.
  void Delete();
  void Recall();

  // PACK: removes the marked records and rebuilds every open index, then
  // goes to the first record. Needs exclusive use: RuntimeFault(kInUse)
  // otherwise, with nothing removed. A failure while writing leaves the
  // table exactly as it was (RuntimeFault(kOther)).
  void Pack();
  // ZAP: removes every record; exclusive use and failures as Pack().
  void Zap();
  // Rewrites the memo file with only the texts the records point to, every
  // record (marked ones too) staying in its place, then goes to the first
  // record. Exclusive use and failures as Pack().
  void CompactMemo();

  // LOCK(): tries once to lock the current record; true in exclusive use.
  bool Lock();
  // UNLOCK: releases every lock this area holds on its table.
  void Unlock();
  // Releases the lock of record `recno` only (kept when the whole table is
  // locked).
  void UnlockRecord(uint32_t recno);
  // Whether the current record may be changed here now: exclusive use, or
  // its lock (or the table lock) held by this area. False at end of file.
  bool HoldsLock() const { return table_ && !eof_ && table_->HoldsLock(recno_); }

  // --- whole-table commands --------------------------------------------------

  // COPY STRUCTURE EXTENDED TO dest.
  void CopyStructureExtended(const std::string& dest);
  // CREATE dest FROM structure: creates the table `dest` from the structure
  // table `structure` and opens it in this area. Returns Use()'s result.
  bool CreateFrom(const std::string& dest, const std::string& structure);
  // COPY TO dest [FOR cond]: copies the visible records (all fields, memo
  // texts and marks included) for which `for_text` holds ("" for all) to a
  // new table. Returns the number copied. The pointer stays.
  uint32_t CopyTo(const std::string& dest, std::string_view for_text = "");
  // APPEND FROM source [FOR cond]: adds the records of `source` for which
  // `for_text`, evaluated on the source record, holds, and adds them to
  // every open index. Goes to the last record added (stays when none).
  AppendResult AppendFrom(const std::string& source, std::string_view for_text = "");

  // The record buffer fields are read from: the current record (blank at end
  // of file), or the record being scanned.
  std::string_view view() const { return scanning_ ? scan_record_ : std::string_view(record_); }

 private:
  using OpenIndex = IndexSet::OpenIndex;
  enum class Start { kTop, kCurrent, kAfterCurrent, kCursor };
  enum class Step { kNext, kStopHere, kStopEof };
  using Visitor = std::function<Step(uint32_t recno, std::string_view record, std::string_view key)>;
  class ScanScope;

  void RequireTable(const char* command) const;
  // IndexSet::Prepare(), forgetting the cursor when it may have moved.
  void PrepareIndexes(bool all);

  bool Visible(std::string_view record, uint32_t recno);
  void SetPosition(uint32_t recno, std::string_view record);
  void SetEof();
  bool SyncCursor(OpenIndex& index);
  void ScanForward(Start start, const Visitor& visit);
  // Runs `move`; when an index it reads turns out damaged, builds that
  // index again and runs `move` once more on the sound file.
  template <typename Move>
  auto RepairingIndexes(const Move& move) -> decltype(move());
  void SkipBack(int64_t n, bool from_bottom);
  // Find() in the order of `index`, controlling: `meets` tells whether a
  // record read is a match, `stopped` whether the user asked to stop.
  FindResult FindInIndexOrder(OpenIndex& index, FindFrom from,
                              const std::function<bool(uint32_t, std::string_view)>& meets,
                              const std::function<bool()>& stopped);
  bool DoLocate(Start start);

  // In shared use and outside a run, re-reads the table's record count.
  void RefreshTable();
  // Reads record `recno` for a move: from the records kept when it was read
  // before and the table's count and stamp have not moved since.
  void ReadForMove(uint32_t recno, std::string* record);
  // Keeps `record` as record `recno` for later moves.
  void KeepRecord(uint32_t recno, std::string_view record);

  bool Rewrite(const std::function<bool(std::string* record)>& change);
  bool Append(std::string_view record);
  std::vector<std::pair<int, const Value*>> ResolveValues(const std::vector<FieldValue>& values) const;

  Runtime& rt_;
  WorkAreas& areas_;
  int number_;
  std::unique_ptr<DbfTable> table_;
  std::string alias_;
  IndexSet indexes_;

  uint32_t recno_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  bool found_ = false;
  std::string record_;  // the current record; blank at end of file
  std::string blank_;
  bool cursor_synced_ = false;  // the controlling index's cursor is on the current record
  bool cursor_exact_ = false;   // ... on its very entry (else on the entry after it)

  bool scanning_ = false;
  std::string_view scan_record_;
  uint32_t scan_recno_ = 0;

  std::shared_ptr<Expression> filter_;
  std::shared_ptr<Expression> locate_for_;
  std::shared_ptr<Expression> locate_while_;

  int run_depth_ = 0;                                       // ReadRuns alive
  std::unique_ptr<IndexLock::Guard> run_lock_;              // the read lock of the outermost run
  bool run_prepared_ = false;                               // the indexes were checked in this run
  KeptRecords kept_records_;                                // records moves read ...
  TableStamp kept_stamp_;                                   // ... while the table was at this stamp

  std::string scratch_;  // a record read during movement
  std::string batch_;    // records read in one go during scans
  std::string key_;      // the current record's key in the controlling index
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_WORK_AREA_H_
