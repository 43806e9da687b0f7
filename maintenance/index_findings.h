// The index files of a data directory: which table each belongs to, the key
// it is built on, and whether it agrees with its table entry for entry.
#ifndef HALDOR_MAINTENANCE_INDEX_FINDINGS_H_
#define HALDOR_MAINTENANCE_INDEX_FINDINGS_H_

#include <string>
#include <vector>

namespace hal {

struct IndexFindings {
  std::string path;        // the index file
  std::string label;       // "LNAME.NTX"
  std::string table_path;  // the table it belongs to; "" when none can be told
  std::string key;         // the key text to build it on; "" when unknown
  bool unique = false;     // built to hold only the first record of each key
  std::string problem;     // what is wrong, "" when it is sound
  // A rebuild from `key` over `table_path` mends it.
  bool rebuildable() const { return !table_path.empty() && !key.empty(); }
};

// Every index file (.ntx, any letter case) of `dir`. The program's own
// contact indexes are known by name with their keys and tables; another
// index belongs to the first table of `tables` its stored key evaluates on
// to the key type and length the file holds. Each is opened, its pages
// verified, and its entries compared with the table's records: one entry per
// record, each under the key its record gives now. Changes nothing.
std::vector<IndexFindings> ExamineIndexes(const std::string& dir, const std::vector<std::string>& tables);

// The files of `dir` whose names end in `extension` (".dbf"), without regard
// to letter case, sorted by name.
std::vector<std::string> FilesWithExtension(const std::string& dir, const std::string& extension);

}  // namespace hal

#endif  // HALDOR_MAINTENANCE_INDEX_FINDINGS_H_
