// haldor repair: mends what the check finds wherever that needs no guess -
// the record count from the whole records present, a torn last record cut
// off, memo pointers that lead nowhere cleared (the record kept, the loss
// listed), a lost memo end mark put back, a memo file that lost its header
// given a new one - and rebuilds every index. Each mended file is written
// aside and swapped in; the original stays beside it as NAME.DBF.bak (and
// NAME.DBT.bak, LNAME.NTX.bak, ...). Nothing is done while another program
// has one of the tables open.
#ifndef HALDOR_MAINTENANCE_DATA_REPAIR_H_
#define HALDOR_MAINTENANCE_DATA_REPAIR_H_

#include <string>
#include <vector>

namespace hal {

struct DataRepair {
  // Nothing was changed: a table is open in another program (or cannot be
  // opened); `left` says which.
  bool refused = false;
  // What was done, one sentence each, naming its file.
  std::vector<std::string> done;
  // What is still wrong and could not be mended without guessing.
  std::vector<std::string> left;
};

// Repairs the data directory `dir`.
DataRepair RepairData(const std::string& dir);

}  // namespace hal

#endif  // HALDOR_MAINTENANCE_DATA_REPAIR_H_
