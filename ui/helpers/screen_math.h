// Whole-number arithmetic of the dialogs' layouts: INT() of the language
// (the integer part, toward zero) on numbers that may come out fractional or
// out of range when a caller passes a very long text.
#ifndef HALDOR_UI_HELPERS_SCREEN_MATH_H_
#define HALDOR_UI_HELPERS_SCREEN_MATH_H_

#include <algorithm>
#include <cmath>

namespace hal::ui {

// INT(x): the integer part toward zero, held within the range a screen
// coordinate can take (a NaN gives 0).
inline int IntPart(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::trunc(std::clamp(x, -32768.0, 32767.0)));
}

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_SCREEN_MATH_H_
