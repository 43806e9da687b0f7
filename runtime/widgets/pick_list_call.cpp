/*
 * Converts run-time values into the texts, flags and start position that PickList takes, then runs
 * the list. The texts are built first because their number, not the array's length, decides how
 * many flags are made.
 */
#include "runtime/widgets/pick_list_call.h"

#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"

namespace hal {

std::vector<std::string> PickItemsFromValue(const Value& items) {
  std::vector<std::string> out;
  if (!items.is_array()) return out;
  for (const Value& element : items.array().elements()) {
    // Ending at the first unusable element keeps item numbers equal to array positions: "A", "B",
    // unset, "C" gives two items.
    if (!element.is_text() || element.text().empty()) break;
    out.push_back(element.text());
  }
  return out;
}

std::vector<bool> PickSelectableFromValue(Runtime& rt, const Value& selectable, size_t count) {
  std::vector<bool> flags(count, true);
  if (selectable.is_logical()) {
    flags.assign(count, selectable.logical());
    return flags;
  }
  if (!selectable.is_array()) return flags;
  const auto& elements = selectable.array().elements();
  const ConditionChecker& check = rt.console().condition_checker();
  // Both bounds are needed, as the flag array may be longer or shorter than the list; flags it
  // does not reach stay true.
  for (size_t i = 0; i < count && i < elements.size(); ++i) {
    const Value& e = elements[i];
    if (e.is_logical()) {
      flags[i] = e.logical();
    } else if (e.is_text() && !e.text().empty() && check) {
      try {
        flags[i] = check(rt, e.text());
      } catch (const RuntimeFault&) {
        flags[i] = true;  // a condition that cannot be evaluated does not hide the item
      }
    }
  }
  return flags;
}

int AChoice(Runtime& rt, int top, int left, int bottom, int right, const Value& items, const Value& selectable,
            PickUserFunction user_function, int initial_item, int initial_row) {
  std::vector<std::string> texts = PickItemsFromValue(items);
  // The count is taken before the texts are moved into the list.
  const size_t count = texts.size();
  PickList list(rt, top, left, bottom, right, std::move(texts));
  list.set_selectable(PickSelectableFromValue(rt, selectable, count));
  list.set_user_function(std::move(user_function));
  list.set_initial(initial_item > 0 ? initial_item : 1, initial_row > 0 ? initial_row : 0);
  return list.Run();
}

}  // namespace hal
