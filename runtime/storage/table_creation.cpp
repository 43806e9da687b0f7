/*
 * Makes new table files through DbfTable, in exclusive use. An empty table takes one Create()
 * call; a filled one is created, opened again, given its records in order, then flushed and
 * closed.
 */
#include "runtime/storage/table_creation.h"

#include "runtime/storage/dbf/dbf_table.h"

namespace hal {

void CreateTable(const std::string& path, const std::vector<DbfField>& fields, const Clock* clock) {
  DbfTable::Options options;
  options.exclusive = true;
  options.clock = clock;
  DbfTable::Create(path, fields, options);
}

void CreateTableHolding(const std::string& path, const std::vector<DbfField>& fields,
                        const std::vector<std::vector<Value>>& records) {
  DbfTable::Options options;
  options.exclusive = true;
  DbfTable::Create(path, fields, options);
  options.sync = DbfTable::SyncMode::kDeferred;
  auto table = DbfTable::Open(path, options);
  const std::string blank = table->BlankRecord();
  for (const std::vector<Value>& values : records) {
    // Starts each row from the blank record; values beyond the last field are ignored.
    std::string record = blank;
    for (size_t field = 0; field < values.size() && field < fields.size(); ++field) {
      table->SetField(&record, static_cast<int>(field), values[field]);
    }
    table->AppendRecord(record);
  }
  table->Flush();
  table->Close();
}

}  // namespace hal
