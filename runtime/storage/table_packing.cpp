/*
 * Runs work that needs a table to itself, reporting a table in use by others as a result instead
 * of a fault. PackTableFile() opens a file in the given area, packs it with its indexes and closes
 * it. WithExclusiveUse() borrows exclusive use of a table already open, then reopens it shared
 * with its alias, indexes, order and record.
 */
#include "runtime/storage/table_packing.h"

#include <cstdint>

#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/path_names.h"
#include "runtime/core/scope_guard.h"
#include "runtime/storage/work_area.h"

namespace hal {

PackOutcome PackTableFile(WorkArea& area, const std::string& file, const std::vector<std::string>& indexes) {
  if (FindFileAnyCase(WithDefaultExtension(file, ".DBF")).empty()) return PackOutcome::kMissing;
  WorkArea::UseOptions exclusive;
  exclusive.exclusive = true;
  try {
    // Use() can report a busy table by returning false or by a kInUse fault; both give the same
    // outcome.
    if (!area.Use(file, exclusive)) return PackOutcome::kInUse;
  } catch (const RuntimeFault& fault) {
    if (fault.kind() == FaultKind::kInUse) return PackOutcome::kInUse;
    throw;
  }
  std::vector<std::string> present;
  for (const std::string& index : indexes) {
    if (!FindFileAnyCase(WithDefaultExtension(index, WorkArea::kIndexExtension)).empty()) present.push_back(index);
  }
  // Closes the area even when SetIndex() or Pack() throws.
  ScopeGuard close([&area] { area.Close(); });
  area.indexes().SetIndex(present);
  area.table_commands().Pack();
  close.Run();
  return PackOutcome::kPacked;
}

bool WithExclusiveUse(WorkArea& area, const std::function<void(WorkArea&)>& change) {
  if (area.exclusive()) {
    change(area);
    return true;
  }
  // Whatever the reopening needs is read now, before Close().
  const std::string path = area.path();
  WorkArea::UseOptions shared;
  shared.alias = area.alias();
  std::vector<std::string> indexes;
  for (int k = 1; k <= area.indexes().index_count(); ++k) indexes.push_back(area.indexes().IndexPath(k));
  const int order = area.indexes().order();
  const uint32_t recno = area.recno();
  area.Close();
  WorkArea::UseOptions exclusive = shared;
  exclusive.exclusive = true;
  bool done = false;
  try {
    if (area.Use(path, exclusive)) {
      area.indexes().SetIndex(indexes);
      change(area);
      done = true;
    }
  } catch (const RuntimeFault& fault) {
    // A kInUse fault falls through to the shared reopening below and returns false.
    if (fault.kind() != FaultKind::kInUse) {
      area.Close();
      area.Use(path, shared);
      area.indexes().SetIndex(indexes);
      throw;
    }
  }
  area.Close();
  area.Use(path, shared);
  area.indexes().SetIndex(indexes);
  area.indexes().SetOrder(order);
  area.Goto(recno);
  return done;
}

}  // namespace hal
