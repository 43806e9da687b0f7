#include "app/contact_tables.h"

#include <cerrno>
#include <vector>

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

namespace {

// The contact indexes of `area` that cannot be used as they are: missing,
// damaged, holding another key, or out of step with their table.
std::vector<const ContactIndex*> IndexesToBuild(WorkArea& area, int number) {
  std::vector<const ContactIndex*> due;
  for (const ContactIndex& index : kContactIndexes) {
    if (index.area == number && !area.indexes().IndexProblem({index.file, index.key}).empty()) due.push_back(&index);
  }
  return due;
}

// Builds `due` in one pass over the table of `area`, each one's progress
// line going up before its file is written. While another user holds the
// table's indexes, asks Retry? (Y/N) through the open-failure dialog.
void BuildContactIndexes(Runtime& rt, WorkArea& area, const std::vector<const ContactIndex*>& due) {
  auto show = [&](size_t i) {
    if (due[i]->announce) ui::CenterOnDevice(rt, 8, kIndexNotice);
    ui::CenterOnDevice(rt, 16, due[i]->progress);
    rt.console().Refresh();
  };
  std::vector<IndexSet::IndexRequest> builds;
  for (const ContactIndex* index : due) builds.push_back({index->file, index->key});
  for (;;) {
    show(0);
    try {
      area.indexes().BuildIndexes(builds, [&](size_t i) {
        if (i > 0) show(i);
      });
      return;
    } catch (const RuntimeFault& fault) {
      if (fault.kind() != FaultKind::kInUse) throw;
    }
    FaultDialog(rt).OnOpenFailure(due[0]->file, EACCES);
  }
}

}  // namespace

void CreateMissingIndexes(Runtime& rt) {
  WorkAreas& areas = rt.work_areas();
  areas.Select(1);
  UseTable(rt, "NAME.DBF");
  areas.Select(2);
  UseTable(rt, "STATE.DBF");
  areas.Select(1);
  for (int number : {1, 2}) {
    areas.Select(number);
    WorkArea& area = areas.current();
    const std::vector<const ContactIndex*> due = IndexesToBuild(area, number);
    if (!due.empty()) BuildContactIndexes(rt, area, due);
  }
  areas.Select(1);
  areas.CloseDatabases();
  rt.console().Clear();
}

void OpenContactTables(Runtime& rt) {
  WorkAreas& areas = rt.work_areas();
  areas.Select(1);
  UseTable(rt, "NAME.DBF");
  areas.current().indexes().SetIndexWithKeys(ContactIndexRequests(1));
  areas.current().GoTop();
  areas.Select(2);
  UseTable(rt, "STATE.DBF");
  areas.current().indexes().SetIndexWithKeys(ContactIndexRequests(2));
  areas.current().GoTop();
  areas.Select(1);
  areas.current().GoTop();
  // Damage found at open is told before anything can be typed.
  ReportTableDamage(rt, 1);
  ReportTableDamage(rt, 2);
}

}  // namespace hal
