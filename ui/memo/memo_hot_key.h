// DO_MEM_ED: the record editor's F3 key. On one of the memo placeholders of
// a page it opens the memo pad for the memo field that placeholder stands
// for; anywhere else it does nothing.
#ifndef HALDOR_UI_MEMO_MEMO_HOT_KEY_H_
#define HALDOR_UI_MEMO_MEMO_HOT_KEY_H_

#include <span>
#include <string>

namespace hal {
class Runtime;
struct HotKeyContext;
}  // namespace hal

namespace hal::ui {

// The placeholders' names are kMemoPlaceholder + 1 .. 9.
inline constexpr std::string_view kMemoPlaceholder = "HOLD_MEMO";
inline constexpr int kMemoPlaceholders = 9;

// DO_MEM_ED: when the field being edited (context.variable) is a HOLD_
// placeholder, takes its last character as the number k and runs
// EditMemo(memo_fields[k - 1]); otherwise, or when there is no k-th name,
// does nothing.
void HandleMemoHotKey(Runtime& rt, const HotKeyContext& context, std::span<const std::string> memo_fields);

}  // namespace hal::ui

#endif  // HALDOR_UI_MEMO_MEMO_HOT_KEY_H_
