// Screen attributes (background x 16 + foreground) of the pairs of a colour
// setting such as "W+/R,N/W", for the primitives that write attributes
// straight into the screen cells.
#ifndef HALDOR_UI_HELPERS_COLOR_ATTRIBUTE_H_
#define HALDOR_UI_HELPERS_COLOR_ATTRIBUTE_H_

#include <cstddef>
#include <string_view>

namespace hal::ui {

// The attribute of pair `pair` (0 = standard, 1 = enhanced, ...) of
// `setting`: pairs are separated by commas, foreground and background by
// "/", a "+" marks a bright colour. Each code is looked up among the sixteen
// colours N B G BG R BR GR W N+ B+ G+ BG+ R+ BR+ GR+ W+ (numbers 0-15).
// "W+/R" gives 79, "N/W" 112, "GR+/B" 30. Letters may be in either case and
// the "+" may also stand before the letters ("+W"). A "*" (blinking) adds
// 128. A missing or unknown foreground counts as W and a missing or unknown
// background as N, so "W/N" is what an unreadable pair gives.
int ColorPairAttribute(std::string_view setting, size_t pair);

// ColorPairAttribute(setting, 0).
int StandardAttribute(std::string_view setting);

// ColorPairAttribute(setting, 1).
int EnhancedAttribute(std::string_view setting);

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_COLOR_ATTRIBUTE_H_
