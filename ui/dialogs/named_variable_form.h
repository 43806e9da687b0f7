// ONE_READ: a pop-up form of up to four prompted fields, each on the row
// under its prompt, editing variables named by the caller.
#ifndef HALDOR_UI_DIALOGS_NAMED_VARIABLE_FORM_H_
#define HALDOR_UI_DIALOGS_NAMED_VARIABLE_FORM_H_

#include <span>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The most fields the form takes; later ones are ignored.
inline constexpr size_t kNamedVariableMaxFields = 4;

// A prompt, the name of a public or private variable the caller can see,
// and the picture ("" for none).
struct NamedVariableField {
  std::string_view prompt;
  std::string_view variable;
  std::string_view picture;
};

// ONE_READ(prompt, "name", picture [, ...]): runs INITSUP; with no fields
// does nothing. Otherwise opens, in C_POPCOL, a window h = min(2n + 2, 20)
// rows high from top = INT((24 - h) / 2) + 1 to top + h, and w columns wide
// inside, w the largest of 4, each prompt + 2 and each variable's value as
// text + 2 (at most 75), from left = INT((79 - w) / 2) + 1 to left + w + 1.
// Prompt k goes at (top + 2k - 1, left + 2), its field on the row under it.
// The console's READ edits them (Esc gives the variables back the values
// they had); the cursor is then hidden and the window closed. The caller's
// pending GETs are kept aside meanwhile. A name that is neither a variable
// nor a field raises RuntimeFault (kUndefined) before anything is drawn.
void EditNamedVariables(Runtime& rt, std::span<const NamedVariableField> fields);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_NAMED_VARIABLE_FORM_H_
