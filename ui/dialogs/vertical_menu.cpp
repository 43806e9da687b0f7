/*
 * Sizes a pop-up window to its longest text, fills it with numbered prompts and lets the light-bar
 * menu choose among them. The toolkit is started first because the window's colour is read from a
 * variable it sets up.
 */
#include "ui/dialogs/vertical_menu.h"

#include <algorithm>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/helpers/screen_math.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

int VerticalMenu(Runtime& rt, std::string_view title, std::span<const std::string> options) {
  StartToolkit(rt);
  Console& console = rt.console();
  console.SetCursorOn(false);
  if (options.size() < 2) return 0;
  const std::span<const std::string> shown = options.first(std::min(options.size(), kMenuVMaxOptions));

  size_t width = title.size();
  for (const std::string& option : shown) width = std::max(width, option.size());
  const int w = IntPart(static_cast<double>(width));
  const int count = static_cast<int>(shown.size());
  // With w = 20, left is INT(59 / 2 - 1) = 28 and right is 50; the options then fill columns 30 to
  // 49, just inside the border.
  const int left = IntPart((79.0 - w) / 2 - 1);
  const int right = IntPart(static_cast<double>(left) + w + 2);

  const std::optional<std::string> color = ToolkitColor(rt, kPopupColor);
  const std::string handle = OpenPopup(rt, 5, left, 6 + count, right, color);
  SayOnScreen(console, 5, left + 1, title);
  // Rows and choices count from 1, the span from 0.
  for (int k = 1; k <= count; ++k) AddPrompt(rt, 5 + k, left + 2, shown[k - 1]);
  const int choice = RunPromptMenu(rt, "MENU_V");
  ClosePopup(rt, handle);
  console.SetCursorOn(true);
  return choice;
}

}  // namespace hal::ui
