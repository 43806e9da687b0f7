// New table files the program makes itself, outside USE and CREATE FROM:
// the tables BLDDBF describes and the data files of a fresh installation.
#ifndef HALDOR_RUNTIME_STORAGE_TABLE_CREATION_H_
#define HALDOR_RUNTIME_STORAGE_TABLE_CREATION_H_

#include <string>
#include <vector>

#include "runtime/lang/value.h"
#include "runtime/storage/dbf/dbf_field.h"

namespace hal {

class Clock;

// Creates the empty table `path` with `fields` (and its memo file when a
// field is a memo), its date of last update taken from `clock` (nullptr:
// the system date). Throws RuntimeFault as DbfTable::Create() does.
void CreateTable(const std::string& path, const std::vector<DbfField>& fields, const Clock* clock = nullptr);

// Creates the table `path` with `fields` holding `records` in order, each
// the values of its first fields (the others blank; a value that does not
// suit its field leaves it blank too), written in one go and made durable
// before it returns. Throws RuntimeFault as DbfTable::Create() and
// DbfTable::AppendRecord() do; the caller removes what was made then.
void CreateTableHolding(const std::string& path, const std::vector<DbfField>& fields,
                        const std::vector<std::vector<Value>>& records);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_TABLE_CREATION_H_
