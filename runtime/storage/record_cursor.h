// The record pointer of a work area (runtime/storage/work_area.h): where it
// is, with the end-of-file and beginning-of-file flags and FOUND(), and
// every movement - SKIP, GO, SEEK, LOCATE, CONTINUE, COUNT and the scans
// callers drive themselves - with the filter that hides records from them.
//
// Position: RECNO() is 1 .. LASTREC() on a record, LASTREC() + 1 at end of
// file, where every field reads blank. BOF() is set by a move back past the
// first visible record (which then is current). A record is visible unless
// SET DELETED is on and it is marked, or the filter is false for it; every
// movement (SKIP, GO TOP/BOTTOM, SEEK, LOCATE, CONTINUE) passes over records
// that are not visible; GOTO n goes to record n whatever it holds. The
// order is the controlling index of the area's IndexSet, or record order.
//
// Shared use: each move or seek first re-reads the table's record count and
// reloads the index files that other users changed, so it sees their
// records and entries - unless it is part of a ReadRun, which does that once
// for a whole run of moves (a page of a list), or the index read lock has
// been held since the last check as a lease (runtime/storage/index/
// read_leases.h), when nobody can have changed anything. Records that moves
// read are kept while the table's record count and change stamp
// (runtime/storage/dbf/change_stamp.h) stay as they were, so a move back to
// a record read before reads nothing; SKIP 0 always reads the record from
// the table.
#ifndef HALDOR_RUNTIME_STORAGE_RECORD_CURSOR_H_
#define HALDOR_RUNTIME_STORAGE_RECORD_CURSOR_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"
#include "runtime/storage/dbf/change_stamp.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/index/index_lock.h"
#include "runtime/storage/index_set.h"
#include "runtime/storage/kept_records.h"

namespace hal {

class Expression;
class Runtime;
class WorkAreas;

class RecordCursor {
 public:
  // For its lifetime, the moves and reads of the cursor are one run of
  // reads: the index read lock is taken once and the record count, change
  // stamp and index files checked once for other users' changes (at the
  // start), so each record the run reads is read at most once. Changes made
  // through the area within the run are seen at once. Runs nest. Hold one
  // only across work that does not wait for the user: other users' changes
  // wait for its end.
  class ReadRun {
   public:
    explicit ReadRun(RecordCursor& cursor);
    ~ReadRun();
    ReadRun(const ReadRun&) = delete;
    ReadRun& operator=(const ReadRun&) = delete;

   private:
    RecordCursor& cursor_;
  };

  // For its lifetime, the area is current and its fields read from a given
  // record, with RECNO() its number: how keys, filters and conditions are
  // evaluated on a record that is not (yet) the current one. Defined in
  // runtime/storage/work_area_internal.h, for the parts of the area.
  class ScanScope;

  // Where Find() starts and how it ended.
  enum class FindFrom { kTop, kAfterCurrent };
  enum class FindResult { kFound, kNotFound, kStopped };

  // The pointer of area `number` of `areas`, moving in the order of
  // `indexes`, evaluating texts with `rt`; `alias` is the area's alias,
  // named in messages. No table until Attach().
  RecordCursor(Runtime& rt, WorkAreas& areas, int number, const std::string& alias, IndexSet& indexes);
  RecordCursor(const RecordCursor&) = delete;
  RecordCursor& operator=(const RecordCursor&) = delete;

  // --- movement --------------------------------------------------------------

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
  // GO TOP: the first visible record; end of file (and BOF()) when none.
  void GoTop();
  // GO BOTTOM: the last visible record; end of file when none.
  void GoBottom();
  // GOTO n: record n, visible or not; a number outside 1 .. LASTREC() goes
  // to the end-of-file position.
  void Goto(uint32_t recno);

  // Whether the current record would be reached by movement now: the
  // filter holds for it and SET DELETED does not hide it. False at end of
  // file or with nothing open.
  bool CurrentVisible();

  // EOF(): at the end-of-file position (also with nothing open).
  bool eof() const { return eof_; }
  // BOF(): a move went back past the first visible record.
  bool bof() const { return bof_; }
  // FOUND(): the result of the last SEEK, LOCATE or CONTINUE.
  bool found() const { return found_; }
  // RECNO(): the record the area is on; during a scan of this area (an index
  // build, COUNT, LOCATE, a filter test) the record being looked at.
  uint32_t recno() const { return scanning_ ? scan_recno_ : recno_; }
  // The record the pointer is on, also during a scan.
  uint32_t position() const { return recno_; }
  // LASTREC() / RECCOUNT(): records in the table, marked ones included, as
  // of the last movement, Refresh() or own append.
  uint32_t LastRec() const { return table_ ? table_->record_count() : 0; }
  // In shared use re-reads the table's record count (one read of its
  // header), so that records other users added count and can be reached.
  // The record pointer stays. Returns LastRec().
  uint32_t Refresh();
  // DELETED(): the mark of the record the area is on (or being looked at).
  bool deleted() const { return DbfTable::IsDeleted(view()); }

  // The record buffer fields are read from: the current record (blank at end
  // of file), or the record being scanned.
  std::string_view view() const { return scanning_ ? scan_record_ : std::string_view(record_); }

  // --- filter and searches ---------------------------------------------------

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
  // is a notice (AreaIndexes::TakeWriteNotice()): the index is built again
  // and the search made once more on the sound file.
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

  // --- for the other parts of the area ---------------------------------------

  // Serves `table`, just opened, with the pointer at end of file until the
  // first move.
  void Attach(DbfTable& table);
  // Forgets the table before it is closed: ends a run's lock, drops the
  // kept records, the filter and the LOCATE clauses; at end of file again.
  void Detach();

  // IndexSet::Prepare(), forgetting where the controlling index's cursor is
  // when it may have moved; within a ReadRun a read (not `all`) is checked
  // only once.
  void PrepareIndexes(bool all);
  // The table's blank record (every field blank, not marked); "" with no
  // table.
  const std::string& blank() const { return blank_; }
  // Whether `record`, numbered `recno`, is visible (SET DELETED, filter).
  bool Visible(std::string_view record, uint32_t recno);
  // Puts the pointer on record `recno` holding `record` (just added or
  // written), away from the index cursor.
  void LandOn(uint32_t recno, std::string_view record);
  // The current record is now `record`, as just written to the table.
  void TakeRewritten(std::string record);
  // The controlling index's cursor may no longer be on the current record
  // (the order or the index files changed).
  void LoseIndexPosition() { cursor_synced_ = false; }
  // The index files changed under this area's own write: a run checks them
  // again at its next read.
  void NoteIndexFilesChanged() { run_prepared_ = false; }

 private:
  using OpenIndex = IndexSet::OpenIndex;
  enum class Start { kTop, kCurrent, kAfterCurrent, kCursor };
  enum class Step { kNext, kStopHere, kStopEof };
  using Visitor = std::function<Step(uint32_t recno, std::string_view record, std::string_view key)>;

  void RequireTable(const char* command) const;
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
  // Forgets the kept records when the table's count or stamp moved since
  // they were kept.
  void ForgetKeptIfTableChanged();

  Runtime& rt_;
  WorkAreas& areas_;
  const int number_;
  const std::string& alias_;
  IndexSet& indexes_;
  DbfTable* table_ = nullptr;  // the area's open table; nullptr when none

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

  int run_depth_ = 0;                           // ReadRuns alive
  std::unique_ptr<IndexLock::Guard> run_lock_;  // the read lock of the outermost run
  bool run_prepared_ = false;                   // the indexes were checked in this run
  KeptRecords kept_records_;                    // records moves read ...
  TableStamp kept_stamp_;                       // ... while the table was at this stamp

  std::string scratch_;  // a record read during movement
  std::string batch_;    // records read in one go during scans
  std::string key_;      // the current record's key in the controlling index
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_RECORD_CURSOR_H_
