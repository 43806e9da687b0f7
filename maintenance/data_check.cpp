/*
 * Examines a directory's tables first, then its indexes together with the tables that could be
 * examined, and flattens the findings into one list of texts: unreadable tables, table problems,
 * index problems.
 */
#include "maintenance/data_check.h"

#include "runtime/core/fault.h"

namespace hal {

std::vector<std::string> DataCheck::Problems() const {
  std::vector<std::string> out = unreadable;
  for (const TableFindings& t : tables) {
    for (std::string& p : t.Problems()) out.push_back(std::move(p));
  }
  for (const IndexFindings& ix : indexes) {
    if (!ix.problem.empty()) out.push_back(ix.label + ": " + ix.problem);
  }
  return out;
}

DataCheck CheckData(const std::string& dir) {
  DataCheck check;
  std::vector<std::string> tables;
  for (const std::string& path : FilesWithExtension(dir, ".dbf")) {
    try {
      check.tables.push_back(ExamineTable(path));
      // Reached only if ExamineTable did not throw, which keeps unreadable tables out of the index
      // step.
      tables.push_back(path);
    } catch (const RuntimeFault& fault) {
      check.unreadable.push_back(fault.description());
    }
  }
  check.indexes = ExamineIndexes(dir, tables);
  return check;
}

}  // namespace hal
