/*
 * Sets up the starting files in an existing directory: it looks for all three names first, then
 * creates the contact table and the state table, and after a runtime fault it deletes the three
 * names again and returns the fault's text.
 */
#include "contacts/installation.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "contacts/contact_layout.h"
#include "contacts/us_states.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/storage/table_creation.h"

namespace hal {

namespace {

const char* const kInstalledFiles[] = {"NAME.DBF", "NAME.DBT", "STATE.DBF"};

}  // namespace

std::string PrepareDataDirectory(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dir + " is not a directory";
  for (const char* name : kInstalledFiles) {
    // The handler below deletes these names without looking, so it depends on this loop having
    // found none of them before the first table is created.
    std::string existing = FindFileAnyCase(dir + "/" + name);
    if (!existing.empty()) return existing + " exists already: nothing was changed";
  }
  try {
    CreateTable(dir + "/NAME.DBF", ContactTableStructure());

    std::vector<DbfField> state_fields = {NormalizedField("STATE", 'C', 2, 0), NormalizedField("NAME", 'C', 30, 0)};
    std::vector<std::vector<Value>> states;
    for (const StateEntry& s : UsStates()) states.push_back({Value::Chars(s.code), Value::Chars(s.name)});
    // The state rows are collected beforehand and handed over together with the table's structure.
    CreateTableHolding(dir + "/STATE.DBF", state_fields, states);
  } catch (const RuntimeFault& fault) {
    // Leave nothing half made: a directory with some of the files would be
    // refused by the next attempt and would not start either.
    for (const char* name : kInstalledFiles) std::remove((dir + "/" + name).c_str());
    return fault.description();
  }
  return "";
}

}  // namespace hal
