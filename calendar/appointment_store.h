// The appointment table as the calendar and other modules use it: creating
// the files on first use, opening the table with its two indexes in a work
// area of its own, finding a day, reading and adding appointments.
//
// Several users may share the files. The table is created only when it is
// absent, in a private directory beside it, and put in place by name
// (indexes and memo file first, the table last), so that a user who finds
// APPT.DBF finds the rest as well and two users starting at once end up
// with one table. Each move or seek of the work area sees what other users
// have changed since.
#ifndef HALDOR_CALENDAR_APPOINTMENT_STORE_H_
#define HALDOR_CALENDAR_APPOINTMENT_STORE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/appointment.h"
#include "calendar/appointment_files.h"

namespace hal {
class Runtime;
class WorkArea;
}  // namespace hal

namespace hal::calendar {

enum class StoreOpening {
  kOpen,         // the table is open with both indexes
  kIndexesBusy,  // an index was missing and another user has the table open: nothing opened
  kTableBusy,    // another user holds the table for exclusive use: nothing opened
};

class AppointmentStore {
 public:
  // The waiting message shown while the files are created.
  static constexpr const char* kCreatingNotice = "Initializing appointment database... please wait";

  AppointmentStore(Runtime& rt, AppointmentFiles files);
  // Closes the table when it is open.
  ~AppointmentStore();
  AppointmentStore(const AppointmentStore&) = delete;
  AppointmentStore& operator=(const AppointmentStore&) = delete;

  // Creates the table and both indexes when the table does not exist (see
  // the top of this file; the structure table TEMPAPPT.DBF it is built from
  // is never left behind); rebuilds both indexes, with the table open for
  // exclusive use, when either is missing. `notice`, when given, is shown
  // while the files are created. Returns kIndexesBusy when the rebuild
  // could not get exclusive use. Throws RuntimeFault when a file cannot be
  // written.
  StoreOpening PrepareFiles(const std::function<void(bool on)>& notice = {});

  // PrepareFiles(), then opens the table in the lowest free work area for
  // shared use, selects that area, sets APPTDATE as order 1 and APPTUSER as
  // order 2 and goes to the first record. Anything but kOpen leaves the
  // work areas as they were.
  StoreOpening Open(const std::function<void(bool on)>& notice = {});
  // Closes the table (the work area stays selected).
  void Close();
  bool is_open() const { return area_number_ != 0; }

  const AppointmentFiles& files() const { return files_; }
  // The work area the table is open in; it must be open.
  WorkArea& area();
  int area_number() const { return area_number_; }

  // Goes to the first appointment of `date` in the date index (end of file
  // when there is none) and tells whether there is one. Exact comparison is
  // off for the seek, whatever SET EXACT says.
  bool SeekDay(int32_t date);
  // Whether `date` has an appointment; moves the record pointer.
  bool HasAppointments(int32_t date) { return SeekDay(date); }
  // The appointments of `date` from the current record on, stopping at the
  // first of another date; leaves the pointer there.
  int CountDayFromHere(int32_t date);
  // Whether the current record is an appointment of `date`.
  bool OnDay(int32_t date);

  // The current record; blank at end of file.
  Appointment Current() const;

  // An appointment with the number of its record.
  struct Numbered {
    uint32_t recno = 0;
    Appointment appointment;
  };
  // The appointments of exactly `user` on `date`, found through the user
  // index; the order and the record pointer are put back afterwards.
  std::vector<Numbered> UserDay(std::string_view user, int32_t date);

  // What a change under lock found.
  enum class LockResult {
    kLocked,   // the record is locked and as it was seen
    kRefused,  // another user holds the lock
    kChanged,  // another user changed or deleted it since it was read: not locked
  };
  // Locks the current record (tried once) and reads it again as it now is
  // on disk; kLocked only when it still holds `seen` and its deletion mark
  // is `seen_deleted` (not deleted, unless told otherwise).
  LockResult LockUnchanged(const Appointment& seen, bool seen_deleted = false);
  // Releases the locks of the table.
  void Unlock();

  // Adds `appointment` as one new record, written in one go (no blank or
  // half-filled record is ever seen), and releases the lock the append
  // took. Stays on the new record. Returns false with nothing added when
  // another user's append held the table too long.
  bool Add(const Appointment& appointment);

 private:
  void CreateFiles();
  bool RebuildIndexes();

  Runtime& rt_;
  AppointmentFiles files_;
  int area_number_ = 0;
};

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_APPOINTMENT_STORE_H_
