// The to-do table TODO.DBF and its three indexes: creating and opening
// them, the priority as it is stored, and the changes the to-do manager
// makes (a new task in one write, a task changed under its record lock, the
// pack on leaving under exclusive use).
#ifndef HALDOR_TODO_TODO_TABLE_H_
#define HALDOR_TODO_TODO_TABLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {

class Runtime;
class WorkArea;

inline constexpr std::string_view kTodoFile = "TODO.DBF";
inline constexpr std::string_view kTodoStructure = "CATEGORY,C,10:ITEM,C,60:PRIORITY,C,2:DOBY,D:DONE,L:LONG_DESC,C,231";
// The longest long description the table holds.
inline constexpr size_t kLongDescriptionWidth = 231;

struct TodoIndex {
  std::string_view file;
  std::string_view key;
};

// In the order they are opened: category (within it the highest priority
// first), priority (highest first), due date (earliest first).
inline constexpr std::array<TodoIndex, 3> kTodoIndexes = {{
    {"TODO.NTX", "category+descend(priority)"},
    {"TODOP.NTX", "descend(priority)"},
    {"TODOD.NTX", "doby"},
}};

// One task as the entry form edits it.
struct TodoItem {
  std::string category;
  std::string item;
  std::string priority;  // as typed; stored through StoredPriority()
  int32_t doby = 0;      // a day number, 0 for the blank date
  bool done = false;
};

// The priority as the table stores it: the number the text holds (VAL)
// formatted with the picture "99", right-aligned in two characters; " 7"
// for "7", " 0" for text that is no number.
std::string StoredPriority(std::string_view typed);

// Opens TODO.DBF in `area` (the current one), creating it first when it
// does not exist; when any of the three index files is missing, builds all
// three; opens them in order (category controlling) and goes to the first
// record. Throws RuntimeFault as opening and index building do; returns
// false when another user holds the table.
bool OpenTodoTable(Runtime& rt, WorkArea& area);

// Adds `task` as one new record in one write (the long description blank)
// and goes to it. False when the table was busy with another user.
bool AddTodoItem(WorkArea& area, const TodoItem& task);

// Stores `task` into the current record under its record lock (the long
// description kept). False when the lock was refused or nothing is current.
bool StoreTodoItem(WorkArea& area, const TodoItem& task);

// Stores `text` (cut to 231 characters) as the current record's long
// description under its record lock; false when the lock was refused.
bool StoreLongDescription(WorkArea& area, std::string_view text);

// The task of the current record.
TodoItem CurrentTodoItem(const WorkArea& area);

}  // namespace hal

#endif  // HALDOR_TODO_TODO_TABLE_H_
