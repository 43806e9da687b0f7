// FIRSTCHAR: the letter a prompt is picked by.
#ifndef HALDOR_UI_HELPERS_PROMPT_LETTER_H_
#define HALDOR_UI_HELPERS_PROMPT_LETTER_H_

#include <string>
#include <string_view>

namespace hal::ui {

// The first character of `text` that is not a blank, upper-cased; "" for
// an empty or all-blank text.
std::string PromptLetter(std::string_view text);

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_PROMPT_LETTER_H_
