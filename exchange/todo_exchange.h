// The to-do table (TODO.DBF, todo/todo_table.h) to and from the VTODOs of
// iCalendar files.
#ifndef HALDOR_EXCHANGE_TODO_EXCHANGE_H_
#define HALDOR_EXCHANGE_TODO_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/calendar_todo.h"
#include "exchange/table_text.h"

namespace hal {

class Runtime;

// Appends, in record order, the to-do items of the current directory's TODO.DBF (none when
// there is no table; nothing is created) that are not marked for deletion
// and, when `from` or `to` is given (day numbers, 0 for no bound), are due
// within them. Returns "" or the error.
std::string CollectTodos(Runtime& rt, int32_t from, int32_t to, std::vector<CalendarTodo>* out);

struct TodoImportCounts {
  uint64_t added = 0;
  uint64_t duplicates = 0;  // the same category, item and due date already there
  TableTextLosses losses;   // of the items added
  std::string error;
};

// Adds each item to TODO.DBF (created when missing, as the to-do list does)
// in one write, unless it is already there: ITEM the summary, CATEGORY,
// PRIORITY as the list stores it, DOBY the due date, DONE, LONG_DESC the
// description (texts cut to their fields are counted).
TodoImportCounts ImportTodos(Runtime& rt, const std::vector<CalendarTodo>& todos);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_TODO_EXCHANGE_H_
