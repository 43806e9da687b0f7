/*
 * Pads text on its right and numbers on their left.
 */
#include "runtime/core/fixed_width.h"

#include <cstdio>

namespace hal {

std::string FitToWidth(std::string_view text, size_t n) {
  // substr() clamps a count past the end of the text.
  std::string out(text.substr(0, n));
  out.resize(n, ' ');
  return out;
}

std::string RightAligned(long long n, int width) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%*lld", width, n);
  return buf;
}

}  // namespace hal
