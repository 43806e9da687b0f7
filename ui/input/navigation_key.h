// GETAKEY: what the last key of a page of a form asks the pages to do.
#ifndef HALDOR_UI_INPUT_NAVIGATION_KEY_H_
#define HALDOR_UI_INPUT_NAVIGATION_KEY_H_

#include <string_view>

namespace hal::ui {

// The navigation words.
inline constexpr std::string_view kNavForward = "FWD";
inline constexpr std::string_view kNavBackward = "BWD";
inline constexpr std::string_view kNavEscape = "ESC";
inline constexpr std::string_view kNavSave = "CTW";

// GETAKEY(key): Up and PgUp go back ("BWD"), Esc leaves ("ESC"), Ctrl-W
// saves ("CTW"); every other key, Down, Enter and PgDn among them, goes on
// ("FWD").
std::string_view NavigationForKey(int key);

}  // namespace hal::ui

#endif  // HALDOR_UI_INPUT_NAVIGATION_KEY_H_
