// RecordChanges: appends, field changes and marks, with the open indexes
// kept current, and record locks.
#include "runtime/storage/record_changes.h"

#include <algorithm>

#include "runtime/core/fault.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/index_set.h"
#include "runtime/storage/record_cursor.h"
#include "runtime/storage/work_area_internal.h"
#include "runtime/storage/work_areas.h"

namespace hal {

std::vector<std::pair<int, const Value*>> RecordChanges::ResolveValues(const std::vector<FieldValue>& values) const {
  std::vector<std::pair<int, const Value*>> out;
  out.reserve(values.size());
  for (const FieldValue& fv : values) {
    int field = table_->FieldIndex(fv.name);
    if (field < 0) {
      throw RuntimeFault(FaultKind::kUndefined, table_->label() + " has no field " + fv.name);
    }
    out.emplace_back(field, &fv.value);
  }
  return out;
}

// The index entries move around the write of the record (IndexSet::Rewrite).
bool RecordChanges::Rewrite(const std::function<bool(std::string* record)>& change) {
  if (!table_ || cursor_.eof()) return false;
  const uint32_t recno = cursor_.position();
  // Refused before anything is written, a new memo text included.
  table_->RequireLock(recno);
  WorkAreas::ScopedSelect select(areas_, number_);
  IndexLock::Guard write(indexes_.lock(), LockMode::kExclusive);
  cursor_.PrepareIndexes(true);
  std::string old;
  table_->ReadRecord(recno, &old);
  std::string now = old;
  if (!change(&now)) return false;
  indexes_.Rewrite(recno, old, now, [&] { table_->WriteRecord(recno, now); });
  cursor_.TakeRewritten(std::move(now));
  return true;
}

bool RecordChanges::ReplaceFields(const std::vector<FieldValue>& values) {
  if (!table_) return false;
  auto resolved = ResolveValues(values);
  return Rewrite([&](std::string* record) {
    for (const auto& [field, value] : resolved) {
      if (!table_->SetField(record, field, *value)) return false;
    }
    return true;
  });
}

bool RecordChanges::Replace(std::string_view field, const Value& value) {
  return ReplaceFields({FieldValue{std::string(field), value}});
}

bool RecordChanges::ReplaceField(int field, const Value& value) {
  if (!table_ || field < 0 || field >= table_->field_count()) return false;
  return Rewrite([&](std::string* record) { return table_->SetField(record, field, value); });
}

void RecordChanges::Delete() {
  Rewrite([](std::string* record) {
    DbfTable::SetDeleted(record, true);
    return true;
  });
}

void RecordChanges::Recall() {
  Rewrite([](std::string* record) {
    DbfTable::SetDeleted(record, false);
    return true;
  });
}

// The new record is filed in the indexes around the table's append
// (IndexSet::Append).
bool RecordChanges::Append(std::string_view record) {
  RequireTable(table_.get(), "APPEND", number_);
  areas_.set_neterr(false);
  WorkAreas::ScopedSelect select(areas_, number_);
  try {
    IndexLock::Guard write(indexes_.lock(), LockMode::kExclusive);
    cursor_.PrepareIndexes(true);
    const uint32_t recno = indexes_.Append(record, [&] {
      // The new record is the one this user now holds; locks of earlier
      // appends would otherwise pile up and shut every other user out of
      // every record added in this session.
      table_->UnlockAll();
      return table_->AppendRecord(record);
    });
    if (recno == 0) {
      areas_.set_neterr(true);
      return false;
    }
    cursor_.LandOn(recno, record);
    cursor_.NoteIndexFilesChanged();
    return true;
  } catch (const RuntimeFault& fault) {
    if (fault.kind() != FaultKind::kInUse) throw;
    areas_.set_neterr(true);
    return false;
  }
}

bool RecordChanges::AppendBlank() { return Append(cursor_.blank()); }

bool RecordChanges::AppendRecordWith(const std::vector<FieldValue>& values) {
  RequireTable(table_.get(), "APPEND", number_);
  std::string record = cursor_.blank();
  for (const auto& [field, value] : ResolveValues(values)) {
    if (!table_->SetField(&record, field, *value)) {
      throw RuntimeFault(FaultKind::kBadArgument,
                         "The value for " + table_->fields()[static_cast<size_t>(field)].name + " does not fit it");
    }
  }
  return Append(record);
}

bool RecordChanges::Lock() {
  if (!table_ || cursor_.eof()) return false;
  return table_->LockRecord(cursor_.position());
}

void RecordChanges::Unlock() {
  if (table_) table_->UnlockAll();
}

void RecordChanges::UnlockRecord(uint32_t recno) {
  if (table_) table_->UnlockRecord(recno);
}

bool RecordChanges::HoldsLock() const { return table_ && !cursor_.eof() && table_->HoldsLock(cursor_.position()); }

}  // namespace hal
