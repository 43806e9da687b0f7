// Whole-table operations on top of DbfTable: the structure-extended
// convention (a table describing another table's fields), copying records to
// a new table with its memo file, and appending records from another table.
// Which records take part is decided by a filter; the work-area layer passes
// one that positions its record pointer and evaluates a FOR condition.
#ifndef HALDOR_RUNTIME_STORAGE_DBF_TABLE_COPY_H_
#define HALDOR_RUNTIME_STORAGE_DBF_TABLE_COPY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/dbf/dbf_table.h"

namespace hal {

// True for a record that should take part; `record` is its buffer.
using RecordFilter = std::function<bool(uint32_t recno, std::string_view record)>;

// FIELD_NAME C 10, FIELD_TYPE C 1, FIELD_LEN N 3, FIELD_DEC N 3.
std::vector<DbfField> StructureExtendedFields();

// COPY STRUCTURE EXTENDED: creates the table `dest` with the fields above and
// one record per field of `source`, in field order. Throws as
// DbfTable::Create() does.
void CopyStructureExtended(const DbfTable& source, const std::string& dest, const DbfTable::Options& options);

// The field list a structure table describes, one field per record that is
// not marked deleted (names upper-cased and trimmed; D, L and M get their
// fixed widths). Throws RuntimeFault(kBadArgument) when the table lacks the
// four fields.
std::vector<DbfField> ReadStructureExtended(const DbfTable& structure);

// CREATE dest FROM structure: the table `dest` with the fields that
// `structure` describes. Throws RuntimeFault(kBadArgument) with the reason
// for a field list no table can have, or as DbfTable::Create() does.
void CreateFromStructure(const DbfTable& structure, const std::string& dest, const DbfTable::Options& options);

// COPY TO: creates `dest` with the structure of `source` (and its memo file)
// and copies into it every record `filter` accepts (all when the filter is
// empty), deletion marks and memo texts included, in record order. Returns
// the number copied. Refuses with RuntimeFault(kBadArgument) to copy a table
// onto itself. The new table is written with deferred syncs and made durable
// before this returns.
uint32_t CopyRecords(const DbfTable& source, const std::string& dest, const RecordFilter& filter,
                     const DbfTable::Options& options);

struct AppendResult {
  uint32_t appended = 0;     // records added
  uint32_t not_fitting = 0;  // values left blank: no sensible conversion, or a number too wide
  uint32_t cut = 0;          // texts shortened to the width of their field
};

// APPEND FROM: adds to `dest` every record of `source` that `filter`
// accepts. Fields are matched by name; a field of `dest` with no namesake
// stays blank. Values are converted between types where that makes sense
// (text and numbers, text and dates as YYYYMMDD, logicals as T/F, memo and
// text); what cannot be stored is counted, never stored wrongly. Deletion
// marks travel with the records. Throws RuntimeFault(kInUse) when `dest` is
// busy with another user's append, and as DbfTable::AppendRecord().
AppendResult AppendFrom(DbfTable& dest, const DbfTable& source, const RecordFilter& filter);

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_DBF_TABLE_COPY_H_
