// TODOLIST: the to-do manager. A table browser over TODO.DBF in the upper
// part of the screen, the highlighted task in full below it, which is also
// the entry form; single letters add, edit, delete, filter, re-order, print
// and write a longer description. Tasks marked for deletion stay in the
// list with "*" before the item until the manager is left, when the table
// is packed.
#ifndef HALDOR_TODO_TODO_MANAGER_H_
#define HALDOR_TODO_TODO_MANAGER_H_

#include <functional>
#include <string>
#include <string_view>

namespace hal {

class Runtime;

// The program's texts.
inline constexpr std::string_view kTodoTitle = " Todo Manager ";
inline constexpr std::string_view kTodoLegend =
    "Q)uit    E)dit    A)dd     D)elete    F)ilter    M)emo    P)rint   O)rder";
inline constexpr std::string_view kTodoItemLabel = "Item........";
inline constexpr std::string_view kTodoFieldLabels =
    "Category....              Priority..       Do By..           Done?..   ";
inline constexpr std::string_view kPacking = "PACKING....";

// What the manager calls on other modules.
struct TodoHooks {
  // LISTER() over the to-do table, in the order chosen, with an empty
  // QUERY_EXP of the manager's own hiding the contact query. Empty: P
  // prints nothing.
  std::function<void(Runtime& rt)> print_list;
};

// TODOLIST(): runs the manager in a free work area, creating TODO.DBF and
// building its indexes when they are missing. Returns "" with the work area
// selection, the colour setting and the screen as before and the to-do table
// closed; F10 stays bound to queue Ctrl-W. When another user holds the
// table, or it cannot be opened, says so and returns.
std::string RunTodoList(Runtime& rt, const TodoHooks& hooks = {});

}  // namespace hal

#endif  // HALDOR_TODO_TODO_MANAGER_H_
