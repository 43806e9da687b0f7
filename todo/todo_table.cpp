#include "todo/todo_table.h"

#include <cmath>
#include <vector>

#include "runtime/lang/number_format.h"
#include "runtime/lang/value_text.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "ui/records/build_table.h"

namespace hal {

namespace {

// LONG_DESC is left out on purpose of the write: storing an edited task leaves the description as
// it was, and a new record gets a blank one.
std::vector<FieldValue> Values(const TodoItem& task) {
  return {{"CATEGORY", Value::Chars(task.category)},
          {"ITEM", Value::Chars(task.item)},
          {"PRIORITY", Value::Chars(StoredPriority(task.priority))},
          {"DOBY", Value::Date(task.doby)},
          {"DONE", Value::Logical(task.done)}};
}

// Runs `change` on the current record under its lock.
template <typename Change>
bool UnderLock(WorkArea& area, Change change) {
  // The lock is tried last, so the early return never leaves one held.
  if (!area.used() || area.eof() || !area.changes().Lock()) return false;
  // Released whether the change is stored or refused with a fault.
  struct Release {
    WorkArea& area;
    ~Release() { area.changes().Unlock(); }
  } release{area};
  return change();
}

}  // namespace

// The fraction is cut, not rounded: "7.9" is stored as " 7". The fixed width matters because two
// indexes compare this text character by character, and " 7" must sort below "10".
std::string StoredPriority(std::string_view typed) {
  const Value n = NumberFromText(typed);
  const double value = n.is_number() ? std::trunc(n.number()) : 0;
  return FormatNumber(value, 2, 0);
}

bool OpenTodoTable(Runtime& rt, WorkArea& area) {
  if (!FileExists(kTodoFile)) ui::CreateTableFromFieldList(rt, std::string(kTodoFile), Value::Chars(kTodoStructure));
  if (!area.Use(std::string(kTodoFile))) return false;
  bool all_there = true;
  for (const TodoIndex& index : kTodoIndexes) all_there = all_there && FileExists(index.file);
  std::vector<std::string> files;
  for (const TodoIndex& index : kTodoIndexes) {
    if (!all_there) area.indexes().IndexOn(std::string(index.key), std::string(index.file));
    files.emplace_back(index.file);
  }
  // The position in this list becomes the order number that the manager passes to SetOrder(),
  // starting at 1.
  area.indexes().SetIndex(files);
  area.GoTop();
  return true;
}

bool AddTodoItem(WorkArea& area, const TodoItem& task) {
  if (!area.changes().AppendRecordWith(Values(task))) return false;
  // The appended record is still locked after the write and is released here.
  area.changes().Unlock();
  return true;
}

bool StoreTodoItem(WorkArea& area, const TodoItem& task) {
  return UnderLock(area, [&] { return area.changes().ReplaceFields(Values(task)); });
}

bool StoreLongDescription(WorkArea& area, std::string_view text) {
  return UnderLock(area, [&] {
    return area.changes().Replace("LONG_DESC",
                                  Value::Chars(text.substr(0, std::min(text.size(), kLongDescriptionWidth))));
  });
}

TodoItem CurrentTodoItem(const WorkArea& area) {
  TodoItem task;
  task.category = TextOrEmpty(area.GetField("CATEGORY"));
  task.item = TextOrEmpty(area.GetField("ITEM"));
  task.priority = TextOrEmpty(area.GetField("PRIORITY"));
  const Value doby = area.GetField("DOBY");
  task.doby = doby.is_date() ? doby.day() : 0;
  const Value done = area.GetField("DONE");
  task.done = done.is_logical() && done.logical();
  return task;
}

}  // namespace hal
