// MAKEBOX / UNBOX: the framed pop-up window in the pop-up colours. It is
// drawn with the direct primitives (exploding open when C_XPLODE is true)
// and always implodes shut, giving back exactly the characters and colours
// it covered and the colour setting in effect before it opened.
//
// The handle is a character string:
//   positions 1-30   the colour setting before the window opened, padded
//                    with blanks (cut to 30);
//   positions 31-38  top row, left column, bottom row, right column of the
//                    saved region, each right-aligned in two characters;
//   positions 39-    the SAVESCREEN image of that region.
// The region is the box plus the cells its shadow covers, kept on the
// screen.
//
// The toolkit's variables C_SHADPOS (shadow position), C_SHADATT (shadow
// attribute), C_FRAME (frame string) and C_XPLODE (explode) are read by
// name. Where they are not defined, or not of their type, the position and
// the attribute read as 0, the frame as the single line frame and the
// explosion as off.
#ifndef HALDOR_UI_WINDOWS_POPUP_WINDOW_H_
#define HALDOR_UI_WINDOWS_POPUP_WINDOW_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// Speeds of the window's animations.
inline constexpr int kExplodeSpeed = 50;
inline constexpr int kImplodeSpeed = 20;

// MAKEBOX(top, left, bottom, right, colour, position): switches the colour
// setting to `color` (the current one when absent) and leaves it switched,
// so what the caller writes into the window shows in the window's colours;
// draws the box in the standard attribute of that setting with the shadow
// toward `position` (C_SHADPOS when absent: 1, 3, 7, 9 as on a keypad, 0
// none; any other value counts as 0). The interior is cleared to the frame's
// fill. Returns the handle.
std::string OpenPopup(Runtime& rt, int top, int left, int bottom, int right,
                      std::optional<std::string_view> color = std::nullopt, std::optional<int> position = std::nullopt);

// UNBOX(handle): restores the saved region imploding (speed 20) and switches
// the colour setting back to the one in the handle. A text shorter than a
// handle's 38 leading characters restores nothing.
void ClosePopup(Runtime& rt, std::string_view handle);

// UNBOX(image, top, left, bottom, right): restores a SAVESCREEN image of
// that rectangle imploding; the colour setting is not touched.
void ClosePopup(Runtime& rt, std::string_view image, int top, int left, int bottom, int right);

// UNBOX(image, any): restores a SAVESCREEN image of the whole screen
// imploding; the colour setting is not touched.
void ClosePopupFullScreen(Runtime& rt, std::string_view image);

}  // namespace hal::ui

#endif  // HALDOR_UI_WINDOWS_POPUP_WINDOW_H_
