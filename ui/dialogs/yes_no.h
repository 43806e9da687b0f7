// YES_NO: a one- or two-line question in a shadowed box near the bottom of
// the screen, answered only with Y or N.
#ifndef HALDOR_UI_DIALOGS_YES_NO_H_
#define HALDOR_UI_DIALOGS_YES_NO_H_

#include <optional>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct AskYesNoOptions {
  // A second line under the question; empty: a one-line question.
  std::string_view second_line;
  // Empty: "W/RB" on a colour display, "W/N" otherwise.
  std::string_view box_color;
  // Absent: "+" followed by the box colour.
  std::optional<std::string_view> text_color;
};

// YES_NO(question [, second line [, box colour [, text colour]]]): "? Y/N "
// follows the question, or the second line when there is one. A one-line
// question sits in SHADOWBOX(20, w, 22, 79 - w, 3) with w = INT(max(74 -
// length, 0)) / 2, centred on row 21; two lines in SHADOWBOX(19, w, 22,
// 79 - w, 3) with w = INT(74 - longer length) / 2, on rows 20 and 21 (the
// screen takes integer parts). Waits until Y, y, N or n is pressed (every
// other key, Esc included, is ignored), closes the box, puts back the colour
// setting and returns whether the answer was Y or y.
bool AskYesNo(Runtime& rt, std::string_view question, const AskYesNoOptions& options = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_YES_NO_H_
