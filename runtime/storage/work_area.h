// One work area: at most one open table under an alias, and the parts that
// act on it. Every table command of the language acts on one of these;
// WorkAreas (runtime/storage/work_areas.h) numbers them and knows which is
// current.
//
// The area opens and closes its table; the rest is its parts, each reached
// through an accessor:
//   cursor()          the record pointer: movement, the filter, SEEK, LOCATE,
//                     COUNT and scans (runtime/storage/record_cursor.h);
//   record()          the structure and the fields of the current record
//                     (runtime/storage/record_fields.h);
//   changes()         appends, field changes, marks and record locks
//                     (runtime/storage/record_changes.h);
//   indexes()         SET INDEX, INDEX ON, REINDEX, SET ORDER over the open
//                     indexes, an IndexSet (runtime/storage/area_indexes.h);
//   table_commands()  PACK, ZAP and the whole-table copies
//                     (runtime/storage/table_commands.h).
// The few calls nearly every caller makes - where the pointer is, moving it,
// reading a field - are also here, passed straight on.
//
// Shared use: the table's locks are DbfTable's; the index files are guarded
// by the IndexLock protocol (runtime/storage/index/index_lock.h).
#ifndef HALDOR_RUNTIME_STORAGE_WORK_AREA_H_
#define HALDOR_RUNTIME_STORAGE_WORK_AREA_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"
#include "runtime/storage/area_indexes.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/index/index_options.h"
#include "runtime/storage/index_set.h"
#include "runtime/storage/record_changes.h"
#include "runtime/storage/record_cursor.h"
#include "runtime/storage/record_fields.h"
#include "runtime/storage/table_commands.h"

namespace hal {

class Runtime;
class WorkAreas;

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

  // The area's number, from 1 (SELECT()).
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

  // --- the parts ------------------------------------------------------------

  // The record pointer: movement, the filter, SEEK, LOCATE, COUNT, scans.
  RecordCursor& cursor() { return cursor_; }
  const RecordCursor& cursor() const { return cursor_; }
  // The structure and the fields of the current record.
  const RecordFields& record() const { return record_; }
  // Appends, field changes, marks and record locks.
  RecordChanges& changes() { return changes_; }
  // The index commands and what INDEXORD() and INDEXKEY() read.
  AreaIndexes& indexes() { return indexes_; }
  const AreaIndexes& indexes() const { return indexes_; }
  // PACK, ZAP, the memo compaction and the whole-table copies.
  TableCommands& table_commands() { return table_commands_; }

  // --- the calls nearly every caller makes -----------------------------------

  // GO TOP (RecordCursor::GoTop()).
  void GoTop() { cursor_.GoTop(); }
  // SKIP n (RecordCursor::Skip()).
  void Skip(int64_t n = 1) { cursor_.Skip(n); }
  // GOTO n (RecordCursor::Goto()).
  void Goto(uint32_t recno) { cursor_.Goto(recno); }
  // EOF() (RecordCursor::eof()).
  bool eof() const { return cursor_.eof(); }
  // RECNO() (RecordCursor::recno()).
  uint32_t recno() const { return cursor_.recno(); }
  // LASTREC() (RecordCursor::LastRec()).
  uint32_t LastRec() const { return cursor_.LastRec(); }
  // The field of that name (RecordFields::GetField()).
  Value GetField(std::string_view name) const { return record_.GetField(name); }

 private:
  friend class TableCommands;  // APPEND FROM reads the source area's table

  Runtime& rt_;
  WorkAreas& areas_;
  int number_;
  std::unique_ptr<DbfTable> table_;
  std::string alias_;
  IndexSet index_set_;
  RecordCursor cursor_;
  RecordFields record_;
  RecordChanges changes_;
  AreaIndexes indexes_;
  TableCommands table_commands_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_WORK_AREA_H_
