#include "ui/helpers/color_attribute.h"

#include <string>

#include "runtime/core/ascii_text.h"
#include "runtime/core/delimited_field.h"

namespace hal::ui {

namespace {

// Slot k (4 characters each) holds colour number k.
constexpr std::string_view kColorTable = "N...B...G...BG..R...BR..GR..W...N+..B+..G+..BG+.R+..BR+.GR+.W+..";
constexpr int kBlinkBit = 128;
constexpr int kDefaultForeground = 7;  // W
constexpr int kDefaultBackground = 0;  // N

// The colour number of one code, or `fallback` when it names no colour.
int ColorNumber(std::string_view code, int fallback) {
  std::string letters;
  bool bright = false;
  for (char c : code) {
    if (c == '+') {
      bright = true;
    } else if (c != ' ' && c != '*') {
      letters += AsciiUpper(c);
    }
  }
  if (letters.empty()) return fallback;
  if (bright) letters += '+';
  // The code must fill a slot exactly; for the sixteen names this is the
  // slot where the name first occurs in the table.
  for (size_t slot = 0; slot * 4 < kColorTable.size(); ++slot) {
    std::string_view entry = kColorTable.substr(slot * 4, 4);
    entry = entry.substr(0, entry.find('.'));
    if (entry == letters) return static_cast<int>(slot);
  }
  return fallback;
}

}  // namespace

int ColorPairAttribute(std::string_view setting, size_t pair) {
  const std::string colors = DelimitedField(setting, ",", static_cast<int64_t>(pair) + 1);
  const int foreground = ColorNumber(DelimitedField(colors, "/", 1), kDefaultForeground);
  const int background = ColorNumber(DelimitedField(colors, "/", 2), kDefaultBackground);
  const int blink = colors.find('*') != std::string::npos ? kBlinkBit : 0;
  return background * 16 + foreground + blink;
}

int StandardAttribute(std::string_view setting) { return ColorPairAttribute(setting, 0); }

int EnhancedAttribute(std::string_view setting) { return ColorPairAttribute(setting, 1); }

}  // namespace hal::ui
