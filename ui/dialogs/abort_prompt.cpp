/*
 * Runs a two-item menu in a pop-up, steered twice by the keyboard's last key: the prompt appears
 * only if that key is Esc, and the menu is run again while it stays Esc.
 */
#include "ui/dialogs/abort_prompt.h"

#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr std::string_view kAbort = "Abort";
constexpr std::string_view kDontAbort = "Don't Abort";

}  // namespace

bool ConfirmAbandon(Runtime& rt, std::optional<std::string_view> color, std::optional<AbandonPromptRect> rect) {
  StartToolkit(rt);
  Keyboard& keyboard = rt.console().keyboard();
  if (keyboard.last_key() != key::kEsc) return false;

  const AbandonPromptRect box = rect.value_or(AbandonPromptRect{});
  const int row = rect ? box.top + 1 : 11;
  const int first_col = rect ? box.left + 2 : 31;
  // With left = 20 the first item starts at column 22 and the second at 22 + 5 + 2 = 29.
  const int second_col = rect ? first_col + static_cast<int>(kAbort.size()) + 2 : 39;

  const std::optional<std::string> popmenu = ToolkitColor(rt, kPopupMenuColor);
  std::optional<std::string_view> window_color = color;
  // The view points into popmenu, which must therefore live until OpenPopup has returned.
  if (!window_color && popmenu) window_color = *popmenu;
  const std::string handle = OpenPopup(rt, box.top, box.left, box.bottom, box.right, window_color);
  int choice = 0;
  while (keyboard.last_key() == key::kEsc) {
    AddPrompt(rt, row, first_col, kAbort);
    AddPrompt(rt, row, second_col, kDontAbort);
    choice = RunPromptMenu(rt, "ABORT");
  }
  ClosePopup(rt, handle);
  return choice == 1;
}

}  // namespace hal::ui
