/*
 * Finds the upper-cased first non-blank character of a prompt.
 */
#include "ui/helpers/prompt_letter.h"

#include <cctype>

namespace hal::ui {

std::string PromptLetter(std::string_view text) {
  for (char c : text) {
    // toupper is undefined for negative values other than EOF, hence the unsigned char.
    if (c != ' ') return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return {};
}

}  // namespace hal::ui
