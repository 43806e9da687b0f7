/*
 * Opens a small definitions table in a spare work area and puts the caller's area back afterwards.
 * The constructor notes the current area, Open() moves to a free one, and the destructor closes
 * the table and returns, also after a failed Open().
 */
#include "ui/records/definitions_table.h"

#include <exception>
#include <string>

#include "runtime/core/fault.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/records/build_table.h"

namespace hal::ui {

DefinitionsTable::DefinitionsTable(Runtime& rt, const DefinitionsTableKind& kind)
    : rt_(rt), kind_(kind), home_(rt.work_areas().current_number()) {}

DefinitionsTable::~DefinitionsTable() {
  try {
    if (area_ != nullptr) area_->Close();
  } catch (const std::exception&) {
    // Closing flushes nothing the user is waiting for: every change was
    // written when it was made.
  }
  // Outside the try block, so the caller's area is selected again even when closing throws.
  rt_.work_areas().Select(home_);
}

bool DefinitionsTable::Open(Access access) {
  const std::string file(kind_.file);
  const int free = rt_.work_areas().FreeArea();
  if (free == 0) {
    ShowMessage(rt_, {"No free work area to open " + file});
    return false;
  }
  // Selecting the free area precedes creation because CreateTableFromFieldList refuses to work
  // while the current area holds a table.
  rt_.work_areas().Select(free);
  WorkArea& area = rt_.work_areas().current();
  try {
    if (access == Access::kCreate && !FileExists(kind_.file) &&
        !CreateTableFromFieldList(rt_, std::string(kind_.create_name), Value::Chars(kind_.structure))) {
      ShowMessage(rt_, {file + " could not be created"});
      return false;
    }
    WorkArea::UseOptions options;
    options.read_only = access == Access::kRead;
    if (!area.Use(file, options)) {
      ShowMessage(rt_, {file + " is in use by another user"});
      return false;
    }
    for (std::string_view field : kind_.required_fields) {
      if (area.record().FieldIndex(field) < 0) {
        // Closed here because area_ is not set yet, and the destructor closes only what area_
        // points to.
        area.Close();
        ShowMessage(rt_, {file + " is not a table of " + std::string(kind_.contents)});
        return false;
      }
    }
  } catch (const RuntimeFault& fault) {
    ShowMessage(rt_, {file + " cannot be opened:", fault.description().substr(0, 60)});
    return false;
  }
  area_ = &area;
  return true;
}

}  // namespace hal::ui
