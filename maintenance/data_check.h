// haldor check: every table, memo file and index file of a data directory
// read through and what is wrong with each, changing nothing.
#ifndef HALDOR_MAINTENANCE_DATA_CHECK_H_
#define HALDOR_MAINTENANCE_DATA_CHECK_H_

#include <string>
#include <vector>

#include "maintenance/index_findings.h"
#include "maintenance/table_findings.h"

namespace hal {

struct DataCheck {
  std::vector<TableFindings> tables;
  std::vector<IndexFindings> indexes;
  // A table file that could not be read at all, with why.
  std::vector<std::string> unreadable;

  // One sentence per problem, each naming its file.
  std::vector<std::string> Problems() const;
  bool sound() const { return Problems().empty(); }
};

// Examines every table (.dbf), its memo file, and every index file (.ntx)
// of `dir`. Changes nothing.
DataCheck CheckData(const std::string& dir);

}  // namespace hal

#endif  // HALDOR_MAINTENANCE_DATA_CHECK_H_
