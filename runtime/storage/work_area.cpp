// WorkArea: opening and closing tables, and the parts that act on them.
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

void RequireTable(const DbfTable* table, const char* command, int number) {
  if (!table) {
    throw RuntimeFault(FaultKind::kOther,
                       std::string(command) + ": no table is open in work area " + std::to_string(number));
  }
}

WorkArea::WorkArea(Runtime& rt, WorkAreas& areas, int number)
    : rt_(rt),
      areas_(areas),
      number_(number),
      index_set_(rt,
                 [this](Expression& key, std::string_view record, uint32_t recno) -> const Value& {
                   RecordCursor::ScanScope scope(cursor_, record, recno);
                   return key.Evaluate(rt_);
                 }),
      cursor_(rt, areas, number, alias_, index_set_),
      record_(cursor_),
      changes_(areas, number, table_, index_set_, cursor_),
      indexes_(areas, number, table_, index_set_, cursor_),
      table_commands_(rt, areas, *this, number, table_, index_set_, cursor_) {}

WorkArea::~WorkArea() {
  try {
    // Close() throws when the last flush fails, and an exception leaving a destructor would end
    // the program.
    Close();
  } catch (const std::exception&) {
  }
}

bool WorkArea::Use(const std::string& file, const UseOptions& options) {
  Close();
  areas_.set_neterr(false);
  const std::string path = TableFileName(file);
  std::string alias = options.alias;
  if (alias.empty()) {
    alias = BaseName(path);
    alias = alias.substr(0, alias.find('.'));
  }
  alias = AsciiUpper(alias);
  int other = areas_.FindAlias(alias);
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
  index_set_.Attach(*table, index_options);
  table_ = std::move(table);
  cursor_.Attach(*table_);
  record_.Attach(*table_);
  alias_ = alias;
  areas_.Invalidate();
  cursor_.GoTop();
  return true;
}

void WorkArea::Close() {
  if (!table_) return;
  cursor_.Detach();
  record_.Detach();
  // An index that cannot be written out now (a full disk) stays marked not
  // clean on disk and is rebuilt from the table when next opened: nothing
  // is lost, and the save that met it has said so already.
  index_set_.CloseAll();
  std::string error;
  try {
    table_->Close();
  } catch (const RuntimeFault& f) {
    error = f.what();
  }
  table_.reset();
  index_set_.Detach();
  alias_.clear();
  areas_.Invalidate();
  if (!error.empty()) throw RuntimeFault(FaultKind::kOther, error);
}

}  // namespace hal
