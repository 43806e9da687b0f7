/*
 * Returns the first non-blank character upper-cased; the unsigned cast keeps toupper defined for
 * bytes above 127.
 */
#include "ui/helpers/first_char.h"

#include <cctype>

namespace hal::ui {

std::string FirstChar(std::string_view text) {
  for (char c : text) {
    if (c != ' ') return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return {};
}

}  // namespace hal::ui
