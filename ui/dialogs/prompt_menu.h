// Running the light-bar menu for a dialog: the dialog declares its prompts
// (Console::prompts()) and lets the user pick one. The choice is kept in a
// private variable of the dialog's own procedure activation, so it neither
// reads nor changes a caller's variable, and every run starts on the first
// prompt.
#ifndef HALDOR_UI_DIALOGS_PROMPT_MENU_H_
#define HALDOR_UI_DIALOGS_PROMPT_MENU_H_

#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// Adds an item to the next menu at (row, col) with its message ("" for none).
void AddPrompt(Runtime& rt, int row, int col, std::string_view text, std::string_view message = {});

// MENU TO over the pending prompts, the highlight starting on the first one,
// inside an activation named `procedure` (what a hot key is told). Returns
// the chosen prompt's number, 0 on Esc or when no prompt is pending.
int RunPromptMenu(Runtime& rt, std::string_view procedure);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_PROMPT_MENU_H_
