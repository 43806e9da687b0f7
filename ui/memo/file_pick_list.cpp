/*
 * Lets the user choose one file from a sorted pop-up list sized to the number of matches. The
 * result is a path ready to open, or an empty string when nothing was chosen, so callers need just
 * one test.
 */
#include "ui/memo/file_pick_list.h"

#include <algorithm>
#include <vector>

#include "runtime/core/text_utils.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/widgets/pick_list.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr int kLeft = 30;
constexpr int kRight = 50;
constexpr int kMiddleRow = 12;
constexpr int kHighestTop = 2;
constexpr int kLowestBottom = 22;
constexpr size_t kTitleWidth = 16;

}  // namespace

std::string PickFile(Runtime& rt, std::string_view wildcard, std::optional<std::string_view> title) {
  StartToolkit(rt);
  Console& console = rt.console();
  console.SetCursorOn(false);
  if (wildcard.empty()) return "";
  std::vector<std::string> names;
  for (DirEntry& entry : ListFiles(wildcard)) names.push_back(std::move(entry.name));
  if (names.empty()) return "";
  std::sort(names.begin(), names.end());

  // Seven names give half = 4, top 8 and bottom 17, so the list has rows 9 to 16. The cap of 100
  // keeps the conversion to int in range; the row limits cut the window much earlier.
  const int half = static_cast<int>(std::min<size_t>((names.size() + 1) / 2, 100));
  const int top = std::max(kHighestTop, kMiddleRow - half);
  const int bottom = std::min(kLowestBottom, kMiddleRow + half + 1);
  const std::string handle = OpenPopup(rt, top, kLeft, bottom, kRight, ToolkitColor(rt, kPopupColor));
  SayOnScreen(console, top, kLeft + 1,
              std::string("[").append(title.value_or(kPopExDefaultTitle).substr(0, kTitleWidth)).append("]"));
  const int chosen = PickList(rt, top + 1, kLeft + 1, bottom - 1, kRight - 1, names).Run();
  std::string result;
  // The list counts from 1; a number outside the names leaves the result empty.
  if (chosen >= 1 && static_cast<size_t>(chosen) <= names.size()) {
    result = DirectoryPart(wildcard) + names[static_cast<size_t>(chosen) - 1];
  }
  ClosePopup(rt, handle);
  console.SetCursorOn(true);
  return result;
}

}  // namespace hal::ui
