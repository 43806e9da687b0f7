/*
 * Supplies the box style strings and writes titles that use their extra characters. A title either
 * sits in the top border between characters 10 and 11, or on the row below it with a divider line
 * underneath.
 */
#include "ui/windows/box_style.h"

#include <cmath>
#include <cstddef>

#include "runtime/screen/console.h"
#include "ui/helpers/screen_text.h"

namespace hal::ui {

namespace {

constexpr std::string_view kStyles[] = {
    "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA \xB9\xCC\xCC\xB9",  // 1 double lines
    "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 \xB4\xC3\xC3\xB4",  // 2 single lines
    "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3 \xB9\xCC\xC6\xB5",  // 3 double horizontal, single vertical
    "\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA \xB4\xC3\xC7\xB6",  // 4 single horizontal, double vertical
    "\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB \xDB\xDB\xDB\xDB",  // 5 solid blocks
};
constexpr size_t kStyleLength = 13;

// Character `position` (1-13) of a box string, a blank where it is short.
char BoxChar(std::string_view box_string, size_t position) {
  return position - 1 < box_string.size() ? box_string[position - 1] : ' ';
}

}  // namespace

// A style outside 1-5 gives 13 blanks.
std::string BoxStyleString(int style) {
  if (style >= 1 && style <= 5) return std::string(kStyles[style - 1]);
  return std::string(kStyleLength, ' ');
}

void DrawBoxTitle(Console& console, const TitledBox& box, bool bar) {
  // For columns 10-29 mid is 20, so a five-letter title starts at 20 - 2 = 18. The border form
  // starts 2 further left, at 16, to make room for its character and blank.
  const double mid = box.left + (box.right - box.left + 1) / 2.0;
  const int half = static_cast<int>(box.title.size() / 2);
  if (!bar) {
    std::string text;
    text += BoxChar(box.box_string, 10);
    text += ' ';
    text += box.title;
    text += ' ';
    text += BoxChar(box.box_string, 11);
    SayOnScreen(console, box.top, static_cast<int>(std::trunc(mid - half - 2)), text);
    return;
  }
  SayOnScreen(console, box.top + 1, static_cast<int>(std::trunc(mid - half)), box.title);
  std::string line;
  line += BoxChar(box.box_string, 12);
  // Without this test a one-column box would give -1, which becomes a huge count as size_t.
  if (box.right - box.left - 1 > 0)
    line.append(static_cast<size_t>(box.right - box.left - 1), BoxChar(box.box_string, 2));
  line += BoxChar(box.box_string, 13);
  SayOnScreen(console, box.top + 2, box.left, line);
}

}  // namespace hal::ui
