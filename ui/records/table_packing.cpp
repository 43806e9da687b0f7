/*
 * Packs one table in the current work area: it opens the file exclusively, attaches the indexes
 * found on disk, packs and closes. A refused open may come back as false or as a kInUse fault, and
 * both give the same outcome.
 */
#include "ui/records/table_packing.h"

#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal::ui {

namespace {

std::string WithExtension(const std::string& name, const char* extension) {
  return name.find('.') == std::string::npos ? name + extension : name;
}

}  // namespace

PackOutcome PackTableFile(Runtime& rt, const std::string& file, const std::vector<std::string>& indexes) {
  if (FindFileAnyCase(WithExtension(file, ".DBF")).empty()) return PackOutcome::kMissing;
  WorkArea& area = rt.work_areas().current();
  WorkArea::UseOptions exclusive;
  exclusive.exclusive = true;
  try {
    if (!area.Use(file, exclusive)) return PackOutcome::kInUse;
  } catch (const RuntimeFault& fault) {
    if (fault.kind() == FaultKind::kInUse) return PackOutcome::kInUse;
    throw;
  }
  // Names without a file are dropped here, so SetIndex gets only indexes that were found.
  std::vector<std::string> present;
  for (const std::string& index : indexes) {
    if (!FindFileAnyCase(WithExtension(index, WorkArea::kIndexExtension)).empty()) present.push_back(index);
  }
  try {
    area.SetIndex(present);
    area.Pack();
  } catch (...) {
    // Closing before the rethrow keeps a failed SetIndex or Pack from leaving the area occupied.
    area.Close();
    throw;
  }
  area.Close();
  return PackOutcome::kPacked;
}

}  // namespace hal::ui
