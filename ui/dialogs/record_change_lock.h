// The lock a change of one record is made under. In shared use the table
// refuses a change of a record that is not locked; this takes the lock the
// way the program's conventions say: tried once, never retried, a refusal
// told in a message box and the change dropped.
//
//   RecordChangeLock lock(rt, area);
//   if (!lock.held()) return;   // the user was told
//   area.Replace(...);
#ifndef HALDOR_UI_DIALOGS_RECORD_CHANGE_LOCK_H_
#define HALDOR_UI_DIALOGS_RECORD_CHANGE_LOCK_H_

#include <cstdint>
#include <string_view>

namespace hal {
class Runtime;
class WorkArea;
}  // namespace hal

namespace hal::ui {

// Shown when another user holds the record.
inline constexpr std::string_view kRecordInUse = "This record is in use by another user.";
inline constexpr std::string_view kRecordInUseDropped = "The change was not made.";

class RecordChangeLock {
 public:
  // Tries once to lock the current record of `area` (held at once when the
  // area already holds it or uses the table exclusively). On refusal shows
  // kRecordInUse in a message box. With no table or at end of file there is
  // no record to guard: nothing is locked and held() is true (the table
  // changes nothing there). `area` must outlive the object.
  RecordChangeLock(Runtime& rt, WorkArea& area);
  // The same without a word on refusal: the caller tells the user.
  explicit RecordChangeLock(WorkArea& area);
  // Releases the lock when this object took it; a lock held before stays.
  ~RecordChangeLock();
  RecordChangeLock(const RecordChangeLock&) = delete;
  RecordChangeLock& operator=(const RecordChangeLock&) = delete;

  // The record may be changed: false only when another user holds it.
  bool held() const { return held_; }

 private:
  WorkArea& area_;
  uint32_t recno_;
  bool held_ = false;
  bool taken_ = false;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_RECORD_CHANGE_LOCK_H_
