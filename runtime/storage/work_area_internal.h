// Pieces shared by the implementation files of WorkArea and its IndexSet
// only.
#ifndef HALDOR_RUNTIME_STORAGE_WORK_AREA_INTERNAL_H_
#define HALDOR_RUNTIME_STORAGE_WORK_AREA_INTERNAL_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/path_names.h"
#include "runtime/lang/expression.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal {

// Bytes of records read with one call during scans.
inline constexpr size_t kScanBatchBytes = size_t{256} << 10;
// ... in the first batch of a scan that may stop soon (SKIP, LOCATE).
inline constexpr size_t kFirstScanBatchBytes = size_t{8} << 10;

// `file` with ".dbf" added when its name has no extension.
std::string TableFileName(const std::string& file);

// For its lifetime, the area is current and its fields read from `record`,
// with RECNO() `recno`: how keys, filters and conditions are evaluated on
// a record that is not (yet) the current one.
class WorkArea::ScanScope {
 public:
  ScanScope(WorkArea& area, std::string_view record, uint32_t recno)
      : area_(area),
        select_(area.areas_, area.number_),
        was_scanning_(area.scanning_),
        record_(area.scan_record_),
        recno_(area.scan_recno_) {
    area_.scanning_ = true;
    area_.scan_record_ = record;
    area_.scan_recno_ = recno;
  }
  ~ScanScope() {
    area_.scanning_ = was_scanning_;
    area_.scan_record_ = record_;
    area_.scan_recno_ = recno_;
  }
  ScanScope(const ScanScope&) = delete;
  ScanScope& operator=(const ScanScope&) = delete;

 private:
  WorkArea& area_;
  WorkAreas::ScopedSelect select_;
  bool was_scanning_;
  std::string_view record_;
  uint32_t recno_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_WORK_AREA_INTERNAL_H_
