/*
 * Packs the program's tables one after another and then puts the contact data back for the record
 * screen. A table that is in use, damaged or cannot be written does not stop the round: it is
 * noted, and the user is told once the waiting box is gone.
 */
#include "app/database_packing.h"

#include "app/contact_tables.h"
#include "app/damage_notice.h"
#include "calendar/appointment_files.h"
#include "calendar/calendar_settings.h"
#include "runtime/core/fault.h"
#include "runtime/core/write_failure.h"
#include "runtime/runtime.h"
#include "runtime/storage/table_packing.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/windows/please_wait.h"

namespace hal {

// The calendar settings are read again on each call, so a changed directory counts from the next
// packing.
std::vector<PackedTable> ProgramTables() {
  // The appointment files are where the calendar's directory setting puts them.
  const calendar::AppointmentFiles appointments(calendar::ReadCalendarSettings().appt_dir);
  return {
      {"NAME.DBF", {"LNAME", "COMPANY", "ACCT"}},
      {"STATE.DBF", {"ST"}},
      {"TODO.DBF", {"TODO", "TODOP", "TODOD"}},
      {appointments.table(), {appointments.user_index(), appointments.date_index()}},
  };
}

std::vector<std::string> PackAllTables(Runtime& rt) {
  WorkAreas& areas = rt.work_areas();
  // Tables the program itself holds open would stand in the way of exclusive use.
  areas.CloseDatabases();
  std::vector<std::string> in_use;
  std::vector<std::string> refused;  // a full disk or a damaged table: left as it was
  {
    ui::PleaseWait wait(rt);
    wait.On(kPackingNotice);
    for (const PackedTable& table : ProgramTables()) {
      areas.Select(1);
      try {
        if (PackTableFile(areas.current(), table.file, table.indexes) == PackOutcome::kInUse)
          in_use.push_back(table.file);
      } catch (const WriteFailure& failure) {
        refused.push_back(failure.description());
      } catch (const RuntimeFault& fault) {
        // Only damaged data is noted and passed over; a fault of another kind ends the packing.
        if (fault.kind() != FaultKind::kData) throw;
        refused.push_back(fault.description());
      }
    }
    // Reopened even when some tables were not packed.
    OpenContactTables(rt);
    wait.Off();
  }
  for (const std::string& file : in_use) {
    ui::ShowMessage(rt, {file + " is in use by another user", "and was not packed."});
  }
  for (const std::string& reason : refused) ShowDataMessage(rt, reason + ".", "It was not packed.", true);
  // Refused tables are not in this list; the user has only been told of them.
  return in_use;
}

}  // namespace hal
