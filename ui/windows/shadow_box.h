// The titled boxes: SHADOWBOX (drawn at once), EXBOX (optionally opening in
// steps) and BYEBYEBOX (closing either). They draw with the run time's box
// service in the current colour, paint a broad drop shadow in dark grey and
// may carry a title (box_style.h).
//
// Their handle is a character string: four characters whose codes are the
// top row, left column, bottom row and right column of the saved region,
// then the SAVESCREEN image of that region. Parts of the region off the
// screen are neither saved nor restored. The colour setting is not changed
// by any of them.
#ifndef HALDOR_UI_WINDOWS_SHADOW_BOX_H_
#define HALDOR_UI_WINDOWS_SHADOW_BOX_H_

#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// SHADOWBOX(top, left, bottom, right, style, title, bar): saves rows top ..
// bottom+1, columns left .. right+2 (room for the shadow, painted or not);
// when bottom < 24 and right < 78 paints the shadow (columns right+1 ..
// right+2 of rows top+1 .. bottom+1, and row bottom+1 from column left+2);
// draws the box with characters 1-9 of BoxStyleString(style), clearing the
// interior; paints a non-empty title. The box service draws nothing for a
// rectangle that is inverted or not wholly on the screen. Returns the handle.
std::string OpenShadowBox(Runtime& rt, int top, int left, int bottom, int right, int style = 1,
                          std::string_view title = {}, bool bar = false);

// What EXBOX takes beyond its corners, style and delay.
struct ExpandingBoxOptions {
  std::string_view fill;   // its first character fills the box; empty: a blank
  bool shadow = false;     // save room for and paint the shadow
  std::string_view title;  // painted when not empty
  bool bar = false;        // the separator-bar title style
};

// EXBOX: as OpenShadowBox, with the region extended for the shadow only when
// one is asked for. On a colour display with delay > 0 the box first opens
// from its centre: with h and w half the height and width, the rectangle rows
// top+h .. bottom-h, columns left+w .. right-w is drawn, then `delay` delay
// units pass and it grows by a row at top and bottom and a column at each
// side while those halves last; a box of even height or width starts with
// a step that draws nothing. The shadow is painted on colour displays only.
std::string OpenExpandingBox(Runtime& rt, int top, int left, int bottom, int right, int style, int delay,
                             const ExpandingBoxOptions& options = {});

// BYEBYEBOX: restores at once what an OpenShadowBox/OpenExpandingBox handle
// saved. A text shorter than four characters restores nothing.
void CloseShadowBox(Runtime& rt, std::string_view handle);

}  // namespace hal::ui

#endif  // HALDOR_UI_WINDOWS_SHADOW_BOX_H_
