// POPEX: a pop-up pick list of the files fitting a wildcard.
#ifndef HALDOR_UI_MEMO_FILE_PICK_LIST_H_
#define HALDOR_UI_MEMO_FILE_PICK_LIST_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The title shown when none is given.
inline constexpr std::string_view kPopExDefaultTitle = "Select: ";

// POPEX(wildcard [, title]): runs INITSUP and hides the cursor. An empty
// wildcard, or one no file fits, gives "". Otherwise the names of the
// fitting files, sorted, are offered in a window of columns 30-50, rows
// max(2, 12 - k) to min(22, 12 + k + 1) with k = n / 2 rounded up, opened
// in C_POPCOL with "[" + the title cut to 16 + "]" at (top, 31); the list
// fills rows top+1 .. bottom-1, columns 31-49. Returns the chosen name
// behind the wildcard's directory part (up to its last "/", "\" or ":"),
// or "" on Esc; the window closes and the cursor is shown.
std::string PickFile(Runtime& rt, std::string_view wildcard, std::optional<std::string_view> title = std::nullopt);

}  // namespace hal::ui

#endif  // HALDOR_UI_MEMO_FILE_PICK_LIST_H_
