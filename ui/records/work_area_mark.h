// The deletion mark of a work area's current record, as DELREC takes it.
#ifndef HALDOR_UI_RECORDS_WORK_AREA_MARK_H_
#define HALDOR_UI_RECORDS_WORK_AREA_MARK_H_

#include "runtime/storage/work_area.h"
#include "ui/dialogs/record_change_lock.h"
#include "ui/records/record_deletion.h"

namespace hal::ui {

class WorkAreaMark : public CurrentRecordMark {
 public:
  // `area` must outlive the object.
  explicit WorkAreaMark(WorkArea& area) : area_(area) {}
  WorkAreaMark(const WorkAreaMark&) = delete;
  WorkAreaMark& operator=(const WorkAreaMark&) = delete;

  bool HasCurrentRecord() const override { return area_.used() && !area_.eof(); }
  // False without a current record.
  bool IsDeleted() const override { return HasCurrentRecord() && area_.cursor().deleted(); }
  // False, with nothing changed, without a current record too.
  bool SetDeleted(bool deleted) override {
    if (!HasCurrentRecord()) return false;
    RecordChangeLock lock(area_);
    if (!lock.held()) return false;
    deleted ? area_.changes().Delete() : area_.changes().Recall();
    return true;
  }

 private:
  WorkArea& area_;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_RECORDS_WORK_AREA_MARK_H_
