// ACHOICE(t, l, b, r, items [, selectable] [, user function] [, initial
// item] [, initial row]) as a program calls it: the items and the
// selectable flags come as run-time values and are turned into what
// PickList takes.
#ifndef HALDOR_RUNTIME_WIDGETS_PICK_LIST_CALL_H_
#define HALDOR_RUNTIME_WIDGETS_PICK_LIST_CALL_H_

#include <string>
#include <vector>

#include "runtime/lang/value.h"
#include "runtime/widgets/pick_list.h"

namespace hal {

class Runtime;

// The items of an array value: its elements up to the first one that is not
// a non-empty character string (unset trailing elements end the list). A
// value that is not an array gives no items.
std::vector<std::string> PickItemsFromValue(const Value& items);

// The selectable flags for `count` items. An array gives one flag per
// element: a logical as it is, a text evaluated as a condition (with the
// console's condition checker; a text that cannot be evaluated, or no
// checker, counts as selectable), anything else selectable; elements beyond
// the array are selectable. A single logical applies to every item. An
// empty text, a zero, an unset or any other value makes every item
// selectable.
std::vector<bool> PickSelectableFromValue(Runtime& rt, const Value& selectable, size_t count);

// Runs the pick list; returns the chosen item's number, 0 on Esc. An empty
// `user_function` means none. The initial item is 1-based, the initial row
// 0-based; 0 for either means the default (the first item, the top row).
int AChoice(Runtime& rt, int top, int left, int bottom, int right, const Value& items, const Value& selectable,
            PickUserFunction user_function, int initial_item, int initial_row);

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_PICK_LIST_CALL_H_
