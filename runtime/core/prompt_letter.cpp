/*
 * Picks a prompt's letter by scanning past leading spaces; a tab is not skipped.
 */
#include "runtime/core/prompt_letter.h"

#include "runtime/core/ascii_text.h"

namespace hal {

std::string PromptLetter(std::string_view text) {
  for (char c : text) {
    if (c != ' ') return std::string(1, AsciiUpper(c));
  }
  return {};
}

}  // namespace hal
