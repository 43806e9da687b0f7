// FIRSTCHAR: the letter a prompt is picked by.
#ifndef HALDOR_RUNTIME_CORE_PROMPT_LETTER_H_
#define HALDOR_RUNTIME_CORE_PROMPT_LETTER_H_

#include <string>
#include <string_view>

namespace hal {

// The first character of `text` that is not a blank, upper-cased; "" for
// an empty or all-blank text.
std::string PromptLetter(std::string_view text);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_PROMPT_LETTER_H_
