/*
 * Holds a record's lock for the life of an object, noting whether the object took it itself.
 */
#include "ui/dialogs/record_change_lock.h"

#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/message_box.h"

namespace hal::ui {

RecordChangeLock::RecordChangeLock(WorkArea& area) : area_(area), recno_(area.recno()) {
  if (!area.used() || area.eof() || area.changes().HoldsLock()) {
    held_ = true;
    return;
  }
  held_ = taken_ = area.changes().Lock();
}

RecordChangeLock::RecordChangeLock(Runtime& rt, WorkArea& area) : RecordChangeLock(area) {
  if (!held_) ShowMessage(rt, {kRecordInUse, kRecordInUseDropped});
}

RecordChangeLock::~RecordChangeLock() {
  // Unlocks by the number noted at construction, so moving the area to another record meanwhile
  // does not matter.
  if (taken_ && area_.used()) area_.changes().UnlockRecord(recno_);
}

}  // namespace hal::ui
