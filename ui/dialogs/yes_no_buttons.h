// YES_NO2: a question over two buttons, one of them highlighted; the arrows
// move the highlight, Enter takes it, a button's first letter answers at
// once.
#ifndef HALDOR_UI_DIALOGS_YES_NO_BUTTONS_H_
#define HALDOR_UI_DIALOGS_YES_NO_BUTTONS_H_

#include <optional>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct AskWithButtonsOptions {
  // Absent: row 20; else at most 20.
  std::optional<int> top;
  // Empty: " YES " and " NO ".
  std::string_view yes_text;
  std::string_view no_text;
  // The answer highlighted first.
  bool initial = true;
  // Empty: "W+/RB" and "W/RB, I".
  std::string_view box_color;
  std::string_view option_color;
};

// YES_NO2(question [, top [, yes text [, no text [, initial [, box colour
// [, option colour]]]]]]): hides the cursor, opens SHADOWBOX(top, b, top+3,
// 79 - b, 2) in the box colour with b = INT((74 - max(length of question,
// o)) / 2), o the two texts' lengths + 3, centres the question on row top+1
// and shows the two texts three columns apart on row top+2 from column
// INT((80 - o) / 2), the current answer in "I", the other in the option
// colour. Esc answers no; Enter the current answer; Left and Right toggle
// it; the first non-blank letter of either text (either case) answers with
// that text, the yes text winning when both begin alike. Other keys are
// ignored. The colour setting, the screen and the cursor shape are put back.
bool AskWithButtons(Runtime& rt, std::string_view question, const AskWithButtonsOptions& options = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_YES_NO_BUTTONS_H_
