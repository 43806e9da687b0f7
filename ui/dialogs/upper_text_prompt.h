// One upper-case text asked in a pop-up form: a description to store a
// definition under, the name of a new file.
#ifndef HALDOR_UI_DIALOGS_UPPER_TEXT_PROMPT_H_
#define HALDOR_UI_DIALOGS_UPPER_TEXT_PROMPT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// RunPopupForm over one field of `width` blanks with the picture "@!", the
// field below `prompt` when `below`, else beside it. Returns the answer
// without its leading and trailing blanks ("" when left blank); how the
// form ended is not told (an Esc that abandons it gives the blanks back).
std::string AskUpperText(Runtime& rt, bool below, std::string_view prompt, size_t width);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_UPPER_TEXT_PROMPT_H_
