// POPREAD: a pop-up box, centred unless placed, with one to five prompted
// entry fields read as one form.
#ifndef HALDOR_UI_DIALOGS_POPUP_FORM_H_
#define HALDOR_UI_DIALOGS_POPUP_FORM_H_

#include <optional>
#include <span>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The most fields a box shows; later ones are ignored.
inline constexpr size_t kPopupFormMaxFields = 5;
// The widest a box gets.
inline constexpr int kPopupFormMaxWidth = 75;

// One prompted field: the prompt, the variable edited in place (its value is
// the initial content, its width the field's width) and the picture ("" for
// none).
struct PopupFormField {
  std::string_view prompt;
  Value& variable;
  std::string_view picture;
};

// The box's top row and left column when the caller places it.
struct PopupFormPosition {
  int top = 0;
  int left = 0;
};

// POPREAD(below, prompt, @variable, picture [, ...]). With `below` each
// field sits on the row under its prompt, else on the prompt's row two
// columns after it. The box is 4 columns wide at least and grows to the
// widest line: with below, max(prompt, value shown as text) + 2; beside,
// prompt + value + 4; at most 75. Unless `position` places it, it is centred:
// top INT((24 - 2n) / 2) - 1 with below, INT((24 - n) / 2) - 1 beside, left
// INT((79 - width) / 2) + 1. It opens in C_POPCOL with the cursor shown; the
// prompts go at column left + 2 from the row under the top border. One form
// edits all fields (the console's READ: Esc gives every variable back the
// value it had before). The box then closes, the colour setting comes back
// and the cursor is hidden. Returns false when the form ended with Esc.
// Pending GETs of the caller are kept aside meanwhile and come back after.
bool RunPopupForm(Runtime& rt, bool below, std::span<const PopupFormField> fields,
                  std::optional<PopupFormPosition> position = std::nullopt);

// POPREAD as a call passes it: args[0] is `below` (anything but .T. counts
// as false), then triples of prompt, variable and picture, the variables
// edited in place in `args`. When the first prompt is a number, the first
// triple is the box's top row and left column (its third value ignored) and
// the prompts start with the second. An incomplete last triple is ignored,
// as is any field past the fifth. Prompts that are not texts are shown as
// text; pictures that are not texts count as none.
bool RunPopupForm(Runtime& rt, std::span<Value> args);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_POPUP_FORM_H_
