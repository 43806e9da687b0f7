#include "runtime/core/fixed_width.h"

namespace hal {

std::string FitToWidth(std::string_view text, size_t n) {
  std::string out(text.substr(0, n));
  out.resize(n, ' ');
  return out;
}

}  // namespace hal
