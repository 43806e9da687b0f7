// MENUH: a horizontal light-bar menu built from "$"-separated lists; the
// record screen's command bar.
#ifndef HALDOR_UI_DIALOGS_MENU_BAR_H_
#define HALDOR_UI_DIALOGS_MENU_BAR_H_

#include <optional>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The message of the error box MENUH shows for a prompt list without "$".
inline constexpr std::string_view kHorizontalMenuError = "Error in call to function MENUH()";

// MENUH(row, col, gap, prompts [, messages [, colour]]): places the prompts
// of `prompts` ("Next$Prev$...", the last "$" optional; trailing blanks are
// dropped) on `row` from `col`, each `gap` columns after the end of the one
// before, and runs the light-bar menu from the first prompt. The n-th item
// of `messages` is the n-th prompt's message when a "$" ends it; once the
// message list has no "$" left, the remaining prompts get none. Runs in
// `color` on a colour display, else in "w/n,i"; the colour setting is put
// back afterwards. Returns the chosen prompt's number, 0 on Esc. A prompt
// list without any "$" shows the error box with kHorizontalMenuError instead
// and returns 1.
int HorizontalMenu(Runtime& rt, int row, int col, int gap, std::string_view prompts, std::string_view messages = {},
                   std::optional<std::string_view> color = std::nullopt);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_MENU_BAR_H_
