// WorkArea: changes to the table - appends, field changes, marks, PACK and
// ZAP - with the open indexes kept current, record locks, and the
// whole-table copy commands.
#include <algorithm>

#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_area_internal.h"
#include "runtime/storage/work_areas.h"

namespace hal {

std::vector<std::pair<int, const Value*>> WorkArea::ResolveValues(const std::vector<FieldValue>& values) const {
  std::vector<std::pair<int, const Value*>> out;
  out.reserve(values.size());
  for (const FieldValue& fv : values) {
    int field = FieldIndex(fv.name);
    if (field < 0) {
      throw RuntimeFault(FaultKind::kUndefined, table_->label() + " has no field " + fv.name);
    }
    out.emplace_back(field, &fv.value);
  }
  return out;
}

// The index entries move around the write of the record (IndexSet::Rewrite).
bool WorkArea::Rewrite(const std::function<bool(std::string* record)>& change) {
  if (!table_ || eof_) return false;
  // Refused before anything is written, a new memo text included.
  table_->RequireLock(recno_);
  WorkAreas::ScopedSelect select(areas_, number_);
  IndexLock::Guard write(indexes_.lock(), LockMode::kExclusive);
  PrepareIndexes(true);
  std::string old;
  table_->ReadRecord(recno_, &old);
  std::string now = old;
  if (!change(&now)) return false;
  indexes_.Rewrite(recno_, old, now, [&] { table_->WriteRecord(recno_, now); });
  kept_records_.Forget(recno_);  // the stamp moved on too; this says so even where it could not
  record_ = std::move(now);
  cursor_synced_ = false;
  return true;
}

bool WorkArea::ReplaceFields(const std::vector<FieldValue>& values) {
  if (!table_) return false;
  auto resolved = ResolveValues(values);
  return Rewrite([&](std::string* record) {
    for (const auto& [field, value] : resolved) {
      if (!table_->SetField(record, field, *value)) return false;
    }
    return true;
  });
}

bool WorkArea::Replace(std::string_view field, const Value& value) {
  return ReplaceFields({FieldValue{std::string(field), value}});
}

bool WorkArea::ReplaceField(int field, const Value& value) {
  if (!table_ || field < 0 || field >= table_->field_count()) return false;
  return Rewrite([&](std::string* record) { return table_->SetField(record, field, value); });
}

void WorkArea::Delete() {
  Rewrite([](std::string* record) {
    DbfTable::SetDeleted(record, true);
    return true;
  });
}

void WorkArea::Recall() {
  Rewrite([](std::string* record) {
    DbfTable::SetDeleted(record, false);
    return true;
  });
}

// The new record is filed in the indexes around the table's append
// (IndexSet::Append).
bool WorkArea::Append(std::string_view record) {
  RequireTable("APPEND");
  areas_.set_neterr(false);
  WorkAreas::ScopedSelect select(areas_, number_);
  try {
    IndexLock::Guard write(indexes_.lock(), LockMode::kExclusive);
    PrepareIndexes(true);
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
    SetPosition(recno, record);
    cursor_synced_ = false;
    run_prepared_ = false;  // the index files changed
    return true;
  } catch (const RuntimeFault& fault) {
    if (fault.kind() != FaultKind::kInUse) throw;
    areas_.set_neterr(true);
    return false;
  }
}

bool WorkArea::AppendBlank() { return Append(blank_); }

bool WorkArea::AppendRecordWith(const std::vector<FieldValue>& values) {
  RequireTable("APPEND");
  std::string record = blank_;
  for (const auto& [field, value] : ResolveValues(values)) {
    if (!table_->SetField(&record, field, *value)) {
      throw RuntimeFault(FaultKind::kBadArgument,
                         "The value for " + table_->fields()[static_cast<size_t>(field)].name + " does not fit it");
    }
  }
  return Append(record);
}

void WorkArea::Pack() {
  RequireTable("PACK");
  WorkAreas::ScopedSelect select(areas_, number_);
  indexes_.Flush();
  table_->Pack(false);  // refuses shared use; on failure the table is as it was
  indexes_.RebuildAll();
  cursor_synced_ = false;
  GoTop();
}

void WorkArea::Zap() {
  RequireTable("ZAP");
  WorkAreas::ScopedSelect select(areas_, number_);
  indexes_.Flush();
  table_->Zap();
  indexes_.RebuildAll();
  cursor_synced_ = false;
  GoTop();
}

void WorkArea::CompactMemo() {
  RequireTable("PACK");
  table_->CompactMemo();
  {
    WorkAreas::ScopedSelect select(areas_, number_);
    indexes_.NoteTableWritten();
  }
  GoTop();
}

bool WorkArea::Lock() {
  if (!table_ || eof_) return false;
  return table_->LockRecord(recno_);
}

void WorkArea::Unlock() {
  if (table_) table_->UnlockAll();
}

void WorkArea::UnlockRecord(uint32_t recno) {
  if (table_) table_->UnlockRecord(recno);
}

// --- whole-table commands ----------------------------------------------------

void WorkArea::CopyStructureExtended(const std::string& dest) {
  RequireTable("COPY STRUCTURE EXTENDED");
  hal::CopyStructureExtended(*table_, TableFileName(dest), DbfTable::Options{});
}

bool WorkArea::CreateFrom(const std::string& dest, const std::string& structure) {
  {
    DbfTable::Options o;
    o.read_only = true;
    auto source = DbfTable::Open(TableFileName(structure), o);
    CreateFromStructure(*source, TableFileName(dest), DbfTable::Options{});
  }
  return Use(dest);
}

uint32_t WorkArea::CopyTo(const std::string& dest, std::string_view for_text) {
  RequireTable("COPY TO");
  WorkAreas::ScopedSelect select(areas_, number_);
  std::shared_ptr<Expression> cond;
  if (for_text.find_first_not_of(' ') != std::string_view::npos) cond = Expression::Compile(rt_, for_text);
  if (!table_->exclusive()) table_->Refresh();
  return CopyRecords(
      *table_, TableFileName(dest),
      [&](uint32_t recno, std::string_view record) {
        if (!Visible(record, recno)) return false;
        if (!cond) return true;
        ScanScope scope(*this, record, recno);
        return cond->EvaluateCondition(rt_);
      },
      DbfTable::Options{});
}

AppendResult WorkArea::AppendFrom(const std::string& source, std::string_view for_text) {
  RequireTable("APPEND FROM");
  const bool has_condition = for_text.find_first_not_of(' ') != std::string_view::npos;
  // The condition names the source's fields, so the source is opened in a
  // free work area of its own and the condition evaluated there.
  int source_area = areas_.FreeArea();
  if (source_area == 0) throw RuntimeFault(FaultKind::kOther, "APPEND FROM: every work area is in use");
  WorkArea& from = areas_.area(source_area);
  UseOptions o;
  o.read_only = true;
  o.alias = "_FROM" + std::to_string(source_area);
  if (!from.Use(source, o)) {
    throw RuntimeFault(FaultKind::kInUse, TableFileName(source) + " is in use by another user");
  }
  struct Closer {
    WorkArea& area;
    ~Closer() {
      try {
        area.Close();
      } catch (const std::exception&) {
      }
    }
  } closer{from};
  std::shared_ptr<Expression> cond;
  if (has_condition) {
    WorkAreas::ScopedSelect select(areas_, source_area);
    cond = Expression::Compile(rt_, for_text);
  }
  WorkAreas::ScopedSelect select(areas_, number_);
  IndexLock::Guard write(indexes_.lock(), LockMode::kExclusive);
  PrepareIndexes(true);
  const uint32_t before = table_->record_count();
  // Whatever was appended before a failure (a full disk, a condition that
  // fails on a later record) is in the table, so it goes into the indexes
  // too before the fault passes on.
  auto file_appended = [&] {
    table_->Refresh();
    const uint32_t now = table_->record_count();
    if (now > before) indexes_.AddRecords(before + 1, now);
    return now;
  };
  AppendResult result;
  try {
    result = hal::AppendFrom(*table_, *from.table_, [&](uint32_t recno, std::string_view record) {
      if (!cond) return true;
      ScanScope scope(from, record, recno);
      return cond->EvaluateCondition(rt_);
    });
  } catch (...) {
    try {
      file_appended();
    } catch (const RuntimeFault&) {
      // The indexes stay marked not clean and are rebuilt at the next open.
    }
    throw;
  }
  const uint32_t after = file_appended();
  if (after > before) {
    table_->ReadRecord(after, &scratch_);
    SetPosition(after, scratch_);
    cursor_synced_ = false;
  }
  return result;
}

}  // namespace hal
