/*
 * Shows lines of text in a pop-up box and holds it there until a key or a time-out. The two list
 * overloads only pack their texts into values, the seconds in front when given, and hand them to
 * the span overload, which measures, draws and waits. The time-out is split off first, because the
 * remaining lines alone set the height and width of the box.
 */
#include "ui/dialogs/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/screen_math.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr int kTop = 8;
constexpr size_t kMinWidth = 16;
constexpr std::string_view kPressAKey = "Press a key...";

}  // namespace

void ShowMessage(Runtime& rt, std::span<const Value> args) {
  StartToolkit(rt);
  Console& console = rt.console();
  console.SetCursorOn(false);

  const bool timed = !args.empty() && args[0].is_number();
  const double seconds = timed ? args[0].number() : 0;
  std::span<const Value> lines = timed ? args.subspan(1) : args;
  lines = lines.first(std::min(lines.size(), timed ? kMaxTimedMessageLines : kMaxMessageLines));

  size_t longest = 0;
  for (const Value& line : lines) {
    if (line.is_text()) longest = std::max(longest, line.text().size());
  }
  // A longest text of 22 gives w = 23, left = INT(28 - 1) = 27 and right = 52. The floor of 16
  // leaves room for the 14 characters of the key prompt under short texts.
  const int w = IntPart(static_cast<double>(std::max(longest + 1, kMinWidth)));
  const int count = static_cast<int>(lines.size());
  // A time-out of 0 waits like none at all, yet still counts as timed for the limit of eight
  // lines.
  const bool waits_for_key = !timed || seconds == 0;
  // Two lines with a key wait end at row 13: text on 9 and 10, a blank row, the key prompt on 12.
  const int bottom = kTop + count + (waits_for_key ? 3 : 1);
  const int left = IntPart((79.0 - w) / 2 - 1);
  const int right = IntPart(static_cast<double>(left) + w + 2);

  const std::optional<std::string> color = ToolkitColor(rt, kPopupColor);
  const std::string handle = OpenPopup(rt, kTop, left, bottom, right, color);
  for (int k = 1; k <= count; ++k) {
    const Value& line = lines[k - 1];
    SayOnScreen(console, kTop + k, left + 2, line.is_text() ? line.text() : ValueToText(line));
  }
  if (waits_for_key) {
    SayOnScreen(console, bottom - 1, left + 2, kPressAKey);
    console.keyboard().Inkey(0);
  } else if (seconds > 0) {
    console.keyboard().Inkey(seconds);
  }
  ClosePopup(rt, handle);
  console.SetCursorOn(true);
}

void ShowMessage(Runtime& rt, std::initializer_list<std::string_view> lines) {
  std::vector<Value> args;
  args.reserve(lines.size());
  for (std::string_view line : lines) args.push_back(Value::Chars(line));
  ShowMessage(rt, std::span<const Value>(args));
}

void ShowMessage(Runtime& rt, double seconds, std::initializer_list<std::string_view> lines) {
  std::vector<Value> args;
  args.reserve(lines.size() + 1);
  // The seconds must go first, as only the first argument is looked at for a time-out.
  args.push_back(Value::Number(seconds));
  for (std::string_view line : lines) args.push_back(Value::Chars(line));
  ShowMessage(rt, std::span<const Value>(args));
}

}  // namespace hal::ui
