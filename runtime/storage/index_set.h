// The open indexes of a work area's table (runtime/storage/work_area.h) and
// how they are kept: opened and checked against the table, built, rebuilt,
// reloaded when other users changed them, and kept in step with every
// change to the table's records. At most one is controlling (the order
// movement follows); order 0 is record order.
//
// Indexes are kept current on every change: an append files the new
// record's keys, a field change moves the record's entries when its keys
// change (the old key is computed from the record as it is on disk before
// the change), PACK and ZAP rebuild every open index. The ordering of
// writes makes a kill at any moment harmless: an index file is marked "not
// clean" before the table record changes and clean again once it agrees,
// and an index that is not clean, or that counts a different number of
// entries than the table has records, is rebuilt from its key text when it
// is opened.
//
// Shared use: the index files are guarded by the IndexLock protocol
// (runtime/storage/index/index_lock.h); the set holds the table's lock and
// its callers take it around each operation. Prepare() re-reads the table's
// record count and reloads the index files that other users changed.
#ifndef HALDOR_RUNTIME_STORAGE_INDEX_SET_H_
#define HALDOR_RUNTIME_STORAGE_INDEX_SET_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/lang/value.h"
#include "runtime/storage/dbf/change_stamp.h"
#include "runtime/storage/index/index_file.h"
#include "runtime/storage/index/index_lock.h"
#include "runtime/storage/index/index_options.h"

namespace hal {

class DbfTable;
class Expression;
class Runtime;
class RuntimeFault;

class IndexSet {
 public:
  // An open index: its file and its compiled key.
  struct OpenIndex {
    std::string path;
    std::unique_ptr<IndexFile> file;
    std::shared_ptr<Expression> key;
    bool folds_case = false;  // the key text is UPPER() terms joined by "+"
  };

  // Evaluates a key on `record`, numbered `recno`, as the work area's own
  // record: its fields and RECNO() read from it. The reference stays valid
  // until the next evaluation of that key.
  using RecordEvaluator = std::function<const Value&(Expression& key, std::string_view record, uint32_t recno)>;

  // The default extension of index files, INDEXEXT().
  static constexpr const char* kExtension = ".ntx";

  // An index file to open or build, with the key text the caller knows it
  // must have: the program knows the keys of its own indexes. Without one
  // (""), the key stored in the file is used, once it is found to call only
  // functions a key may call (Expression::ImpureCall).
  struct IndexRequest {
    std::string file;
    std::string expected_key;
  };

  // A set with no table, evaluating keys with `evaluate`. Texts are
  // compiled with `rt`; callers select the area first.
  IndexSet(Runtime& rt, RecordEvaluator evaluate);
  ~IndexSet();
  IndexSet(const IndexSet&) = delete;
  IndexSet& operator=(const IndexSet&) = delete;

  // --- the table -------------------------------------------------------------

  // Serves `table`, just opened, with no index open; the indexes opened or
  // built use `options`. Throws RuntimeFault(kOpenFailed) when the table's
  // index lock cannot be had; the set is then as it was.
  void Attach(DbfTable& table, const IndexOptions& options);
  // Closes every open index (each one, even after a failure) and returns
  // the first failure's description; "" when none.
  std::string CloseAll();
  // Lets go of the table and its index lock, once the table is closed.
  void Detach();

  // --- opening and building --------------------------------------------------

  // SET INDEX TO: closes the open indexes and opens `files` (".ntx" added
  // when a name has no extension); the first becomes controlling; an empty
  // list leaves record order. Each index is examined first (Examine()) and
  // rebuilt from its key when it is not fit to use. Throws RuntimeFault:
  // kOpenFailed for a missing file, kData when an index must be rebuilt
  // and its key is not known (the header is unreadable and no key was
  // expected), or its stored key is refused; no index is open then.
  void Open(const std::vector<IndexRequest>& files);
  void Open(const std::vector<std::string>& files);

  // Looks at `request` as Open() would, building nothing: "" when the file
  // can be used as it is, else why it must be built: it is missing, its
  // header or a page is damaged, it is of an older format, it was left in
  // the middle of an update, it holds another key than the one expected,
  // its keys are in another collation, or the table changed since the index
  // last agreed with it (its size, time or record count differ from what
  // the index recorded, or the entry count or the two ends disagree).
  // Throws RuntimeFault(kData) when it is unfit and cannot be rebuilt for
  // want of a key, or its stored key is refused; the message names the file.
  std::string Examine(const IndexRequest& request);

  // Builds `builds` (each file on its expected key) from one pass over the
  // table under the write lock, replacing the files, and closes them again;
  // the open indexes stay as they were. `writing(i)` is called before
  // build i's file is written (nullptr: nothing).
  void BuildSeveral(const std::vector<IndexRequest>& builds, const std::function<void(size_t)>& writing);

  // INDEX ON: builds the index of `key_text` over every record (with SET
  // UNIQUE only the first record of each key), replaces `file` with it and
  // makes it the only, controlling index. Throws RuntimeFault for a key text
  // that does not compile or evaluates to a type no index holds; an
  // existing file and the open indexes are then left as they were.
  void Build(const std::string& key_text, const std::string& file);

  // REINDEX: rebuilds every open index from its key text under the write
  // lock.
  void Reindex();
  // Flushes and rebuilds every open index; for PACK and ZAP, which have the
  // table for exclusive use.
  void RebuildAll();
  // Writes out what the open indexes hold in memory and marks them clean.
  void Flush();

  // --- order -----------------------------------------------------------------

  // SET ORDER TO n: 0 is record order, 1.. the open indexes in the order
  // they were given. Throws RuntimeFault(kBadArgument) for a number outside
  // 0 .. count().
  void SetOrder(int order);
  // INDEXORD(): 0 in record order.
  int order() const { return order_; }
  int count() const { return static_cast<int>(indexes_.size()); }
  // INDEXKEY(n): the key text of index n exactly as it was built, the
  // controlling index for 0; "" when there is none.
  std::string KeyText(int n) const;
  // The path of index n (1-based) as opened; "" when there is none.
  std::string Path(int n) const;
  // The controlling index; nullptr in record order.
  OpenIndex* controlling() const { return order_ == 0 ? nullptr : indexes_[static_cast<size_t>(order_ - 1)].get(); }
  // The table's index lock; only while a table is attached.
  IndexLock& lock() { return *lock_; }

  // --- reading ---------------------------------------------------------------

  // Before reading under the lock in shared use: re-reads the table's
  // record count and reloads the controlling index (`all`: every index)
  // when another user changed it; an index another user left in the middle
  // of an update is rebuilt from its key text. Returns true when the
  // controlling index's cursor may have moved. Nothing in exclusive use.
  // For reading (not `all`) the controlling index is not checked again
  // while the table's record count and change stamp are as at its last
  // check: every change of an index entry comes with a change of the table.
  // Before a change (`all`) every index is always checked.
  bool Prepare(bool all);
  // After `fault` (kData) ended a read: when it names an open index file
  // (a page that fails its checksum or its checks, an entry for a record
  // the table lacks), builds that index again from its key under the write
  // lock, keeps a notice for the user and returns true, so
  // the read can be made again on the sound file; false when the fault
  // concerns no open index. The notice (TakeNotice()) names the file.
  bool RepairDamaged(const RuntimeFault& fault);

  // The key `index` holds for `record`, numbered `recno`.
  void ComputeKey(const OpenIndex& index, std::string_view record, uint32_t recno, std::string* out);

  // --- changes (under the write lock, after Prepare(true)) -------------------

  // Moves the entries of record `recno` whose keys differ between `old` and
  // `now` around `write`, which writes the record: the old entries go out
  // first (marking the files not clean), then `write`, then the new
  // entries go in and the files are flushed clean. When `write` throws,
  // the old entries are put back and the fault passes on.
  void Rewrite(uint32_t recno, std::string_view old, std::string_view now, const std::function<void()>& write);

  // Files `record` in every index under the number the table will give it
  // and runs `append`, which adds it to the table and returns its number (0
  // when it could not). The entries are taken out again when that is 0 or
  // `append` throws (the fault passes on), and filed under the real number
  // when someone appended without the index lock; then the files are
  // flushed. Returns what `append` returned.
  uint32_t Append(std::string_view record, const std::function<uint32_t()>& append);

  // When the record was written but an index could not take its entries
  // afterwards (Rewrite(), Append()): the message saying so, that the
  // record is saved and the index is rebuilt when next opened (the index
  // stays marked not clean on disk); or an index found damaged during a
  // read and built again (RepairDamaged()). Taking it clears it.
  std::string TakeNotice() { return std::exchange(notice_, std::string()); }

  // Files records `first` .. `last`, already in the table, in every index
  // and flushes the files. A kill half-way leaves the entry count short of
  // the record count, which the next open notices.
  void AddRecords(uint32_t first, uint32_t last);

  // After a change to the table that moved no entry (a memo compaction):
  // records the table's figures in every open index, so that the next open
  // knows the indexes still agree with it.
  void NoteTableWritten();

 private:
  // What Diagnose() found: the index ready to open or to build.
  struct Findings {
    std::unique_ptr<OpenIndex> index;  // path, key and, when readable, the file
    IndexDefinition definition;        // what to build it on
    std::string problem;               // "" when fit to use as it is
  };

  std::string FileName(const std::string& file) const;
  Findings Diagnose(const IndexRequest& request);
  std::unique_ptr<OpenIndex> OpenChecked(const IndexRequest& request);
  IndexDefinition DefinitionFor(const std::string& key_text, Expression& key, bool unique);
  bool Agrees(const OpenIndex& index);
  TableFigures CurrentFigures() const;
  void RecordFigures();
  void BuildInto(const std::vector<OpenIndex*>& targets, const std::vector<IndexDefinition>& definitions,
                 const std::function<void(size_t)>& writing = nullptr);
  void ComputeKey(Expression& key, KeyType type, size_t length, std::string_view record, uint32_t recno,
                  std::string* out);
  // Runs `file_entries` (the entries of a record already written go in and
  // are flushed); a failure becomes the notice instead of a fault.
  void FileAfterWrite(uint32_t recno, const std::function<void()>& file_entries);

  Runtime& rt_;
  RecordEvaluator evaluate_;
  DbfTable* table_ = nullptr;
  IndexOptions options_;
  std::unique_ptr<IndexLock> lock_;
  std::vector<std::unique_ptr<OpenIndex>> indexes_;
  int order_ = 0;
  std::string notice_;
  // The table as it was when the controlling index (of order
  // read_checked_order_) was last checked for reading.
  std::optional<TableStamp> read_checked_;
  int read_checked_order_ = 0;
  // The lock's generation at that check (IndexLock::generation()).
  uint64_t read_checked_generation_ = 0;

  std::string scratch_;  // a record read to check an index
  std::string batch_;    // records read in one go during builds
  std::string key_;      // a key being computed
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_INDEX_SET_H_
