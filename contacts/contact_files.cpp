/*
 * Looks for each required data file in a directory and returns the names not found, in list order.
 */
#include "contacts/contact_files.h"

#include "runtime/core/file_names.h"

namespace hal {

std::vector<std::string> MissingDataFiles(const std::string& dir) {
  std::vector<std::string> missing;
  for (const char* name : kDataFiles) {
    if (FindFileAnyCase(dir + "/" + name).empty()) missing.push_back(name);
  }
  return missing;
}

}  // namespace hal
