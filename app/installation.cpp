/*
 * Creates the contact table and a filled state table in a directory that has neither yet. The
 * result is text: empty for success, otherwise the reason. The existence check comes before the
 * first write, so the clean-up after a failure works on names that were free when it began.
 */
#include "app/installation.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "app/contact_layout.h"
#include "app/us_states.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"

namespace hal {

namespace {

// NAME.DBT has no Create call of its own here; listing it lets both the existence check and the
// clean-up cover it.
const char* const kInstalledFiles[] = {"NAME.DBF", "NAME.DBT", "STATE.DBF"};

}  // namespace

std::string PrepareDataDirectory(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dir + " is not a directory";
  for (const char* name : kInstalledFiles) {
    std::string existing = FindFileAnyCase(dir + "/" + name);
    if (!existing.empty()) return existing + " exists already: nothing was changed";
  }
  try {
    DbfTable::Options options;
    options.exclusive = true;
    DbfTable::Create(dir + "/NAME.DBF", ContactTableStructure(), options);

    std::vector<DbfField> state_fields = {NormalizedField("STATE", 'C', 2, 0),
                                          NormalizedField("NAME", 'C', 30, 0)};
    DbfTable::Create(dir + "/STATE.DBF", state_fields, options);
    // Changed after both Create calls, so it applies just to filling STATE.DBF; Flush follows the
    // last append.
    options.sync = DbfTable::SyncMode::kDeferred;
    auto states = DbfTable::Open(dir + "/STATE.DBF", options);
    std::string record = states->BlankRecord();
    for (const StateEntry& s : UsStates()) {
      // A fresh copy of the blank record for each state; fields 0 and 1 follow the order of
      // state_fields.
      std::string r = record;
      states->SetField(&r, 0, Value::Chars(s.code));
      states->SetField(&r, 1, Value::Chars(s.name));
      states->AppendRecord(r);
    }
    states->Flush();
    states->Close();
  } catch (const RuntimeFault& fault) {
    // Leave nothing half made: a directory with some of the files would be
    // refused by the next attempt and would not start either.
    for (const char* name : kInstalledFiles) std::remove((dir + "/" + name).c_str());
    return fault.description();
  }
  return "";
}

}  // namespace hal
