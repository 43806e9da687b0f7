/*
 * Turns a hot key pressed on a memo placeholder into an EditMemo call, taking the last digit of
 * the variable's name as an index from 1 into memo_fields.
 */
#include "ui/memo/memo_hot_key.h"

#include "runtime/screen/keyboard.h"
#include "ui/memo/memo_pad.h"

namespace hal::ui {

void HandleMemoHotKey(Runtime& rt, const HotKeyContext& context, std::span<const std::string> memo_fields) {
  const std::string& name = context.variable;
  if (name.compare(0, 5, "HOLD_") != 0 || name.empty()) return;
  const char last = name.back();
  if (last < '1' || last > '9') return;
  // HOLD_MEMO3 gives k = 3 and so memo_fields[2]; an empty name there counts as no memo.
  const size_t k = static_cast<size_t>(last - '0');
  if (k > memo_fields.size() || memo_fields[k - 1].empty()) return;
  EditMemo(rt, memo_fields[k - 1]);
}

}  // namespace hal::ui
