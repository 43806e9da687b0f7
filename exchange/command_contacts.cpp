/*
 * Opens the contact table for a command and turns what goes wrong into one line of text. Missing
 * data files are reported before a work area is touched; a fault during opening closes the area
 * again.
 */
#include "exchange/command_contacts.h"

#include <filesystem>

#include "contacts/contact_files.h"
#include "contacts/contact_indexes.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal {

std::string DescribeFault(const std::exception& fault) {
  // The cast gives null for exceptions of other kinds, which are then reported by their plain
  // text.
  const auto* runtime_fault = dynamic_cast<const RuntimeFault*>(&fault);
  if (runtime_fault != nullptr && runtime_fault->kind() == FaultKind::kInUse)
    return std::string("in use by another user: ") + fault.what();
  return fault.what();
}

std::string OpenContactsForCommand(Runtime& rt, ContactOrder order, ContactWrites writes) {
  const std::vector<std::string> missing = MissingDataFiles(".");
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    return "no contact data in " + std::filesystem::current_path().string() + " (" + names + " missing)";
  }
  WorkAreas& areas = rt.work_areas();
  areas.Select(1);
  try {
    WorkArea::UseOptions options;
    // The table and its indexes have separate settings, and both must be changed for a batch to
    // defer its syncing.
    if (writes == ContactWrites::kSyncedAtClose) {
      options.sync = DbfTable::SyncMode::kDeferred;
      options.index_options.sync = false;
    }
    if (!areas.current().Use("NAME.DBF", options))
      return "NAME.DBF is in use by another user (opened for exclusive use)";
    if (order == ContactOrder::kIndexed) {
      for (const ContactIndex& index : kContactIndexes) {
        // Indexes of other work areas are passed over, and a file present under any letter case
        // counts as existing, so it is not built again.
        if (index.area != 1 || !FindFileAnyCase(index.file).empty()) continue;
        areas.current().indexes().IndexOn(index.key, index.file);
      }
      // All three files must exist by now, hence the building loop above. LNAME is named first and
      // sets the order.
      areas.current().indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
    }
    // Comes after the index choice, so the first record is the first in the chosen order.
    areas.current().GoTop();
  } catch (const std::exception& fault) {
    try {
      areas.current().Close();
    } catch (const std::exception&) {
      // Closed anyway; the first fault is the one to report.
    }
    return "NAME.DBF: " + DescribeFault(fault);
  }
  return "";
}

}  // namespace hal
