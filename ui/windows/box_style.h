// The frame styles of the titled boxes (SHADOWBOX, EXBOX) and the painting
// of a title into such a box.
//
// A style is 13 characters: 1-8 the frame (top-left, top, top-right, right,
// bottom-right, bottom, bottom-left, left), 9 the fill (a blank), 10 and 11
// the brackets around a title set into the top border, 12 and 13 the left
// and right T-junctions of a separator line under a title.
#ifndef HALDOR_UI_WINDOWS_BOX_STYLE_H_
#define HALDOR_UI_WINDOWS_BOX_STYLE_H_

#include <string>
#include <string_view>

namespace hal {
class Console;
}  // namespace hal

namespace hal::ui {

// BOXTYPE: style 1 double lines, 2 single lines, 3 double horizontal and
// single vertical, 4 single horizontal and double vertical, 5 solid blocks;
// any other number 13 blanks (an invisible frame).
std::string BoxStyleString(int style);

// The box a title goes into: its top row, left and right columns, the title
// and the box string it was drawn with (a style, or a style with another
// fill character).
struct TitledBox {
  int top = 0;
  int left = 0;
  int right = 0;
  std::string_view title;
  std::string_view box_string;
};

// BOX_TITLE: writes the title in the current colour, centred on the box.
// Border style (bar false): in the top row, between box-string characters
// 10 and 11 with a blank on each side. Bar style: in the row below the top,
// with a separator line in the row after it that joins both sides of the
// frame (characters 12, 2 repeated, 13).
void DrawBoxTitle(Console& console, const TitledBox& box, bool bar);

}  // namespace hal::ui

#endif  // HALDOR_UI_WINDOWS_BOX_STYLE_H_
