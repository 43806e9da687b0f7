#include "exchange/todo_exchange.h"

#include "exchange/command_contacts.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/file_names.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "todo/todo_table.h"

namespace hal {

namespace {

constexpr size_t kCategoryWidth = 10;
constexpr size_t kItemWidth = 60;

// Opens TODO.DBF in a free work area for the life of the object.
class TodoTable {
 public:
  explicit TodoTable(Runtime& rt) : rt_(rt), previous_(rt.work_areas().current_number()) {}
  // Reselects the work area that was current at construction. A zero `number_` means no area was
  // ever taken, so there is nothing to close. Exceptions stop here because one leaving a
  // destructor would end the program.
  ~TodoTable() {
    try {
      if (number_ != 0) rt_.work_areas().area(number_).Close();
      rt_.work_areas().Select(previous_);
    } catch (const std::exception&) {
      // Closed anyway.
    }
  }
  TodoTable(const TodoTable&) = delete;
  TodoTable& operator=(const TodoTable&) = delete;

  // "" or why it could not be opened.
  std::string Open() {
    try {
      rt_.work_areas().Select(0);
      // Noted before the table is opened, so the destructor also closes the area when opening
      // fails halfway.
      number_ = rt_.work_areas().current_number();
      if (!OpenTodoTable(rt_, area())) return "TODO.DBF is in use by another user (opened for exclusive use)";
    } catch (const std::exception& fault) {
      return "TODO.DBF: " + DescribeFault(fault);
    }
    return "";
  }
  WorkArea& area() { return rt_.work_areas().area(number_); }

 private:
  Runtime& rt_;
  int previous_;
  int number_ = 0;
};

// A text fitted to `width`, counting the field when it had to be cut.
std::string Fitted(std::string text, size_t width, TableTextLosses* losses) {
  // The text is already in code page 437, one byte per character, so cutting at a byte count
  // cannot split a character.
  if (text.size() > width) {
    ++losses->fields_cut;
    text.resize(width);
  }
  return text;
}

}  // namespace

std::string CollectTodos(Runtime& rt, int32_t from, int32_t to, std::vector<CalendarTodo>* out) {
  if (FindFileAnyCase(std::string(kTodoFile)).empty()) return "";
  TodoTable table(rt);
  if (std::string error = table.Open(); !error.empty()) return error;
  try {
    WorkArea& area = table.area();
    area.indexes().SetOrder(0);  // record order: an import gives them back as they were
    for (area.GoTop(); !area.eof(); area.Skip()) {
      if (area.cursor().deleted()) continue;
      const TodoItem item = CurrentTodoItem(area);
      // Once either bound is given, an item without a due date is left out. With `from` 100 and
      // `to` 0, due days 0 and 99 are skipped and 100 is kept.
      if ((from != 0 || to != 0) && (item.doby == 0 || (from != 0 && item.doby < from) || (to != 0 && item.doby > to)))
        continue;
      CalendarTodo t;
      t.summary = FieldToUtf8(item.item);
      t.category = FieldToUtf8(item.category);
      t.priority = std::atoi(item.priority.c_str());
      t.due = item.doby;
      t.done = item.done;
      t.description = MemoToUtf8(area.GetField("LONG_DESC").text());
      t.uid = "todo-" + std::to_string(area.recno()) + "@haldor";
      out->push_back(std::move(t));
    }
  } catch (const std::exception& fault) {
    return "TODO.DBF: " + DescribeFault(fault);
  }
  return "";
}

TodoImportCounts ImportTodos(Runtime& rt, const std::vector<CalendarTodo>& todos) {
  TodoImportCounts counts;
  if (todos.empty()) return counts;
  TodoTable table(rt);
  if (counts.error = table.Open(); !counts.error.empty()) return counts;
  try {
    WorkArea& area = table.area();
    for (const CalendarTodo& t : todos) {
      TableTextLosses losses;
      TodoItem item;
      // Converted and cut before the duplicate check, so that a summary longer than 60 characters
      // still matches the shortened text an earlier import stored.
      item.category = Fitted(Utf8ToField(TrimBlanks(t.category), &losses), kCategoryWidth, &losses);
      item.item = Fitted(Utf8ToField(TrimBlanks(t.summary), &losses), kItemWidth, &losses);
      item.doby = t.due;
      bool present = false;
      // Each item scans from the top again, so it is also compared with those added earlier in
      // this run; a file that repeats an item adds it once.
      for (area.GoTop(); !area.eof() && !present; area.Skip()) {
        const TodoItem other = CurrentTodoItem(area);
        present = TrimTrailingBlanks(other.category) == TrimTrailingBlanks(item.category) &&
                  TrimTrailingBlanks(other.item) == TrimTrailingBlanks(item.item) && other.doby == item.doby;
      }
      if (present) {
        ++counts.duplicates;
        continue;
      }
      const std::string description = Fitted(Utf8ToMemo(t.description, &losses), kLongDescriptionWidth, &losses);
      std::vector<FieldValue> values = {
          {"CATEGORY", Value::Chars(item.category)},
          {"ITEM", Value::Chars(item.item)},
          {"PRIORITY", Value::Chars(StoredPriority(std::to_string(t.priority)))},
          {"DOBY", Value::Date(t.due)},
          {"DONE", Value::Logical(t.done)},
          {"LONG_DESC", Value::Chars(description)},
      };
      if (!area.changes().AppendRecordWith(values)) {
        counts.error = "TODO.DBF: another user's change held the table";
        break;
      }
      area.changes().Unlock();
      ++counts.added;
      // Merged only after a successful append, which keeps the losses of duplicates and of a
      // failed item out of the totals.
      counts.losses.fields_with_lost_characters += losses.fields_with_lost_characters;
      counts.losses.fields_cut += losses.fields_cut;
    }
  } catch (const std::exception& fault) {
    counts.error = "TODO.DBF: " + DescribeFault(fault);
  }
  return counts;
}

}  // namespace hal
