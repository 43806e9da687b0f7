// WorkArea: opening and closing tables, reading fields, and the commands on
// its indexes, which its IndexSet carries out.
#include "runtime/storage/work_area.h"

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/path_names.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area_internal.h"
#include "runtime/storage/work_areas.h"

namespace hal {

// Use() builds up the area's state from a table file and Close() takes it down again; between the
// two, the index commands pass their work to indexes_. Those commands call RequireTable() first,
// and the ones that open, examine or build indexes select this area while they work.
// cursor_synced_ is cleared where the index cursor may no longer stand on the current record, and
// GoTop() then gives a new position where the command calls for one. Moves read through
// ReadForMove(), which answers from memory while the table's count and stamp stand still. A
// ReadRun spans several moves, so that they share one lock and one check.
std::string TableFileName(const std::string& file) { return WithDefaultExtension(file, ".dbf"); }

WorkArea::WorkArea(Runtime& rt, WorkAreas& areas, int number)
    : rt_(rt),
      areas_(areas),
      number_(number),
      indexes_(rt, [this](Expression& key, std::string_view record, uint32_t recno) -> const Value& {
        // While the key is evaluated, view() and recno() give the record passed in, so building
        // keys leaves the record pointer alone.
        ScanScope scope(*this, record, recno);
        return key.Evaluate(rt_);
      }) {}

WorkArea::~WorkArea() {
  try {
    // Close() throws when the last flush fails, and an exception leaving a destructor would end
    // the program.
    Close();
  } catch (const std::exception&) {
  }
}

void WorkArea::RequireTable(const char* command) const {
  if (!table_) {
    throw RuntimeFault(FaultKind::kOther,
                       std::string(command) + ": no table is open in work area " + std::to_string(number_));
  }
}

bool WorkArea::Use(const std::string& file, const UseOptions& options) {
  Close();
  areas_.set_neterr(false);
  const std::string path = TableFileName(file);
  std::string alias = options.alias;
  if (alias.empty()) {
    alias = BaseName(path);
    // Cut at the first dot: "cust.dbf" gives CUST, but "old.cust.dbf" gives OLD.
    alias = alias.substr(0, alias.find('.'));
  }
  alias = AsciiUpper(alias);
  int other = areas_.FindAlias(alias);
  // The old table is closed by now, so a refused alias leaves the area empty.
  if (other != 0 && other != number_) {
    throw RuntimeFault(FaultKind::kBadArgument, "Alias name already in use: " + alias);
  }
  DbfTable::Options o;
  o.exclusive = options.exclusive;
  o.read_only = options.read_only;
  o.sync = options.sync;
  o.clock = &rt_.clock();
  o.io = options.io ? options.io : areas_.file_io();
  std::unique_ptr<DbfTable> table;
  try {
    table = DbfTable::Open(path, o);
  } catch (const RuntimeFault& f) {
    if (f.kind() != FaultKind::kInUse) throw;
    areas_.set_neterr(true);
    return false;
  }
  IndexOptions index_options = options.index_options;
  if (!index_options.io) index_options.io = areas_.file_io();
  index_options.auto_flush = false;  // each operation flushes once, under the index lock
  indexes_.Attach(*table, index_options);
  blank_ = table->BlankRecord();
  // Only ownership moves; the table object stays where it is, so the reference given to Attach()
  // remains good. Until this line used() is false.
  table_ = std::move(table);
  alias_ = alias;
  areas_.Invalidate();
  GoTop();
  return true;
}

void WorkArea::Close() {
  if (!table_) return;
  // The guard was made on indexes_.lock(), so it goes before the indexes are closed. run_depth_ is
  // left alone because live ReadRuns count it down themselves.
  run_lock_.reset();
  run_prepared_ = false;
  kept_records_.Clear();
  // An index that cannot be written out now (a full disk) stays marked not
  // clean on disk and is rebuilt from the table when next opened: nothing
  // is lost, and the save that met it has said so already.
  indexes_.CloseAll();
  std::string error;
  try {
    table_->Close();
  } catch (const RuntimeFault& f) {
    // Held back until every member is reset, so a failed flush still leaves the area closed.
    error = f.what();
  }
  table_.reset();
  indexes_.Detach();
  alias_.clear();
  recno_ = 0;
  eof_ = bof_ = true;
  found_ = false;
  record_.clear();
  blank_.clear();
  cursor_synced_ = false;
  filter_.reset();
  locate_for_.reset();
  locate_while_.reset();
  areas_.Invalidate();
  if (!error.empty()) throw RuntimeFault(FaultKind::kOther, error);
}

std::string WorkArea::FieldName(int n) const {
  if (!table_ || n < 1 || n > table_->field_count()) return "";
  return table_->fields()[static_cast<size_t>(n - 1)].name;
}

void WorkArea::ReadField(int field, Value* out) const {
  if (!table_) {
    *out = Value::Nil();
    return;
  }
  table_->GetField(view(), field, out);
}

Value WorkArea::GetField(std::string_view name) const {
  int field = FieldIndex(name);
  if (field < 0) throw RuntimeFault(FaultKind::kUndefined, "Variable does not exist: " + std::string(name));
  Value v;
  ReadField(field, &v);
  return v;
}

// --- indexes -----------------------------------------------------------------

void WorkArea::SetOrder(int order) {
  RequireTable("SET ORDER");
  indexes_.SetOrder(order);
  // The record pointer stays, but the cursor of the newly controlling index has not been placed on
  // that record.
  cursor_synced_ = false;
}

void WorkArea::SetIndex(const std::vector<std::string>& files) {
  RequireTable("SET INDEX");
  // Cleared before opening, so the flag is not left stale if Open() throws.
  cursor_synced_ = false;
  {
    WorkAreas::ScopedSelect select(areas_, number_);
    indexes_.Open(files);
  }
  GoTop();
}

void WorkArea::SetIndexWithKeys(const std::vector<IndexSet::IndexRequest>& files) {
  RequireTable("SET INDEX");
  cursor_synced_ = false;
  {
    WorkAreas::ScopedSelect select(areas_, number_);
    indexes_.Open(files);
  }
  GoTop();
}

std::string WorkArea::IndexProblem(const IndexSet::IndexRequest& request) {
  RequireTable("SET INDEX");
  WorkAreas::ScopedSelect select(areas_, number_);
  return indexes_.Examine(request);
}

void WorkArea::BuildIndexes(const std::vector<IndexSet::IndexRequest>& builds,
                            const std::function<void(size_t)>& writing) {
  RequireTable("INDEX ON");
  WorkAreas::ScopedSelect select(areas_, number_);
  indexes_.BuildSeveral(builds, writing);
}

void WorkArea::IndexOn(const std::string& key_text, const std::string& file) {
  RequireTable("INDEX ON");
  WorkAreas::ScopedSelect select(areas_, number_);
  indexes_.Build(key_text, file);
  cursor_synced_ = false;
  GoTop();
}

void WorkArea::PrepareIndexes(bool all) {
  // Callers passing true, such as the changes, are checked even inside a prepared run.
  if (!all && run_depth_ > 0 && run_prepared_) return;  // checked at the start of the run
  if (indexes_.Prepare(all)) cursor_synced_ = false;
  if (run_depth_ > 0) run_prepared_ = true;
}

WorkArea::ReadRun::ReadRun(WorkArea& area) : area_(area) {
  // Only the outermost run on a shared table locks and checks; nested runs, exclusive tables and
  // empty areas are merely counted.
  if (area_.run_depth_ == 0 && area_.table_ && !area_.table_->exclusive()) {
    area_.run_lock_ = std::make_unique<IndexLock::Guard>(area_.indexes_.lock(), LockMode::kShared);
    // Raised first so that PrepareIndexes() sees a run and sets run_prepared_. If it throws, the
    // destructor will not run, so the handler undoes the count and the lock.
    ++area_.run_depth_;
    try {
      area_.PrepareIndexes(false);  // the one check of the run: the table's count and stamp, the index
    } catch (...) {
      --area_.run_depth_;
      area_.run_lock_.reset();
      throw;
    }
    return;
  }
  ++area_.run_depth_;
}

WorkArea::ReadRun::~ReadRun() {
  // With two nested runs the inner end takes the depth from 2 to 1 and keeps the lock; the outer
  // takes it to 0 and releases it.
  if (--area_.run_depth_ > 0) return;
  area_.run_lock_.reset();
  area_.run_prepared_ = false;
}

void WorkArea::RefreshTable() {
  // Needs an open table. Within a run the count was already checked at the start.
  if (run_depth_ == 0 && !table_->exclusive()) table_->Refresh();
}

void WorkArea::ReadForMove(uint32_t recno, std::string* record) {
  // Every move refreshed the count and stamp before it reads (or its run
  // did), so they tell whether anybody changed the table since.
  const TableStamp now{table_->record_count(), table_->change_stamp()};
  // A differing count or stamp discards all kept records, not just the one asked for.
  if (now != kept_stamp_) {
    kept_records_.Clear();
    kept_stamp_ = now;
  }
  if (const std::string* kept = kept_records_.Find(recno)) {
    record->assign(*kept);
    return;
  }
  table_->ReadRecord(recno, record);
  KeepRecord(recno, *record);
}

void WorkArea::KeepRecord(uint32_t recno, std::string_view record) {
  const TableStamp now{table_->record_count(), table_->change_stamp()};
  // Tested here as well, so that a record is never filed among ones kept under an older stamp.
  if (now != kept_stamp_) {
    kept_records_.Clear();
    kept_stamp_ = now;
  }
  kept_records_.Keep(recno, record);
}

void WorkArea::Reindex() {
  RequireTable("REINDEX");
  WorkAreas::ScopedSelect select(areas_, number_);
  indexes_.Reindex();
  cursor_synced_ = false;
  GoTop();
}

}  // namespace hal
