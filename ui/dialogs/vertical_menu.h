// MENU_V: a vertical light-bar menu in a pop-up window, centred across the
// screen from row 5, its title set into the top border.
#ifndef HALDOR_UI_DIALOGS_VERTICAL_MENU_H_
#define HALDOR_UI_DIALOGS_VERTICAL_MENU_H_

#include <span>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The most options a vertical menu shows; later ones are ignored.
inline constexpr size_t kMenuVMaxOptions = 15;

// MENU_V(title, option 1, option 2 [, ... option 15]): with w the longest of
// the title and the options, opens MAKEBOX(5, left, 6 + n, left + w + 2,
// C_POPCOL) with left = INT((79 - w) / 2 - 1), writes the title at
// (5, left+1), the options as prompts at (5+k, left+2) and runs the
// light-bar menu; closes the window. Returns the chosen option's number, 0
// on Esc. With fewer than two options returns 0 at once, without a window
// (the cursor is then left off, as it is while the menu runs).
int VerticalMenu(Runtime& rt, std::string_view title, std::span<const std::string> options);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_VERTICAL_MENU_H_
