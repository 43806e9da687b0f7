#include "app/database_packing.h"

#include "app/contact_tables.h"
#include "runtime/runtime.h"
#include "runtime/storage/table_packing.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/windows/please_wait.h"

namespace hal {

const std::vector<PackedTable>& ProgramTables() {
  static const std::vector<PackedTable> tables = {
      {"NAME.DBF", {"LNAME", "COMPANY", "ACCT"}},
      {"STATE.DBF", {"ST"}},
      {"TODO.DBF", {"TODO", "TODOP", "TODOD"}},
      {"APPT.DBF", {"APPTUSER", "APPTDATE"}},
  };
  return tables;
}

std::vector<std::string> PackAllTables(Runtime& rt) {
  WorkAreas& areas = rt.work_areas();
  areas.CloseDatabases();
  std::vector<std::string> in_use;
  {
    ui::PleaseWait wait(rt);
    wait.On(kPackingNotice);
    for (const PackedTable& table : ProgramTables()) {
      areas.Select(1);
      if (PackTableFile(areas.current(), table.file, table.indexes) == PackOutcome::kInUse)
        in_use.push_back(table.file);
    }
    OpenContactTables(rt);
    wait.Off();
  }
  for (const std::string& file : in_use) {
    ui::ShowMessage(rt, {file + " is in use by another user", "and was not packed."});
  }
  return in_use;
}

}  // namespace hal
