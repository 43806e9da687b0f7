/*
 * Shows a fixed page of key descriptions in a pop-up and takes it down after a key or a time
 * limit. The box is opened first, the lines are written over it, and the handle from OpenPopup
 * goes back to ClosePopup at the end.
 */
#include "find/navigation_help.h"

#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// Bounds the wait, so a page left alone closes by itself.
constexpr double kHelpSeconds = 30;

// `row` is a screen row, not an offset into the box, so moving the box means renumbering the
// lines.
struct HelpLine {
  int row;
  std::string text;
};

}  // namespace

void ShowNavigationHelp(Runtime& rt) {
  // One blank and 62 line characters take columns 5 to 67, inside the box's right edge at 70.
  const std::string rule = " " + std::string(62, '\xCD');
  const HelpLine lines[] = {
      {2, rule},
      {3, " Press this Key:              To Do This:"},
      {4, rule},
      {5, std::string(" \x18") + " (Up arrow) ............... Move up one row."},
      {6, std::string(" \x19") + " (Down arrow) ............. Move down one row."},
      {7, std::string(" \x1B") + " (Left arrow) ............. Move left one column."},
      {8, std::string(" \x1A") + " (Right arrow) ............ Move right one column."},
      {9, std::string(" ^\x1B") + " (Ctrl-Left arrow) ....... Pan left one column."},
      {10, std::string(" ^\x1A") + " (Ctrl-Right arrow) ...... Pan right one column."},
      {11, " Home ....................... Leftmost current screen column."},
      {12, " End ........................ Rightmost current screen column."},
      {13, " ^Home (Ctrl-Home) .......... Leftmost column."},
      {14, " ^End (Ctrl-End) ............ Rightmost column."},
      {15, " PgUp ....................... Scroll up one screen."},
      {16, " PgDn ....................... Scroll down one screen."},
      {17, " ^PgUp (Ctrl-PgUp) .......... First row of current column."},
      {18, " ^PgDn (Ctrl-PgDn) .......... Last row of current column."},
      {19, rule},
      {20, "           Press ESC or ENTER to return to TableView"},
      {21, " "},
      {22, "    You can PAN right/left if there are columns out there."},
  };
  // Rows 1 and 23 are the box's edges, which leaves rows 2 to 22 for the 21 lines.
  const std::string box = ui::OpenPopup(rt, 1, 4, 23, 70, ui::ToolkitColor(rt, ui::kPopupColor));
  for (const HelpLine& line : lines) ui::SayOnScreen(rt.console(), line.row, 5, line.text);
  // The key's value is not looked at, so any key ends the wait.
  rt.console().keyboard().Inkey(kHelpSeconds);
  ui::ClosePopup(rt, box);
}

}  // namespace hal
