// Pieces shared by the implementation files of WorkArea, its parts
// (RecordCursor, RecordFields, RecordChanges, AreaIndexes, TableCommands)
// and its IndexSet only.
#ifndef HALDOR_RUNTIME_STORAGE_WORK_AREA_INTERNAL_H_
#define HALDOR_RUNTIME_STORAGE_WORK_AREA_INTERNAL_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/path_names.h"
#include "runtime/lang/expression.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/record_cursor.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal {

// Bytes of records read with one call during scans.
inline constexpr size_t kScanBatchBytes = size_t{256} << 10;
// ... in the first batch of a scan that may stop soon (SKIP, LOCATE).
inline constexpr size_t kFirstScanBatchBytes = size_t{8} << 10;

// `file` with ".dbf" added when its name has no extension.
std::string TableFileName(const std::string& file);

// Throws RuntimeFault(kOther) saying that `command` needs a table open in
// work area `number` when `table` is nullptr.
void RequireTable(const DbfTable* table, const char* command, int number);

// For its lifetime, the cursor's area is current and its fields read from
// `record`, with RECNO() `recno`: how keys, filters and conditions are
// evaluated on a record that is not (yet) the current one.
class RecordCursor::ScanScope {
 public:
  ScanScope(RecordCursor& cursor, std::string_view record, uint32_t recno)
      : cursor_(cursor),
        select_(cursor.areas_, cursor.number_),
        was_scanning_(cursor.scanning_),
        record_(cursor.scan_record_),
        recno_(cursor.scan_recno_) {
    cursor_.scanning_ = true;
    cursor_.scan_record_ = record;
    cursor_.scan_recno_ = recno;
  }
  ~ScanScope() {
    cursor_.scanning_ = was_scanning_;
    cursor_.scan_record_ = record_;
    cursor_.scan_recno_ = recno_;
  }
  ScanScope(const ScanScope&) = delete;
  ScanScope& operator=(const ScanScope&) = delete;

 private:
  RecordCursor& cursor_;
  WorkAreas::ScopedSelect select_;
  bool was_scanning_;
  std::string_view record_;
  uint32_t recno_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_WORK_AREA_INTERNAL_H_
