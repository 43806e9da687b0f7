/*
 * Splits two "$"-separated lists in step, declares one prompt per item and runs the light-bar menu
 * over them. The bar's colour is set before the first prompt and put back on both ways out.
 */
#include "ui/dialogs/menu_bar.h"

#include <string>

#include "runtime/core/ascii_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/dialogs/error_box.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/helpers/current_colors.h"

namespace hal::ui {

int HorizontalMenu(Runtime& rt, int row, int col, int gap, std::string_view prompts, std::string_view messages,
                   std::optional<std::string_view> color) {
  Console& console = rt.console();
  const std::string bar_color = color && console.IsColor() ? std::string(*color) : std::string("w/n,i");
  const std::string previous = console.SetColor(bar_color);

  if (prompts.find('$') == std::string_view::npos) {
    ShowErrorBox(rt, kHorizontalMenuError);
    RestoreColor(console, previous);
    return 1;
  }

  std::string list(TrimTrailingBlanks(prompts));
  // With a closing "$" guaranteed, the find in the loop always succeeds and the last prompt needs
  // no special case.
  if (list.empty() || list.back() != '$') list += '$';

  std::string_view rest = list;
  std::string_view notes = messages;
  // A column past any screen coordinate ends the bar; the prompts beyond it
  // could not be seen anyway.
  long next_col = col;
  // One remaining character can only be a "$", so nothing is left to place; an empty item between
  // two "$" still becomes a prompt.
  while (rest.size() > 1) {
    const size_t end = rest.find('$');
    const std::string_view prompt = rest.substr(0, end);
    std::string_view message;
    if (const size_t note_end = notes.find('$'); note_end != std::string_view::npos) {
      message = notes.substr(0, note_end);
      notes.remove_prefix(note_end + 1);
    }
    AddPrompt(rt, row, static_cast<int>(next_col), prompt, message);
    rest.remove_prefix(end + 1);
    // "Next$Prev$" from column 2 with gap 3 puts Next at 2 and Prev at 2 + 4 + 3 = 9.
    next_col += static_cast<long>(prompt.size()) + gap;
    if (next_col > 32767 || next_col < -32768) break;
  }

  const int choice = RunPromptMenu(rt, "MENUH");
  RestoreColor(console, previous);
  return choice;
}

}  // namespace hal::ui
