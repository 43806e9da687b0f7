// The change path of a work area (runtime/storage/work_area.h): appends,
// field changes and marks of its table's records, with the area's open
// indexes (its IndexSet) kept current under the index write lock, and the
// record locks that shared use needs before a record may be changed.
#ifndef HALDOR_RUNTIME_STORAGE_RECORD_CHANGES_H_
#define HALDOR_RUNTIME_STORAGE_RECORD_CHANGES_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

class DbfTable;
class IndexSet;
class RecordCursor;
class WorkAreas;

// A field given by name with the value to store in it.
struct FieldValue {
  std::string name;
  Value value;
};

class RecordChanges {
 public:
  // The changes made through area `number` of `areas`: to the table `table`
  // holds (none while it is empty), with its indexes `indexes`, on the
  // record `cursor` is on.
  RecordChanges(WorkAreas& areas, int number, const std::unique_ptr<DbfTable>& table, IndexSet& indexes,
                RecordCursor& cursor)
      : areas_(areas), number_(number), table_(table), indexes_(indexes), cursor_(cursor) {}
  RecordChanges(const RecordChanges&) = delete;
  RecordChanges& operator=(const RecordChanges&) = delete;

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

  // DELETE: sets the mark of the current record; nothing at end of file.
  void Delete();
  // RECALL: clears the mark of the current record; nothing at end of file.
  void Recall();

  // LOCK(): tries once to lock the current record; true in exclusive use.
  bool Lock();
  // UNLOCK: releases every lock this area holds on its table.
  void Unlock();
  // Releases the lock of record `recno` only (kept when the whole table is
  // locked).
  void UnlockRecord(uint32_t recno);
  // Whether the current record may be changed here now: exclusive use, or
  // its lock (or the table lock) held by this area. False at end of file.
  bool HoldsLock() const;

 private:
  // Changes the current record with `change` (false: leave it) and writes
  // it, the index entries moving around the write.
  bool Rewrite(const std::function<bool(std::string* record)>& change);
  // Adds `record`, filed in the indexes around the table's append.
  bool Append(std::string_view record);
  std::vector<std::pair<int, const Value*>> ResolveValues(const std::vector<FieldValue>& values) const;

  WorkAreas& areas_;
  const int number_;
  const std::unique_ptr<DbfTable>& table_;  // the area's open table
  IndexSet& indexes_;
  RecordCursor& cursor_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_RECORD_CHANGES_H_
