#include "app/contact_tables.h"

#include <cerrno>

#include "app/damage_notice.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/open_failure.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/fault_dialog.h"
#include "runtime/storage/work_areas.h"
#include "ui/windows/center.h"

namespace hal {

namespace {

// The system error the open-failure report names for a refused open.
int ErrorNumberFor(FaultKind kind) {
  switch (kind) {
    case FaultKind::kInUse: return EACCES;
    case FaultKind::kData: return EILSEQ;
    default: return ENOENT;
  }
}

}  // namespace

void UseTable(Runtime& rt, const std::string& file) {
  for (;;) {
    int error = EACCES;
    std::string cause = "in use by another user";
    try {
      if (rt.work_areas().current().Use(file)) return;
    } catch (const OpenFailure& failure) {
      error = failure.error();
      cause = failure.cause();
      // Damage is told whole, with its mend, before the short report.
      if (failure.kind() == FaultKind::kData) ShowDataMessage(rt, failure.description() + ".", "", true);
    } catch (const RuntimeFault& fault) {
      if (fault.kind() != FaultKind::kOpenFailed && fault.kind() != FaultKind::kInUse &&
          fault.kind() != FaultKind::kData) {
        throw;
      }
      error = ErrorNumberFor(fault.kind());
      cause.clear();
    }
    FaultDialog(rt).OnOpenFailure(file, error, cause);
  }
}

void CreateMissingIndexes(Runtime& rt) {
  WorkAreas& areas = rt.work_areas();
  areas.Select(1);
  UseTable(rt, "NAME.DBF");
  areas.Select(2);
  UseTable(rt, "STATE.DBF");
  areas.Select(1);
  for (const ContactIndex& index : kContactIndexes) {
    areas.Select(index.area);
    if (!FindFileAnyCase(index.file).empty()) continue;
    if (index.announce) ui::CenterOnDevice(rt, 8, kIndexNotice);
    ui::CenterOnDevice(rt, 16, index.progress);
    rt.console().Refresh();
    areas.current().IndexOn(index.key, index.file);
  }
  areas.CloseDatabases();
  rt.console().Clear();
}

void OpenContactTables(Runtime& rt) {
  WorkAreas& areas = rt.work_areas();
  areas.Select(1);
  UseTable(rt, "NAME.DBF");
  areas.current().SetIndex({"LNAME", "COMPANY", "ACCT"});
  areas.current().GoTop();
  areas.Select(2);
  UseTable(rt, "STATE.DBF");
  areas.current().SetIndex({"ST"});
  areas.current().GoTop();
  areas.Select(1);
  areas.current().GoTop();
  // Damage found at open is told before anything can be typed.
  ReportTableDamage(rt, 1);
  ReportTableDamage(rt, 2);
}

}  // namespace hal
