/*
 * Tests two keys for equality by base letter, starting where their bytes first differ.
 */
#include "runtime/core/cp437_collation.h"

namespace hal {

bool Cp437SameBaseLetters(const uint8_t* a, const uint8_t* b, size_t n) {
  for (size_t i = cp437_collation_detail::FirstDifference(a, b, n); i < n; ++i) {
    if (Cp437BaseLetter(a[i]) != Cp437BaseLetter(b[i])) return false;
  }
  return true;
}

}  // namespace hal
