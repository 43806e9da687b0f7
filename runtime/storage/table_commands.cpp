// TableCommands: PACK, ZAP, the memo compaction and the whole-table copy
// commands, with the open indexes rebuilt or kept current.
#include "runtime/storage/table_commands.h"

#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/index_set.h"
#include "runtime/storage/record_cursor.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_area_internal.h"
#include "runtime/storage/work_areas.h"

namespace hal {

void TableCommands::Pack() {
  RequireTable(table_.get(), "PACK", number_);
  WorkAreas::ScopedSelect select(areas_, number_);
  indexes_.Flush();
  table_->Pack(false);  // refuses shared use; on failure the table is as it was
  indexes_.RebuildAll();
  cursor_.LoseIndexPosition();
  cursor_.GoTop();
}

void TableCommands::Zap() {
  RequireTable(table_.get(), "ZAP", number_);
  WorkAreas::ScopedSelect select(areas_, number_);
  indexes_.Flush();
  table_->Zap();
  indexes_.RebuildAll();
  cursor_.LoseIndexPosition();
  cursor_.GoTop();
}

void TableCommands::CompactMemo() {
  RequireTable(table_.get(), "PACK", number_);
  table_->CompactMemo();
  {
    WorkAreas::ScopedSelect select(areas_, number_);
    indexes_.NoteTableWritten();
  }
  cursor_.GoTop();
}

void TableCommands::CopyStructureExtended(const std::string& dest) {
  RequireTable(table_.get(), "COPY STRUCTURE EXTENDED", number_);
  hal::CopyStructureExtended(*table_, TableFileName(dest), DbfTable::Options{});
}

bool TableCommands::CreateFrom(const std::string& dest, const std::string& structure) {
  {
    DbfTable::Options o;
    o.read_only = true;
    auto source = DbfTable::Open(TableFileName(structure), o);
    CreateFromStructure(*source, TableFileName(dest), DbfTable::Options{});
  }
  return area_.Use(dest);
}

uint32_t TableCommands::CopyTo(const std::string& dest, std::string_view for_text) {
  RequireTable(table_.get(), "COPY TO", number_);
  WorkAreas::ScopedSelect select(areas_, number_);
  std::shared_ptr<Expression> cond;
  if (for_text.find_first_not_of(' ') != std::string_view::npos) cond = Expression::Compile(rt_, for_text);
  if (!table_->exclusive()) table_->Refresh();
  return CopyRecords(
      *table_, TableFileName(dest),
      [&](uint32_t recno, std::string_view record) {
        if (!cursor_.Visible(record, recno)) return false;
        if (!cond) return true;
        RecordCursor::ScanScope scope(cursor_, record, recno);
        return cond->EvaluateCondition(rt_);
      },
      DbfTable::Options{});
}

AppendResult TableCommands::AppendFrom(const std::string& source, std::string_view for_text) {
  RequireTable(table_.get(), "APPEND FROM", number_);
  const bool has_condition = for_text.find_first_not_of(' ') != std::string_view::npos;
  // The condition names the source's fields, so the source is opened in a
  // free work area of its own and the condition evaluated there.
  int source_area = areas_.FreeArea();
  if (source_area == 0) throw RuntimeFault(FaultKind::kOther, "APPEND FROM: every work area is in use");
  WorkArea& from = areas_.area(source_area);
  WorkArea::UseOptions o;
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
  cursor_.PrepareIndexes(true);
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
      RecordCursor::ScanScope scope(from.cursor(), record, recno);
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
    cursor_.LandOn(after, scratch_);
  }
  return result;
}

}  // namespace hal
